// SPDX-License-Identifier: GPL-3.0-or-later
// The form mailer's configuration as the designer and the command line write it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "export/receiver_config.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace receiver_config_test {

using namespace mq;

namespace {

using mqtest::AddField;

Document ContactForm() {
    Document doc;
    doc.edtEMail = "info@example.com";
    doc.edtEMail1 = "";
    doc.edtEMail2 = "office@example.org";
    doc.cboFormMailer = "https://www.example.com/cgi-bin/formmail.php";
    doc.edtDanke = "https://www.example.com/danke.html";
    doc.chkCaptcha = true;
    doc.chkAbsender = true;
    AddField<TEinzField>(doc, "name");
    AddField<TEinzField>(doc, "kontakt").pflichttyp = 1;
    return doc;
}

std::vector<std::string> Keys(const std::vector<ReceiverNote>& notes) {
    std::vector<std::string> keys;
    for (const auto& n : notes) keys.push_back(n.key);
    return keys;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(ReceiverConfig, TakesEverythingThatMayBeAbusedFromTheForm) {
    std::vector<ReceiverNote> notes;
    const ReceiverConfig c = ReceiverConfigFor(ContactForm(), 13, "fr", notes);
    EXPECT_EQ(c.key, 13);
    EXPECT_EQ(c.recipients, (Strings{"info@example.com", "office@example.org"}));
    EXPECT_EQ(c.redirectHosts, (Strings{"www.example.com"}));
    EXPECT_EQ(c.senderFields, (Strings{"kontakt"}));
    EXPECT_EQ(c.from, "noreply@www.example.com");
    EXPECT_EQ(c.language, "fr");
    EXPECT_TRUE(c.captchaRequired);
    EXPECT_TRUE(c.senderCopy);
    EXPECT_FALSE(c.ipInfo);
    EXPECT_TRUE(notes.empty()) << notes.front().text;
}

TEST(ReceiverConfig, AListThatReplacesARecipientOffersItsOptionsInstead) {
    Document doc = ContactForm();
    auto& list = AddField<TDropDownField>(doc, "admin");
    list.felder = "Vertrieb|vertrieb@example.com#support@example.com#Presse|presse@example.com";
    AddField<TRadioField>(doc, "admin2").felder = "a|chef@example.com";
    AddField<TDropDownField>(doc, "Admin1").felder = "x@example.com";  // another letter case replaces nothing
    std::vector<ReceiverNote> notes;
    const ReceiverConfig c = ReceiverConfigFor(doc, 77, "de", notes);
    EXPECT_EQ(c.recipients,
              (Strings{"vertrieb@example.com", "support@example.com", "presse@example.com", "chef@example.com"}));
}

TEST(ReceiverConfig, WhatTheReceiverWouldRefuseIsLeftOutWithANote) {
    const struct { std::string address; bool allowed; } recipients[] = {
        {"alice+news@example.com", true}, {"o'brien@example.ie", true}, {"a@b", false},
        {"a@@b.c", false}, {"a b@c.de", false}, {"x%y@example.com", false},
        {"a@example.com,b@example.com", false}, {"a@example.com\r\nBcc: b@example.com", false},
        {"a@-example.com", false}, {"@example.com", false},
    };
    for (const auto& r : recipients) {
        Document doc;
        doc.edtEMail = r.address;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        EXPECT_EQ(c.recipients.size(), r.allowed ? 1u : 0u) << r.address;
        if (!r.allowed) {
            EXPECT_EQ(Keys(notes), (Strings{"txtReceiverBadRecipient", "txtReceiverNoRecipient"}))
                << r.address;
        }
    }

    const struct { std::string page; std::string host; } pages[] = {
        {"https://www.Example.com/danke.html", "www.example.com"},
        {"http://example.com:8080/x?y=1", "example.com"},
        {"HTTPS://shop.example.com", "shop.example.com"},
        {"javascript:alert(1)", ""},
        {"//evil.example/x", ""},
        {"http://www.example.com@evil.example/", ""},
        {"http://evil.example\\@www.example.com/", ""},
        {"ftp://example.com/x", ""},
        {"danke.html", ""},
        {"https://www.example.com/danke page.html", ""},
    };
    for (const auto& p : pages) {
        Document doc = ContactForm();
        doc.edtDanke = p.page;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        EXPECT_EQ(c.redirectHosts, p.host.empty() ? Strings{} : Strings{p.host}) << p.page;
        EXPECT_EQ(Keys(notes), p.host.empty() ? Strings{"txtReceiverBadRedirect"} : Strings{}) << p.page;
    }
}

TEST(ReceiverConfig, TheErrorPagesAddTheirHostsOnce) {
    Document doc = ContactForm();
    doc.ExtSettings.ErrorPages.IPErrorPage = "https://www.example.com/ip.html";
    doc.ExtSettings.ErrorPages.FileErrorPage = "https://files.example.com/datei.html";
    doc.ExtSettings.ErrorPages.CaptchaErrorPage = "https://www.example.com/captcha.html";
    std::vector<ReceiverNote> notes;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).redirectHosts, (Strings{"www.example.com", "files.example.com"}));
}

TEST(ReceiverConfig, TheSenderCopyNeedsACaptchaAndTheIpInformationFollowsTheForm) {
    const struct { bool copy, captcha, ipInfo; bool allowed; Strings notes; } cases[] = {
        {true, true, false, true, {}},
        {true, false, true, false, {"txtReceiverNoCopy"}},
        {false, true, true, false, {}},
        {false, false, false, false, {}},
    };
    for (const auto& k : cases) {
        Document doc = ContactForm();
        doc.chkAbsender = k.copy;
        doc.chkCaptcha = k.captcha;
        doc.ExtSettings.ip_informationen = k.ipInfo;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        EXPECT_EQ(c.senderCopy, k.allowed) << k.copy << k.captcha;
        EXPECT_EQ(c.captchaRequired, k.captcha);
        EXPECT_EQ(c.ipInfo, k.ipInfo);
        EXPECT_EQ(Keys(notes), k.notes) << k.copy << k.captcha;
    }
}

TEST(ReceiverConfig, SenderFieldsAreTheEmailCheckedFieldsElseAFieldNamedEmail) {
    Document doc;
    AddField<TEinzField>(doc, "EMail");
    AddField<TCalField>(doc, "datum").pflichttyp = 1;  // a date field is no address field
    std::vector<ReceiverNote> notes;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).senderFields, (Strings{"EMail"}));
    AddField<TEinzField>(doc, "mail2").pflichttyp = 1;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).senderFields, (Strings{"mail2"}));
}

TEST(ReceiverConfig, TheWrittenDefaultsAreTheSamplesDefaults) {
    // The receiver's sample and the written configuration carry the same defaults;
    // only their comments may differ.
    auto settingsFrom = [](const std::string& text, const std::string& first) {
        std::string lines;
        size_t at = text.find(first);
        while (at != std::string::npos && at < text.size()) {
            const size_t end = text.find('\n', at);
            std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, 2, "//") != 0) lines += line + "\n";
            at = end == std::string::npos ? end : end + 1;
        }
        return lines;
    };
    const std::string sample = ReadWholeFile(MQ_SOURCE_DIR "/receiver/config.sample.php");
    const std::string written = ReceiverConfigText(ReceiverConfig{});
    const std::string tail = settingsFrom(sample, "    'database' =>");
    ASSERT_NE(tail, "");
    EXPECT_EQ(settingsFrom(written, "    'database' =>"), tail);
    for (const char* line : {"    'key' => 77,\n", "    'from_name' => 'Mailquill',\n", "    'captcha_required' => false,\n",
                             "    'sender_copy' => false,\n", "    'ip_info' => false,\n",
                             "    'data_dir' => dirname(__DIR__) . '/mailquill-data',\n"}) {
        EXPECT_NE(sample.find(line), std::string::npos) << line;
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
}

TEST(ReceiverConfig, MergingAddsThisFormsEntriesAndKeepsTheRest) {
    std::vector<ReceiverNote> notes;
    ReceiverConfig first = ReceiverConfigFor(ContactForm(), 77, "de", notes);
    std::string text = ReceiverConfigText(first);
    // The user's own edits survive the merge.
    text.replace(text.find("'smtp' => ['host' => ''"), 22, "'smtp' => ['host' => 'mail.example.com'");

    ReceiverConfig second;
    second.recipients = {"office@example.org", "o'brien@example.ie", "back\\slash@example.com"};
    second.redirectHosts = {"shop.example.com"};
    second.senderFields = {"email"};
    std::string merged;
    ASSERT_TRUE(MergeReceiverConfig(text, second, merged));
    EXPECT_NE(merged.find("'smtp' => ['host' => 'mail.example.com'"), std::string::npos);
    EXPECT_NE(merged.find("        'office@example.org',\n        'o\\'brien@example.ie',\n        "
                          "'back\\\\slash@example.com',\n    ],"),
              std::string::npos)
        << merged;
    EXPECT_EQ(merged.find("'office@example.org'"), merged.rfind("'office@example.org'")) << "listed once";
    EXPECT_NE(merged.find("'www.example.com',\n        'shop.example.com',\n    ],"), std::string::npos);
    EXPECT_NE(merged.find("'kontakt',\n        'email',\n    ],"), std::string::npos);

    // Merging again adds nothing.
    std::string again;
    ASSERT_TRUE(MergeReceiverConfig(merged, second, again));
    EXPECT_EQ(again, merged);
}

TEST(ReceiverConfig, AHandWrittenShapeIsNotMerged) {
    ReceiverConfig c;
    c.recipients = {"a@example.com"};
    std::string merged;
    const std::string good = ReceiverConfigText(c);
    const std::string cases[] = {
        "<?php return ['recipients' => ['a@example.com']];",                                    // one line
        "<?php\nreturn [\n    'recipients' => [\n        \"a@example.com\",\n    ],\n];\n",  // double quotes
        good.substr(0, good.find("    'redirect_hosts'")),                                    // lists missing
        "<?php\nreturn [\n    'recipients' => [\n        'a@example.com',\n",                   // never closed
    };
    for (const auto& text : cases) EXPECT_FALSE(MergeReceiverConfig(text, c, merged)) << text;
    // Comments and blank lines inside a list are fine.
    std::string commented = good;
    commented.insert(commented.find("    'redirect_hosts' => [\n") + 26, "        // the shop\n\n");
    EXPECT_TRUE(MergeReceiverConfig(commented, c, merged));
}

TEST(ReceiverConfig, WritingCopiesTheFilesAndNeverOverwritesTheConfiguration) {
    mqtest::TempDir tmp;
    const std::string source = MQ_FIXTURE_DIR "/receiver_src";
    const std::string target = tmp.Path("site/formmailer");
    Document doc = ContactForm();

    auto notes = WriteReceiver(doc, source, target, 77, "de");
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverWritten"}));
    EXPECT_EQ(ReadWholeFile(target + "/formmail.php"), ReadWholeFile(source + "/formmail.php"));
    EXPECT_EQ(ReadWholeFile(target + "/lib/Mailer.php"), ReadWholeFile(source + "/lib/Mailer.php"));
    const std::string config = ReadWholeFile(target + "/config.php");
    EXPECT_EQ(config, ReceiverConfigText(ReceiverConfigFor(doc, 77, "de", notes)))
        << "the program folder's own config.php is never copied";
    EXPECT_FALSE(std::filesystem::exists(target + "/config.new.php"));
    EXPECT_FALSE(std::filesystem::exists(target + "/.gitignore"));

    // A second form of the site: config.php stays, config.new.php holds both forms' lists.
    doc.edtEMail = "zweites@example.com";
    notes = WriteReceiver(doc, source, target, 77, "de");
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverConfigNew"}));
    EXPECT_EQ(ReadWholeFile(target + "/config.php"), config);
    const std::string merged = ReadWholeFile(target + "/config.new.php");
    EXPECT_NE(merged.find("'info@example.com',\n        'office@example.org',\n        'zweites@example.com',"),
              std::string::npos)
        << merged;

    // A configuration of another shape: this form's alone, and the user is told.
    WriteFileAtomically(target + "/config.php", "<?php return ['recipients' => ['a@example.com']];");
    notes = WriteReceiver(doc, source, target, 77, "de");
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverNotMerged"}));
    EXPECT_EQ(ReadWholeFile(target + "/config.new.php"), ReceiverConfigText(ReceiverConfigFor(doc, 77, "de", notes)));
}

TEST(ReceiverConfig, AMissingReceiverOrAnUnwritableFolderIsAnError) {
    mqtest::TempDir tmp;
    EXPECT_THROW(WriteReceiver(ContactForm(), tmp.Path("nothing"), tmp.Path("out"), 77, "de"), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(tmp.Path("out")));
    WriteFileAtomically(tmp.Path("file"), "x");
    EXPECT_THROW(WriteReceiver(ContactForm(), MQ_FIXTURE_DIR "/receiver_src", tmp.Path("file/out"), 77, "de"),
                 EInOutError);
}

TEST(ReceiverConfig, PhpReadsTheWrittenConfiguration) {
    if (std::system("php --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "php is not installed (make test installs it)";
    mqtest::TempDir tmp;
    Document doc = ContactForm();
    doc.edtEMail = "o'brien@example.ie";
    AddField<TDropDownField>(doc, "admin1").felder = "a|zwei@example.com";
    AddField<TEinzField>(doc, "back\\slash").pflichttyp = 1;  // quotes and backslashes must survive PHP's reading
    std::vector<ReceiverNote> notes;
    WriteFileAtomically(tmp.Path("config.php"), ReceiverConfigText(ReceiverConfigFor(doc, 200, "it", notes)));
    const std::string script =
        "$c = require '" + tmp.Path("config.php") +
        "'; echo json_encode([$c['key'], $c['recipients'], $c['redirect_hosts'], $c['sender_fields'], $c['from'], "
        "$c['language'], $c['captcha_required'], $c['sender_copy'], $c['ip_info'], $c['uploads']['max_files'], "
        "basename($c['data_dir'])]);";
    WriteFileAtomically(tmp.Path("read.php"), "<?php " + script);
    const std::string command = "php " + tmp.Path("read.php") + " > " + tmp.Path("out.json");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(tmp.Path("out.json")),
              "[200,[\"o'brien@example.ie\",\"zwei@example.com\",\"office@example.org\"],[\"www.example.com\"],"
              "[\"kontakt\",\"back\\\\slash\"],\"noreply@www.example.com\",\"it\",true,true,false,5,\"mailquill-data\"]");
}

}  // namespace receiver_config_test
