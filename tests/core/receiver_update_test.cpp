// SPDX-License-Identifier: GPL-3.0-or-later
// A form mailer just written, kept in step with its form while the designer's dialog
// is open: its own config.php written again, the user's never.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/receiver_update.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace receiver_update_test {

using namespace mq;

namespace {

const std::string kSource = MQ_FIXTURE_DIR "/receiver_src";

// A new document's addresses: all on example.com.
Document NewForm() {
    Document doc;
    doc.recipient = "info@firma.de";
    doc.formMailer = "https://www.example.com/cgi-bin/formmail.php";
    doc.thanksPage = "https://www.firma.de/danke.html";
    mqtest::AddField<SingleLineField>(doc, "email");
    return doc;
}

std::vector<std::string> Keys(const std::vector<ReceiverNote>& notes) {
    std::vector<std::string> keys;
    for (const auto& n : notes) keys.push_back(n.key);
    return keys;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ReceiverUpdate, TheDesignersOwnConfigurationFollowsTheAddressTheUserSets) {
    mqtest::TempDir tmp;
    const std::string folder = tmp.Path("kontakt");
    Document doc = NewForm();
    WrittenReceiver written = WriteReceiverForForm(doc, kSource, folder, 77, "de", "kontakt.qvf");
    // ownConfig holds the exact text that was written, and later updates compare the file on disk
    // with it to tell whether the file is still the designer's own.
    const std::string first = ReadWholeFile(folder + "/config.php");
    EXPECT_EQ(written.ownConfig, first);
    EXPECT_TRUE(Has(first, "'from' => 'noreply@www.example.com',"));
    // The whole data_name line is captured, up to but not including its line feed, so the loop can
    // check that it survives every rewrite unchanged.
    const size_t data = first.find("'data_name' => '");
    ASSERT_NE(data, std::string::npos);
    const std::string dataLine = first.substr(data, first.find('\n', data) - data);

    // Twice: each rewrite is again the designer's own.
    for (const std::string host : {"forms.firma.de", "www.firma.de"}) {
        // Each pass reuses the same written object, so the second pass succeeds only if the first
        // one refreshed ownConfig to the text it wrote.
        doc.formMailer = "https://" + host + "/kontakt/formmail.php";
        const auto notes = UpdateReceiverConfig(doc, kSource, folder, 77, "de", "kontakt.qvf", written);
        // Exactly one note comes back, and its argument is the new mailer URL.
        EXPECT_EQ(Keys(notes), std::vector<std::string>{"txtReceiverConfigUpdated"});
        EXPECT_EQ(notes.back().arg, doc.formMailer);
        const std::string config = ReadWholeFile(folder + "/config.php");
        EXPECT_EQ(written.ownConfig, config);
        EXPECT_TRUE(Has(config, "'from' => 'noreply@" + host + "',")) << config;
        EXPECT_TRUE(Has(config, "'address' => '" + doc.formMailer + "',")) << config;
        // No line of the rewritten file may still carry the old host.
        EXPECT_FALSE(Has(config, "example.com"));
        // The same data folder, so that posts stored meanwhile stay found; the same rule set.
        EXPECT_TRUE(Has(config, dataLine));
        EXPECT_TRUE(Has(config, "'label' => 'kontakt.qvf',"));
        // No proposal file appears when config.php can be overwritten directly.
        EXPECT_FALSE(std::filesystem::exists(folder + "/config.new.php"));
    }
}

// A single edited value is enough for update to leave config.php alone: the merged result goes to
// config.new.php, ownConfig is cleared, and the shared values that differ are reported in one
// note.
TEST(ReceiverUpdate, AConfigurationTheUserChangedIsNeverOverwritten) {
    mqtest::TempDir tmp;
    const std::string folder = tmp.Path("kontakt");
    Document doc = NewForm();
    WrittenReceiver written = WriteReceiverForForm(doc, kSource, folder, 77, "de", "kontakt.qvf");
    // The user sets up SMTP: one byte is enough to make the file theirs.
    std::string edited = written.ownConfig;
    // The 12 is the length of 'host' => '' (six characters for the quoted key, four for " => ",
    // two for the empty quotes), so exactly that text is replaced.
    edited.replace(edited.find("'host' => ''"), 12, "'host' => 'smtp.firma.de'");
    WriteFileAtomically(folder + "/config.php", edited);

    doc.formMailer = "https://www.firma.de/kontakt/formmail.php";
    doc.thanksPage = "https://danke.firma.de/";
    const auto notes = UpdateReceiverConfig(doc, kSource, folder, 77, "de", "kontakt.qvf", written);

    // The user's file stays byte for byte as they wrote it.
    EXPECT_EQ(ReadWholeFile(folder + "/config.php"), edited);
    // The cleared ownConfig marks the file as no longer the designer's, so later updates leave it
    // alone too.
    EXPECT_TRUE(written.ownConfig.empty());
    const std::string merged = ReadWholeFile(folder + "/config.new.php");
    EXPECT_TRUE(Has(merged, "'host' => 'smtp.firma.de'"));
    // The proposal keeps the user's SMTP host and adds the thanks page's new host to the host
    // lists, in the writer's eight-space indented line format.
    EXPECT_TRUE(Has(merged, "        'danke.firma.de',\n"));
    ASSERT_EQ(Keys(notes), (std::vector<std::string>{"txtReceiverConfigNew", "txtReceiverSharedDiffers"}));
    // The differences are joined by "; " in the order from, address, redirect_hosts, page_hosts;
    // each shows the configured value before "->" and, for a host list, only the added host marked
    // with "+".
    EXPECT_EQ(notes.back().arg,
              "'from': 'noreply@www.example.com' -> 'noreply@www.firma.de'; "
              "'address': 'https://www.example.com/cgi-bin/formmail.php' -> "
              "'https://www.firma.de/kontakt/formmail.php'; "
              "'redirect_hosts': 'www.firma.de' -> + 'danke.firma.de'; "
              "'page_hosts': 'www.firma.de' -> + 'danke.firma.de'");

    // Still the user's at the next change; a config.php that had been there all along too.
    written.ownConfig = "";
    // Copying the proposal into config.php gives a file that was never the designer's own; with
    // ownConfig empty, the next update must leave it as it is as well.
    WriteFileAtomically(folder + "/config.php", ReadWholeFile(folder + "/config.new.php"));
    const std::string before = ReadWholeFile(folder + "/config.php");
    doc.formMailer = "https://www.firma.de/fm/formmail.php";
    UpdateReceiverConfig(doc, kSource, folder, 77, "de", "kontakt.qvf", written);
    EXPECT_EQ(ReadWholeFile(folder + "/config.php"), before);
}

// When config.php has gone, update writes it fresh, reports txtReceiverWritten instead of an
// update, and takes ownConfig back to the new text.
TEST(ReceiverUpdate, AConfigurationRemovedMeanwhileIsWrittenAgain) {
    mqtest::TempDir tmp;
    const std::string folder = tmp.Path("kontakt");
    Document doc = NewForm();
    WrittenReceiver written = WriteReceiverForForm(doc, kSource, folder, 77, "de", "kontakt.qvf");
    std::filesystem::remove(folder + "/config.php");
    doc.formMailer = "https://www.firma.de/formmail.php";
    const auto notes = UpdateReceiverConfig(doc, kSource, folder, 77, "de", "kontakt.qvf", written);
    EXPECT_EQ(Keys(notes), std::vector<std::string>{"txtReceiverWritten"});
    EXPECT_EQ(written.ownConfig, ReadWholeFile(folder + "/config.php"));
    EXPECT_TRUE(Has(written.ownConfig, "'from' => 'noreply@www.firma.de',"));
}

// SharedDifferenceTexts reads the shared values from a config text and compares them with a
// config; only values present on both sides that differ are reported.
TEST(ReceiverUpdate, SharedValuesThatAgreeOrAreMissingAreNoDifference) {
    ReceiverConfig config;
    config.from = "noreply@firma.de";
    config.address = "https://firma.de/formmail.php";
    config.redirectHosts = {"firma.de"};
    config.senderFields = {"email"};
    EXPECT_TRUE(SharedDifferenceTexts(ReceiverConfigText(config), config).empty());
    // A config text that carries none of the shared keys yields no difference.
    EXPECT_TRUE(SharedDifferenceTexts("<?php return [];", config).empty());
    // A form without a host for 'from' asks nothing of it.
    ReceiverConfig noHost = config;
    // A cleared from or address on the project side is not compared, so even the different from in
    // the text below yields nothing.
    noHost.from.clear();
    noHost.address.clear();
    ReceiverConfig other = config;
    // The apostrophe has to be escaped by the writer; the reader undoes that escape, so the
    // difference shows the raw value.
    other.from = "it's@firma.de";
    EXPECT_TRUE(SharedDifferenceTexts(ReceiverConfigText(other), noHost).empty());
    // Escapes are read as the writer writes them.
    EXPECT_EQ(SharedDifferenceTexts(ReceiverConfigText(other), config),
              std::vector<std::string>{"'from': 'it's@firma.de' -> 'noreply@firma.de'"});
    ReceiverConfig fewer = config;
    // An empty list in the text is not the same as a missing one: it shows as "-" and differs from
    // the project's one entry.
    fewer.senderFields = {};
    EXPECT_EQ(SharedDifferenceTexts(ReceiverConfigText(fewer), config),
              std::vector<std::string>{"'sender_fields': - -> + 'email'"});
}

}  // namespace receiver_update_test
