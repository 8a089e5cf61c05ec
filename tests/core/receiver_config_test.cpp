// SPDX-License-Identifier: GPL-3.0-or-later
// The form mailer's configuration as the designer and the command line write it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "export/receiver_config.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace receiver_config_test {

using namespace mq;

namespace {

using mqtest::AddField;

// Builds the shared sample form: three recipient slots with the middle one empty, a form-mailer
// address and a thank-you page on one host, and captcha and sender copy both on. The second
// field's requiredType of 1 is what the tests below expect to make it the form's only sender
// field, while its required flag stays false.
Document ContactForm() {
    Document doc;
    doc.recipient = "info@example.com";
    doc.recipient1 = "";
    doc.recipient2 = "office@example.org";
    doc.formMailer = "https://www.example.com/cgi-bin/formmail.php";
    doc.thanksPage = "https://www.example.com/danke.html";
    doc.captcha = true;
    doc.senderCopy = true;
    AddField<SingleLineField>(doc, "name");
    AddField<SingleLineField>(doc, "kontakt").requiredType = 1;
    return doc;
}

// Reduces notes to their keys, so an expectation checks which notes came and in what order but not
// their texts or arguments.
std::vector<std::string> Keys(const std::vector<ReceiverNote>& notes) {
    std::vector<std::string> keys;
    for (const auto& n : notes) keys.push_back(n.key);
    return keys;
}

using Strings = std::vector<std::string>;

}  // namespace

// Traces the sample form through ReceiverConfigFor. The key and language are passed in as given.
// The thank-you page's host becomes the only redirect host. The sender address is a no-reply
// address on the host both pages share.
TEST(ReceiverConfig, TakesEverythingThatMayBeAbusedFromTheForm) {
    std::vector<ReceiverNote> notes;
    const ReceiverConfig c = ReceiverConfigFor(ContactForm(), 13, "fr", notes);
    EXPECT_EQ(c.key, 13);
    // The empty middle slot is dropped, so two of the three slots remain, in slot order.
    EXPECT_EQ(c.recipients, (Strings{"info@example.com", "office@example.org"}));
    EXPECT_EQ(c.redirectHosts, (Strings{"www.example.com"}));
    EXPECT_EQ(c.senderFields, (Strings{"kontakt"}));
    EXPECT_EQ(c.from, "noreply@www.example.com");
    EXPECT_EQ(c.language, "fr");
    EXPECT_TRUE(c.captchaRequired);
    EXPECT_TRUE(c.senderCopy);
    // ipInfo follows doc.extra.ipInformation, which the sample form never sets.
    EXPECT_FALSE(c.ipInfo);
    EXPECT_TRUE(c.robotInputs) << "the built-in templates send the robot filter inputs";
    EXPECT_EQ(c.address, "https://www.example.com/cgi-bin/formmail.php");
    // The streamed message is only evaluated when the expectation fails, that is when notes is
    // non-empty, so front() is never reached on an empty vector.
    EXPECT_TRUE(notes.empty()) << notes.front().text;
    EXPECT_EQ(c.pageHosts, (Strings{"www.example.com"})) << "the thank-you page's host; the project's address is empty";
    // requiredType does not feed the written required flag: both fields are written as not
    // required.
    EXPECT_EQ(c.fields, (std::vector<ReceiverField>{{"name", "text", false, {}}, {"kontakt", "text", false, {}}}));
    // 47 is the 15-character prefix checked on the next line plus 32 characters.
    EXPECT_EQ(c.dataName.size(), 47u);
    EXPECT_EQ(c.dataName.rfind("mailquill-data-", 0), 0u);
    // A second call on the same document gives another name, so the data folder's name is drawn
    // fresh each time rather than derived from the form.
    EXPECT_NE(c.dataName, ReceiverConfigFor(ContactForm(), 13, "fr", notes).dataName) << "a new name each time";
}

// A list field named "admin" stands in for the first recipient slot and "admin2" for the third.
// Each option's address is taken in order, whether the option is written as "label|address" or as
// a bare address. Options are separated by '#'.
TEST(ReceiverConfig, AListThatReplacesARecipientOffersItsOptionsInstead) {
    Document doc = ContactForm();
    auto& list = AddField<DropDownField>(doc, "admin");
    list.options = "Vertrieb|vertrieb@example.com#support@example.com#Presse|presse@example.com";
    AddField<RadioField>(doc, "admin2").options = "a|chef@example.com";
    // The middle slot is empty anyway; this field only shows that a name differing in letter case
    // is not matched.
    AddField<DropDownField>(doc, "Admin1").options = "x@example.com";  // another letter case replaces nothing
    std::vector<ReceiverNote> notes;
    const ReceiverConfig c = ReceiverConfigFor(doc, 77, "de", notes);
    // Neither replaced slot's own address appears: the first field's three options come first,
    // then the second field's one.
    EXPECT_EQ(c.recipients,
              (Strings{"vertrieb@example.com", "support@example.com", "presse@example.com", "chef@example.com"}));
}

TEST(ReceiverConfig, WhatTheReceiverWouldRefuseIsLeftOutWithANote) {
    // Plus signs and apostrophes in the local part are accepted. Refused are: a domain without a
    // dot, a doubled @, a space, a percent sign, two addresses joined by a comma, a line break
    // carrying a further header, a domain label starting with a hyphen, and an empty local part.
    const struct { std::string address; bool allowed; } recipients[] = {
        {"alice+news@example.com", true}, {"o'brien@example.ie", true}, {"a@b", false},
        {"a@@b.c", false}, {"a b@c.de", false}, {"x%y@example.com", false},
        {"a@example.com,b@example.com", false}, {"a@example.com\r\nBcc: b@example.com", false},
        {"a@-example.com", false}, {"@example.com", false},
    };
    for (const auto& r : recipients) {
        Document doc;
        doc.recipient = r.address;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        // Each document has only this one recipient, so a refused address leaves the list empty.
        EXPECT_EQ(c.recipients.size(), r.allowed ? 1u : 0u) << r.address;
        if (!r.allowed) {
            // A refusal gives two notes in this order: the bad-recipient note, then the
            // no-recipient note, because nothing was left.
            EXPECT_EQ(Keys(notes), (Strings{"txtReceiverBadRecipient", "txtReceiverNoRecipient"}))
                << r.address;
        }
    }

    // Accepted pages give their host lower-cased, without port, path or query, whatever the
    // scheme's letter case. Pages with no host are refused: a non-HTTP scheme, a scheme-relative
    // URL, user information before an @, a backslash, a relative file name, or a space in the
    // path.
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
        doc.thanksPage = p.page;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        // The sample form's form-mailer address lies on the same host, yet a refused thank-you
        // page leaves no redirect host at all. So the form-mailer address adds nothing to this
        // list.
        EXPECT_EQ(c.redirectHosts, p.host.empty() ? Strings{} : Strings{p.host}) << p.page;
        EXPECT_EQ(Keys(notes), p.host.empty() ? Strings{"txtReceiverBadRedirect"} : Strings{}) << p.page;
    }
}

// Error-page hosts follow the thank-you page's host in first-seen order, and a host already listed
// is not added again. That is how three pages here give two hosts.
TEST(ReceiverConfig, TheErrorPagesAddTheirHostsOnce) {
    Document doc = ContactForm();
    doc.extra.errorPages.ipErrorPage = "https://www.example.com/ip.html";
    doc.extra.errorPages.fileErrorPage = "https://files.example.com/datei.html";
    doc.extra.errorPages.captchaErrorPage = "https://www.example.com/captcha.html";
    std::vector<ReceiverNote> notes;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).redirectHosts, (Strings{"www.example.com", "files.example.com"}));
}

TEST(ReceiverConfig, TheSenderCopyNeedsACaptchaAndTheIpInformationFollowsTheForm) {
    // Each row gives the inputs, then the expected senderCopy and notes. A sender copy survives
    // only together with a captcha, and asking for one without a captcha adds txtReceiverNoCopy.
    // Captcha and IP information pass through as set.
    const struct { bool copy, captcha, ipInfo; bool allowed; Strings notes; } cases[] = {
        {true, true, false, true, {}},
        {true, false, true, false, {"txtReceiverNoCopy"}},
        {false, true, true, false, {}},
        {false, false, false, false, {}},
    };
    for (const auto& k : cases) {
        Document doc = ContactForm();
        doc.senderCopy = k.copy;
        doc.captcha = k.captcha;
        doc.extra.ipInformation = k.ipInfo;
        std::vector<ReceiverNote> notes;
        const ReceiverConfig c = ReceiverConfigFor(doc, 77, "en", notes);
        // The two flags stream as 0 or 1 to tell the rows apart in a failure message.
        EXPECT_EQ(c.senderCopy, k.allowed) << k.copy << k.captcha;
        EXPECT_EQ(c.captchaRequired, k.captcha);
        EXPECT_EQ(c.ipInfo, k.ipInfo);
        EXPECT_EQ(Keys(notes), k.notes) << k.copy << k.captcha;
    }
}

// The sender fields are the text fields marked with requiredType 1. Only when there are none is a
// field with the fallback name taken instead.
TEST(ReceiverConfig, SenderFieldsAreTheEmailCheckedFieldsElseAFieldNamedEmail) {
    Document doc;
    // Here the fallback name is matched as "EMail", with no requiredType set.
    AddField<SingleLineField>(doc, "EMail");
    // Carries requiredType 1 but is not a text field, so it neither counts as a sender field nor
    // suppresses the fallback.
    AddField<CalendarField>(doc, "datum").requiredType = 1;  // a date field is no address field
    std::vector<ReceiverNote> notes;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).senderFields, (Strings{"EMail"}));
    // Once a marked text field exists, the fallback field drops out and only the marked one
    // remains. The notes vector is reused here and not checked.
    AddField<SingleLineField>(doc, "mail2").requiredType = 1;
    EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).senderFields, (Strings{"mail2"}));
}

TEST(ReceiverConfig, TheWrittenDefaultsAreTheSamplesDefaults) {
    // The receiver's sample and the written configuration carry the same defaults;
    // only their comments may differ.
    auto settingsFrom = [](const std::string& text, const std::string& first) {
        std::string lines;
        size_t at = text.find(first);
        // `at` reaches text.size() after a final newline, which ends the loop without reading an
        // empty tail.
        while (at != std::string::npos && at < text.size()) {
            const size_t end = text.find('\n', at);
            // A last line without a newline is taken up to the end of the text.
            std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, 2, "//") != 0) lines += line + "\n";
            at = end == std::string::npos ? end : end + 1;
        }
        return lines;
    };
    const std::string sample = ReadWholeFile(MQ_SOURCE_DIR "/receiver/config.sample.php");
    // A default-constructed config shows the defaults the writer falls back on.
    const std::string written = ReceiverConfigText(ReceiverConfig{});
    const std::string tail = settingsFrom(sample, "    'data_name' =>");
    // Without this, a missing marker would give two empty strings that compare equal.
    ASSERT_NE(tail, "");
    EXPECT_EQ(settingsFrom(written, "    'data_name' =>"), tail);
    // These defaults lie before the marker or inside a rule set, where the tail comparison does
    // not reach, so each is checked for plain presence in both texts.
    for (const char* line : {"    'key' => 77,\n", "    'from_name' => 'Mailquill',\n", "            'captcha' => false,\n",
                             "            'sender_copy' => false,\n", "            'ip_info' => false,\n",
                             "            'robot_inputs' => true,\n"}) {
        EXPECT_NE(sample.find(line), std::string::npos) << line;
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
}

namespace {

// Builds a config directly, without ReceiverConfigFor, with fixed hosts, sender field, from,
// address and data name. Every written text is therefore the same from run to run. Only the label,
// recipients and the two flags vary.
ReceiverConfig Form(const std::string& label, Strings recipients, bool captcha, bool robotInputs = true) {
    ReceiverConfig c;
    c.label = label;
    c.recipients = std::move(recipients);
    c.captchaRequired = captcha;
    c.robotInputs = robotInputs;
    c.redirectHosts = {"www.example.com"};
    c.senderFields = {"email"};
    c.from = "noreply@www.example.com";
    c.address = "https://www.example.com/mailquill/formmail.php";
    c.pageHosts = {"www.example.com"};
    c.dataName = "mailquill-data-0123456789abcdef0123456789abcdef";
    return c;
}

// config.php for `first`, then config.new.php with `second` merged in; the notes of the merge.
std::vector<ReceiverNote> Merged(const ReceiverConfig& first, const ReceiverConfig& second, std::string& merged) {
    std::vector<ReceiverNote> notes;
    EXPECT_TRUE(MergeReceiverConfig(ReceiverConfigText(first), second, merged, notes));
    return notes;
}

}  // namespace

TEST(ReceiverConfig, TheMergedConfigurationIsWhatTheFormMailerReads) {
    // The form mailer's own tests read this file: it is exactly what the designer writes.
    ReceiverConfig first = Form("kontakt.qvf", {"info@example.com", "sales@example.com", "o'brien@example.com"}, true);
    first.key = 113;
    first.language = "de";
    first.senderCopy = true;
    first.senderFields = {"email", "mail2"};
    // The checkbox list's boxes are written with the field, one box name holding an apostrophe.
    first.fields = {{"name", "text", true, {}}, {"email", "text", true, {}}, {"interests", "checkbox_list", false, {"news", "o'ffers"}}};
    // A second form with neither captcha nor robot inputs, sharing one recipient with the first.
    ReceiverConfig second = Form("bewerbung.qvf", {"vertrieb@example.com", "technik@example.com", "info@example.com"},
                                 false, false);
    second.ipInfo = true;
    second.language = "fr";
    second.redirectHosts = {"www.example.com", "errors.example.com"};
    second.pageHosts = {"www.example.com", "shop.example.com"};
    second.fields = {{"cv", "file", true, {}}, {"message", "textarea", false, {}}};
    second.dataName = "mailquill-data-ffffffffffffffffffffffffffffffff";  // the first one's stays
    std::string merged;
    // The merge's notes are not looked at here; only the text is compared with the fixture, byte
    // for byte.
    Merged(first, second, merged);
    EXPECT_EQ(merged, ReadWholeFile(MQ_SOURCE_DIR "/tests/receiver/fixtures/config.written.php"));
}

TEST(ReceiverConfig, MergingNeverWeakensAFormAndNamesTheFormsTheStricterRulesWouldRefuse) {
    const ReceiverConfig open = Form("ohne.qvf", {"info@example.com", "a@example.org"}, false);
    const ReceiverConfig guarded = Form("mit.qvf", {"info@example.com"}, true);
    const ReceiverConfig elsewhere = Form("anders.qvf", {"b@example.org"}, true);
    const ReceiverConfig ownTemplate = Form("eigen.qvf", {"info@example.com"}, false, false);
    // Each case merges `second` into the text written for `first` and lists the expected (key,
    // argument) notes. When forms sharing a recipient disagree on the captcha, the note names the
    // form without one in either order. A form without robot inputs gets a second note, and forms
    // sharing no recipient give none.
    const struct {
        const char* what;
        ReceiverConfig first, second;
        std::vector<std::pair<std::string, std::string>> notes;  // key and form
    } cases[] = {
        {"a captcha form joins one without", open, guarded, {{"txtReceiverMergeNeedsCaptcha", "ohne.qvf"}}},
        {"the other order", guarded, open, {{"txtReceiverMergeNeedsCaptcha", "ohne.qvf"}}},
        {"no shared recipient", open, elsewhere, {}},
        {"both with a captcha", guarded, Form("auch.qvf", {"INFO@example.com"}, true), {}},
        {"a page without the robot inputs", guarded, ownTemplate,
         {{"txtReceiverMergeNeedsCaptcha", "eigen.qvf"}, {"txtReceiverMergeNeedsRobotInputs", "eigen.qvf"}}},
        {"the same form again, now with a captcha", open, Form("ohne.qvf", {"info@example.com"}, true), {}},
    };
    for (const auto& c : cases) {
        std::string merged;
        std::vector<std::pair<std::string, std::string>> got;
        // Keeps key and argument of each note so the form a note names is compared too.
        for (const ReceiverNote& n : Merged(c.first, c.second, merged)) got.emplace_back(n.key, n.arg);
        EXPECT_EQ(got, c.notes) << c.what;
        // Each set keeps its own flags: the merged file lists both as they were written.
        const bool sameLabel = c.first.label == c.second.label;
        size_t sets = 0;
        // Counts the rule sets by their label entries; searching again from at + 1 moves past the
        // match just found.
        for (size_t at = merged.find("'label' => "); at != std::string::npos; at = merged.find("'label' => ", at + 1)) ++sets;
        EXPECT_EQ(sets, sameLabel ? 1u : 2u) << c.what;
        // Merging the same form once more changes nothing.
        std::string again;
        std::vector<ReceiverNote> ignored;
        // The merge is idempotent: the same form merged into its own result gives the identical
        // text.
        ASSERT_TRUE(MergeReceiverConfig(merged, c.second, again, ignored)) << c.what;
        EXPECT_EQ(again, merged) << c.what;
    }
    // Written again, a form's rules are what the designer says now: the captcha is on.
    std::string merged;
    // Merging the open form's label again with the captcha on replaces its set wholesale.
    Merged(open, Form("ohne.qvf", {"info@example.com"}, true), merged);
    // Matches the set's last recipient, the list's close and the captcha flag, in the order and
    // indentation the writer uses.
    EXPECT_NE(merged.find("                'info@example.com',\n            ],\n            'captcha' => true,"), std::string::npos)
        << merged;
    EXPECT_EQ(merged.find("a@example.org"), std::string::npos) << "its old recipients went with its old rules";
}

TEST(ReceiverConfig, MergingAddsThisFormsPagesAndFieldsAndKeepsTheRest) {
    std::vector<ReceiverNote> notes;
    // The first form's config comes from the sample document; its notes vector is then reused for
    // the merge.
    ReceiverConfig first = ReceiverConfigFor(ContactForm(), 77, "de", notes);
    first.label = "kontakt.qvf";
    // A fixed data name keeps the written text predictable.
    first.dataName = "mailquill-data-0123456789abcdef0123456789abcdef";
    std::string text = ReceiverConfigText(first);
    // The user's own edits survive the merge.
    text.replace(text.find("'smtp' => ['host' => ''"), 22, "'smtp' => ['host' => 'mail.example.com'");

    ReceiverConfig second = Form("zwei.qvf", {"o'brien@example.ie", "back\\slash@example.com"}, false);
    second.redirectHosts = {"shop.example.com", "www.example.com"};
    second.pageHosts = {"shop.example.com"};
    second.senderFields = {"email"};
    std::string merged;
    ASSERT_TRUE(MergeReceiverConfig(text, second, merged, notes));
    EXPECT_NE(merged.find("'smtp' => ['host' => 'mail.example.com'"), std::string::npos);
    EXPECT_NE(merged.find("            'recipients' => [\n                'o\\'brien@example.ie',\n"
                          "                'back\\\\slash@example.com',\n            ],"),
              std::string::npos)
        << merged;
    // The merged redirect hosts are a union in first-seen order. The first form's host stays
    // first, and the second form's list adds only the host not yet there.
    EXPECT_NE(merged.find("'redirect_hosts' => [\n        'www.example.com',\n        'shop.example.com',\n    ],"), std::string::npos);
    // Page hosts merge the same way as redirect hosts.
    EXPECT_NE(merged.find("'page_hosts' => [\n        'www.example.com',\n        'shop.example.com',\n    ],"), std::string::npos);
    // Sender fields merge as a union too: the first form's field, then the second's.
    EXPECT_NE(merged.find("'kontakt',\n        'email',\n    ],"), std::string::npos);
    // The first form's set keeps its own field list; the second form's fields go only into its own
    // set.
    EXPECT_NE(merged.find("            'fields' => [\n                ['name' => 'name', 'kind' => 'text', 'required' => false],\n"
                          "                ['name' => 'kontakt', 'kind' => 'text', 'required' => false],\n            ],\n"),
              std::string::npos)
        << "the first form keeps its fields";
    EXPECT_NE(merged.find("'data_name' => 'mailquill-data-0123456789abcdef0123456789abcdef',"), std::string::npos)
        << "the data folder's name stays";
    EXPECT_EQ(merged.find(second.dataName), merged.find("mailquill-data-0123456789abcdef0123456789abcdef"));
}

TEST(ReceiverConfig, AConfigurationOfTheOldShapeGetsRuleSetsAndANewDataFolder) {
    // As an earlier version wrote it: recipients and flags at the top, the data folder
    // beside the form mailer's folder.
    const std::string old =
        "<?php\nreturn [\n    'key' => 77,\n    'recipients' => [\n        'info@example.com',\n    ],\n"
        "    'redirect_hosts' => [\n        'www.example.com',\n    ],\n    'sender_fields' => [\n        'email',\n    ],\n"
        "    'from' => 'noreply@www.example.com',\n    'captcha_required' => false,\n    'sender_copy' => false,\n"
        "    'data_dir' => dirname(__DIR__) . '/mailquill-data',\n    'trusted_proxies' => [],\n];\n";
    ReceiverConfig form = Form("neu.qvf", {"info@example.com"}, true);
    form.dataName = "mailquill-data-abcdefabcdefabcdefabcdefabcdefab";
    std::string merged;
    std::vector<ReceiverNote> notes;
    ASSERT_TRUE(MergeReceiverConfig(old, form, merged, notes));
    // The old shape has no labelled sets, so the captcha note names the existing forms as a group.
    // The second note carries the new data folder's name.
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverMergeNeedsCaptcha", "txtReceiverNewDataFolder"}));
    EXPECT_EQ(notes[0].arg, "the forms already in config.php");
    EXPECT_EQ(notes[1].arg, form.dataName);
    EXPECT_NE(merged.find("    'recipients' => [\n        'info@example.com',\n    ],\n"), std::string::npos) << "kept";
    // The computed data_dir is replaced by the form's data_name together with an empty data_dir.
    EXPECT_EQ(merged.find("dirname(__DIR__)"), std::string::npos);
    EXPECT_NE(merged.find("    'data_name' => 'mailquill-data-abcdefabcdefabcdefabcdefabcdefab',\n    'data_dir' => '',\n"),
              std::string::npos);
    EXPECT_NE(merged.find("    'address' => 'https://www.example.com/mailquill/formmail.php',\n"), std::string::npos);
    // The merge adds the top-level address and a forms list whose first set is this form's.
    EXPECT_NE(merged.find("    'forms' => [\n        [\n            'label' => 'neu.qvf',"), std::string::npos) << merged;
    // The text still ends with the array's closing bracket and semicolon.
    EXPECT_EQ(merged.substr(merged.size() - 3), "];\n");
    // Its pages lay on its thank-you pages' hosts, which it let post: they stay allowed.
    EXPECT_NE(merged.find("    'redirect_hosts' => [\n        'www.example.com',\n    ],\n    // The hosts the forms' pages lie on"),
              std::string::npos)
        << merged;
    EXPECT_NE(merged.find("    'page_hosts' => [\n        'www.example.com',\n    ],\n    'sender_fields' => ["), std::string::npos);
    std::string again;
    // Merging the form once more gives nothing new, because the result is already of the current
    // shape.
    ASSERT_TRUE(MergeReceiverConfig(merged, form, again, notes));
    EXPECT_EQ(again, merged) << "merged once more, nothing changes";
    // A data folder the user chose stays.
    std::string own = old;
    // 36 is the length of the data_dir expression being replaced, so the whole expression becomes
    // a plain path.
    own.replace(own.find("dirname(__DIR__) . '/mailquill-data'"), 36, "'/srv/mailquill'");
    notes.clear();
    ASSERT_TRUE(MergeReceiverConfig(own, form, merged, notes));
    EXPECT_NE(merged.find("'data_dir' => '/srv/mailquill',"), std::string::npos);
    // With the user's own folder kept, no data_name is added.
    EXPECT_EQ(merged.find("'data_name'"), std::string::npos);
}

TEST(ReceiverConfig, AHandWrittenShapeIsNotMerged) {
    const ReceiverConfig c = Form("a.qvf", {"a@example.com"}, false);
    std::string merged;
    std::vector<ReceiverNote> notes;
    const std::string good = ReceiverConfigText(c);
    // Returns `good` with the first occurrence of `from` replaced. Every `from` must occur in the
    // written text.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each variant breaks the layout the merger reads line by line: the whole array on one line,
    // double quotes, the lists cut off, the forms list left open, a set with no label, a set of
    // another shape, and two list entries on one line.
    const std::string cases[] = {
        "<?php return ['redirect_hosts' => ['a.example.com']];",                                   // one line
        with("        'www.example.com',", "        \"www.example.com\","),                           // double quotes
        good.substr(0, good.find("    'sender_fields'")),                                        // lists missing
        with("    ],\n    // The data folder", "    // The data folder"),                          // forms never closed
        with("            'label' => 'a.qvf',\n", ""),                                             // a set without label
        with("        [\n            'label'", "        ['x'],\n        [\n            'label'"),  // a set of another shape
        with("                'a@example.com',", "                'a@example.com', 'b@example.com',"),
    };
    // Each is refused with false rather than merged.
    for (const auto& text : cases) EXPECT_FALSE(MergeReceiverConfig(text, c, merged, notes)) << text;
    // Comments and blank lines inside a list are fine.
    std::string commented = good;
    // 26 is the length of the list's opening line including its newline, so the comment and blank
    // line land right inside the list.
    commented.insert(commented.find("    'redirect_hosts' => [\n") + 26, "        // the shop\n\n");
    EXPECT_TRUE(MergeReceiverConfig(commented, c, merged, notes));
}

TEST(ReceiverConfig, WritingCopiesTheFilesAndNeverOverwritesTheConfiguration) {
    mqtest::TempDir tmp;
    const std::string source = MQ_FIXTURE_DIR "/receiver_src";
    const std::string target = tmp.Path("site/formmailer");
    Document doc = ContactForm();

    // The first write into an empty target copies the program files unchanged and writes
    // config.php fresh.
    auto notes = WriteReceiver(doc, source, target, 77, "de", "kontakt.qvf");
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverWritten"}));
    EXPECT_EQ(ReadWholeFile(target + "/formmail.php"), ReadWholeFile(source + "/formmail.php"));
    EXPECT_EQ(ReadWholeFile(target + "/lib/Mailer.php"), ReadWholeFile(source + "/lib/Mailer.php"));
    const std::string config = ReadWholeFile(target + "/config.php");
    const size_t name = config.find("'data_name' => 'mailquill-data-");
    ASSERT_NE(name, std::string::npos) << config;
    // 16 is the length of the key and quote before the name; 47 is the name's full length.
    const std::string dataName = config.substr(name + 16, 47);
    // Past the 15-character prefix the name holds only lowercase hex digits.
    EXPECT_EQ(dataName.find_first_not_of("0123456789abcdef", 15), std::string::npos) << dataName;
    // The closing quote and comma right after show the name is exactly 47 characters long.
    EXPECT_EQ(config.substr(name + 16 + 47, 2), "',");
    // Rebuilding the config with the same label and the random name must reproduce config.php
    // exactly, so the file is nothing but ReceiverConfigText's output.
    ReceiverConfig expected = ReceiverConfigFor(doc, 77, "de", notes);
    expected.label = "kontakt.qvf";
    expected.dataName = dataName;
    EXPECT_EQ(config, ReceiverConfigText(expected)) << "the program folder's own config.php is never copied";
    EXPECT_FALSE(std::filesystem::exists(target + "/config.new.php"));
    EXPECT_FALSE(std::filesystem::exists(target + "/.gitignore"));

    // A second form of the site: config.php stays, config.new.php holds both forms' rule sets
    // and the first one's data folder.
    doc.recipient = "zweites@example.com";
    doc.captcha = false;
    notes = WriteReceiver(doc, source, target, 77, "de", "zweites.qvf");
    // Notes come in this order: the copy refusal from building the config, the note that
    // config.new.php was written, then the merge's captcha note naming the new form.
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverNoCopy", "txtReceiverConfigNew", "txtReceiverMergeNeedsCaptcha"}));
    EXPECT_EQ(notes.back().arg, "zweites.qvf");
    // An existing config.php is never overwritten; the merge goes into config.new.php.
    EXPECT_EQ(ReadWholeFile(target + "/config.php"), config);
    const std::string merged = ReadWholeFile(target + "/config.new.php");
    EXPECT_NE(merged.find("'label' => 'kontakt.qvf',"), std::string::npos) << merged;
    EXPECT_NE(merged.find("'label' => 'zweites.qvf',\n            'recipients' => [\n                'zweites@example.com',\n"
                          "                'office@example.org',\n            ],\n            'captcha' => false,"),
              std::string::npos)
        << merged;
    // The first form's data folder name is carried into config.new.php.
    EXPECT_NE(merged.find(dataName), std::string::npos);

    // A configuration of another shape: this form's alone, and the user is told; a data
    // folder name it has is kept.
    WriteFileAtomically(target + "/config.php",
                        "<?php return ['recipients' => ['a@example.com'],\n    'data_name' => 'mailquill-data-mine',\n];");
    notes = WriteReceiver(doc, source, target, 77, "de", "zweites.qvf");
    // The merge is refused, so this form's config is written alone and txtReceiverNotMerged tells
    // the user.
    EXPECT_EQ(Keys(notes), (Strings{"txtReceiverNoCopy", "txtReceiverNotMerged"}));
    expected = ReceiverConfigFor(doc, 77, "de", notes);
    expected.label = "zweites.qvf";
    expected.dataName = "mailquill-data-mine";
    // config.new.php is exactly this form's own text, using the data name read from the refused
    // file.
    EXPECT_EQ(ReadWholeFile(target + "/config.new.php"), ReceiverConfigText(expected));
}

TEST(ReceiverConfig, SharedValuesAreReadComparedAndChangedOnlyAtTheTopLevel) {
    std::vector<ReceiverNote> notes;
    ReceiverConfig config = ReceiverConfigFor(ContactForm(), 77, "de", notes);
    config.label = "kontakt.qvf";
    config.dataName = "mailquill-data-0123456789abcdef0123456789abcdef";
    const std::string text = ReceiverConfigText(config);
    // SharedValue reads a top-level entry and returns it without quotes, whether it is a number or
    // a string.
    EXPECT_EQ(SharedValue(text, "key"), "77");
    EXPECT_EQ(SharedValue(text, "from"), "noreply@www.example.com");
    EXPECT_EQ(SharedValue(text, "data_name"), config.dataName);
    // The rule set's own language is no shared value; the top level's is.
    EXPECT_EQ(SharedValue(text, "language"), "de");
    // Keys found only inside rule sets, and keys found nowhere, both give std::nullopt.
    EXPECT_EQ(SharedValue(text, "label"), std::nullopt);
    EXPECT_EQ(SharedValue(text, "nothing"), std::nullopt);
    EXPECT_EQ(RuleSetLabels(text), (Strings{"kontakt.qvf"}));
    // A config compared with its own written text has no differences.
    EXPECT_TRUE(SharedValueDifferences(text, config).empty());

    ReceiverConfig other = config;
    other.key = 12;
    other.language = "it";
    other.from = "";  // a value the form leaves open is no difference
    const auto differences = SharedValueDifferences(text, other);
    // Differences come in the order key, then language, each with the file's value and the
    // project's value.
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].key, "key");
    EXPECT_EQ(differences[0].configured, "77");
    EXPECT_EQ(differences[0].project, "12");
    EXPECT_EQ(differences[1].key, "language");

    std::string changed = WithSharedValue(text, "key", "12");
    // The apostrophe is escaped when written and unescaped when read back.
    changed = WithSharedValue(changed, "from", "it's@example.com");
    EXPECT_EQ(SharedValue(changed, "key"), "12");
    EXPECT_EQ(SharedValue(changed, "from"), "it's@example.com");
    EXPECT_NE(changed.find("    'from' => 'it\\'s@example.com',\n"), std::string::npos);
    // Everything else stays, the rule set's language too.
    EXPECT_EQ(WithSharedValue(changed, "key", "77"), WithSharedValue(text, "from", "it's@example.com"));
    EXPECT_NE(changed.find("            'language' => 'de',"), std::string::npos);
    // An absent key leaves the text untouched instead of adding the entry.
    EXPECT_EQ(WithSharedValue(text, "absent", "x"), text);
}

TEST(ReceiverConfig, TheReceiversFilesLeaveTheConfigurationOut) {
    mqtest::TempDir source;
    for (const char* file : {"formmail.php", "lib/A.php", "data/.htaccess", "config.php", "config.new.php", ".gitignore"}) {
        std::filesystem::create_directories(std::filesystem::path(source.Path(file)).parent_path());
        WriteFileAtomically(source.Path(file), file);
    }
    std::vector<std::string> names;
    for (const auto& [relative, full] : ReceiverFiles(source.Folder())) {
        names.push_back(relative);
        EXPECT_EQ(ReadWholeFile(full), relative);
    }
    // config.php, config.new.php and the top-level .gitignore are left out. A dot file inside a
    // subfolder is kept, and the list comes in this order.
    EXPECT_EQ(names, (Strings{"data/.htaccess", "formmail.php", "lib/A.php"}));
    mqtest::TempDir empty;
    // A folder with no receiver files in it is an error, not an empty list.
    EXPECT_THROW(ReceiverFiles(empty.Folder()), FileAccessError);
}

// The folder for a data folder kept in place goes out with its guards only: a data
// folder someone ran the form mailer with beside the program stays there.
TEST(ReceiverConfig, WritingLeavesADataFolderBesideTheProgramBehind) {
    mqtest::TempDir tmp;
    const std::filesystem::path source = tmp.Path("program/receiver");
    // A data folder with a subfolder lies inside the private folder, beside its guard files.
    std::filesystem::create_directories(source / "mailquill-private/mailquill-data-0123456789abcdef0123456789abcdef/sub");
    // A folder of the same name further down, under lib, which is not the one beside the program.
    std::filesystem::create_directories(source / "lib/mailquill-private");
    WriteFileAtomically((source / "formmail.php").string(), "<?php");
    const char* const files[] = {"mailquill-private/.htaccess", "mailquill-private/index.html", "mailquill-private/stray.txt",
                                 "mailquill-private/mailquill-data-0123456789abcdef0123456789abcdef/mailquill-id.php",
                                 "mailquill-private/mailquill-data-0123456789abcdef0123456789abcdef/sub/index.html",
                                 "lib/mailquill-private/index.html", "lib/index.html"};
    for (const char* file : files) WriteFileAtomically((source / file).string(), file);
    const std::string target = tmp.Path("site/mq");
    WriteReceiver(ContactForm(), source.string(), target, 77, "de", "kontakt.qvf");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
        written.push_back(std::filesystem::relative(entry.path(), target).generic_string());
    std::sort(written.begin(), written.end());
    // From the top-level private folder only .htaccess and index.html are copied. The stray file
    // and the data folder with its contents stay behind, while the folder of the same name under
    // lib is copied like any other.
    EXPECT_EQ(written, (Strings{"config.php", "formmail.php", "lib", "lib/index.html", "lib/mailquill-private",
                                "lib/mailquill-private/index.html", "mailquill-private", "mailquill-private/.htaccess",
                                "mailquill-private/index.html"}));
    // Content is copied as well as the name: each file held its own path.
    EXPECT_EQ(ReadWholeFile(target + "/mailquill-private/.htaccess"), "mailquill-private/.htaccess");
}

TEST(ReceiverConfig, AMissingReceiverOrAnUnwritableFolderIsAnError) {
    mqtest::TempDir tmp;
    // A missing source folder throws before anything is created at the target.
    EXPECT_THROW(WriteReceiver(ContactForm(), tmp.Path("nothing"), tmp.Path("out"), 77, "de", "x.qvf"),
                 FileAccessError);
    EXPECT_FALSE(std::filesystem::exists(tmp.Path("out")));
    WriteFileAtomically(tmp.Path("file"), "x");
    // A target path running through an existing file cannot become a folder, which throws too.
    EXPECT_THROW(WriteReceiver(ContactForm(), MQ_FIXTURE_DIR "/receiver_src", tmp.Path("file/out"), 77, "de", "x.qvf"),
                 FileAccessError);
}

TEST(ReceiverConfig, TheRobotInputsAreSeenInTheTemplateOfTheDesign) {
    // An empty template means the built-in one, which counts as carrying the inputs. An own
    // template needs both input names exactly. Quoting style, letter case and a trailing slash or
    // newline after the name do not matter, but one name alone, longer names, or names inside a
    // comment do not count.
    const struct { std::string standard, bootstrap; bool inStandard, inBootstrap; } cases[] = {
        {"", "", true, true},  // the built-in templates
        {"<input name=\"mq_hp\"><input type=hidden name=\"mq_elapsed\" value=\"\">", "", true, true},
        {"<INPUT NAME='mq_hp'><input name=mq_elapsed>", "<p>no filter</p>", true, false},
        {"<input name=mq_hp/><input name=mq_elapsed\n>", "<input name=\"mq_hp\">", true, false},
        {"<input name=\"mq_hp\">", "", false, true},                                  // one of the two
        {"<input name=\"mq_hpx\"><input name=mq_elapsedx>", "", false, true},         // other names
        {"<!-- mq_hp and mq_elapsed are sent by the form mailer's page -->", "", false, true},
    };
    for (const auto& c : cases) {
        Document doc;
        doc.extra.standardTemplate = c.standard;
        doc.extra.bootstrapTemplate = c.bootstrap;
        // Each design is checked only against its own template field.
        EXPECT_EQ(TemplateHasRobotInputs(doc, PageDesign::Standard()), c.inStandard) << c.standard;
        EXPECT_EQ(TemplateHasRobotInputs(doc, PageDesign::Bootstrap()), c.inBootstrap) << c.bootstrap;
    }
    // The built-in templates do carry them, read as a project's own would be.
    for (const char* file : {"template.htm", "template_bootstrap.htm"}) {
        Document doc;
        doc.extra.standardTemplate = ReadWholeFile(std::string(MQ_SOURCE_DIR "/resources/") + file);
        EXPECT_TRUE(TemplateHasRobotInputs(doc, PageDesign::Standard())) << file;
    }
    Document own = ContactForm();
    // Form type 1 selects the Bootstrap design, so its own template without inputs turns
    // robotInputs off.
    own.formType = 1;
    own.extra.bootstrapTemplate = "<form><!-- FIELDS --></form>";
    std::vector<ReceiverNote> notes;
    EXPECT_FALSE(ReceiverConfigFor(own, 77, "en", notes).robotInputs);
}

// The form mailer is checked against the template of the document's design; a
// form type no design has exports no page, but its form mailer is written as
// the Standard design's.
TEST(ReceiverConfig, TheRobotInputsOfAnUnknownFormTypeAreTheStandardTemplates) {
    // Form type 1 maps to Bootstrap; 0, 2 and -1 all map to Standard.
    const struct { int formType; const PageDesign* design; } cases[] = {
        {0, &PageDesign::Standard()}, {1, &PageDesign::Bootstrap()}, {2, &PageDesign::Standard()},
        {-1, &PageDesign::Standard()}};
    for (const auto& c : cases) {
        // A template without the inputs is placed in each design's field in turn. robotInputs is
        // false only when that field belongs to the document's own design.
        for (const PageDesign* holder : {&PageDesign::Standard(), &PageDesign::Bootstrap()}) {
            Document doc = ContactForm();
            doc.formType = c.formType;
            EXPECT_EQ(&ReceiverDesign(doc), c.design) << c.formType;
            // An own template without the inputs counts only in the design checked.
            (holder == &PageDesign::Standard() ? doc.extra.standardTemplate : doc.extra.bootstrapTemplate) =
                "<form><!-- FIELDS --></form>";
            std::vector<ReceiverNote> notes;
            EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).robotInputs, holder != c.design)
                << c.formType << " " << holder->Name();
        }
    }
}

TEST(ReceiverConfig, WarningsNameExampleAddressesEmptyPagesAndMissingRobotInputs) {
    // A document whose addresses and pages all lie on one non-example domain, with the built-in
    // templates, gives no warnings.
    auto onlyMine = [] {
        Document doc;
        doc.recipient = "info@firma.de";
        doc.recipient1 = "";
        doc.recipient2 = "";
        doc.formMailer = "https://www.firma.de/formmail.php";
        doc.thanksPage = "https://www.firma.de/danke.html";
        return doc;
    };
    EXPECT_EQ(Keys(FormWarnings(onlyMine(), PageDesign::Standard())), Strings{});

    // Each case changes one thing and expects its note keys and the first note's argument. The
    // example domains match as the whole domain or as a parent domain, in any letter case, in
    // recipients, list options, thank-you and error pages, and the form-mailer address. Several
    // matches are joined with ", ", recipients before the form-mailer address.
    const struct { const char* what; std::function<void(Document&)> change; Strings keys; std::string arg; } cases[] = {
        {"a recipient on example.com", [](Document& d) { d.recipient1 = "sales@example.com"; },
         {"txtReceiverExampleAddress"}, "sales@example.com"},
        {"a subdomain of example.org", [](Document& d) { d.recipient2 = "a@mail.Example.ORG"; },
         {"txtReceiverExampleAddress"}, "a@mail.Example.ORG"},
        {"example.net itself", [](Document& d) { d.thanksPage = "http://example.net/"; }, {"txtReceiverExampleAddress"},
         "http://example.net/"},
        {"a list option",
         [](Document& d) { AddField<DropDownField>(d, "admin").options = "A|a@firma.de#B|b@example.com"; },
         {"txtReceiverExampleAddress"}, "b@example.com"},
        {"an error page", [](Document& d) { d.extra.errorPages.captchaErrorPage = "https://www.example.com/x"; },
         {"txtReceiverExampleAddress"}, "https://www.example.com/x"},
        {"the form-mailer address, with the rest",
         [](Document& d) { d.formMailer = "https://example.com/f.php"; d.recipient = "x@example.com"; },
         {"txtReceiverExampleAddress"}, "x@example.com, https://example.com/f.php"},
        {"names that only look alike",
         [](Document& d) {
             // Domains that only contain or extend an example domain's name are not counted.
             d.recipient = "a@notexample.com";
             d.recipient1 = "b@example.com.firma.de";
             d.thanksPage = "https://example.community/";
         },
         {}, ""},
        {"no thank-you page", [](Document& d) { d.thanksPage = " "; }, {"txtReceiverNoThanksPage"}, ""},
        {"no form-mailer address", [](Document& d) { d.formMailer = ""; }, {"txtReceiverNoFormMailer"}, ""},
        {"an own template without the inputs", [](Document& d) { d.extra.standardTemplate = "<!-- FIELDS -->"; },
         {"txtReceiverNoRobotInputs"}, ""},
        {"an own template of the other design", [](Document& d) { d.extra.bootstrapTemplate = "<p/>"; }, {}, ""},
    };
    for (const auto& c : cases) {
        Document doc = onlyMine();
        c.change(doc);
        const std::vector<ReceiverNote> notes = FormWarnings(doc, PageDesign::Standard());
        EXPECT_EQ(Keys(notes), c.keys) << c.what;
        if (!notes.empty()) EXPECT_EQ(notes[0].arg, c.arg) << c.what;
    }
    // The design asked for decides whose template counts.
    Document bootstrap = onlyMine();
    bootstrap.extra.bootstrapTemplate = "<p/>";
    // Asking for the Bootstrap design makes the Bootstrap template the one that counts.
    EXPECT_EQ(Keys(FormWarnings(bootstrap, PageDesign::Bootstrap())), Strings{"txtReceiverNoRobotInputs"});
}

TEST(ReceiverConfig, PhpReadsTheWrittenConfiguration) {
    // Skipped where no php interpreter runs, so the test needs no PHP to build.
    if (std::system("php --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "php is not installed (make test installs it)";
    mqtest::TempDir tmp;
    Document doc = ContactForm();
    doc.recipient = "o'brien@example.ie";
    // admin1 fills the empty middle slot, so its option lands between the first and third slots'
    // addresses.
    AddField<DropDownField>(doc, "admin1").options = "a|zwei@example.com";
    // quotes and backslashes must survive PHP's reading
    AddField<SingleLineField>(doc, "back\\slash").requiredType = 1;
    auto& list = AddField<CheckBoxListField>(doc, "it's");
    for (const char* box : {"a'1", "b\\2"}) {
        list.ItemList.push_back(std::make_unique<CheckBoxListItem>());
        list.ItemList.back()->name = box;
    }
    // The site address adds its host, lower-cased, to the page hosts, ahead of the thank-you
    // page's host.
    doc.extra.properties.url = "https://Shop.Example.com/kontakt/";
    std::vector<ReceiverNote> notes;
    ReceiverConfig c = ReceiverConfigFor(doc, 200, "it", notes);
    c.label = "d'Artagnan.qvf";
    // A fresh random name, whose length PHP reports as 47.
    c.dataName = NewDataFolderName();
    WriteFileAtomically(tmp.Path("config.php"), ReceiverConfigText(c));
    // PHP loads the written file and prints the values read as JSON, covering top-level and
    // per-set entries.
    const std::string script =
        "$c = require '" + tmp.Path("config.php") +
        "'; $f = $c['forms'][0]; echo json_encode([$c['key'], $f['label'], $f['recipients'], $c['redirect_hosts'], "
        "$c['sender_fields'], $c['from'], $c['address'], $c['language'], $f['language'], $f['captcha'], "
        "$f['sender_copy'], $f['ip_info'], $f['robot_inputs'], $c['uploads']['max_files'], $c['limits'], "
        "strlen($c['data_name']), $c['data_dir'], $c['page_hosts'], $f['fields']]);";
    WriteFileAtomically(tmp.Path("read.php"), "<?php " + script);
    const std::string command = "php " + tmp.Path("read.php") + " > " + tmp.Path("out.json");
    ASSERT_EQ(std::system(command.c_str()), 0);
    // PHP's json_encode escapes the slashes in the address. Quotes and backslashes arrive as they
    // were in the document, and the uploads and limits entries carry their written defaults.
    EXPECT_EQ(ReadWholeFile(tmp.Path("out.json")),
              "[200,\"d'Artagnan.qvf\",[\"o'brien@example.ie\",\"zwei@example.com\",\"office@example.org\"],"
              "[\"www.example.com\"],[\"kontakt\",\"back\\\\slash\"],\"noreply@www.example.com\","
              "\"https:\\/\\/www.example.com\\/cgi-bin\\/formmail.php\",\"it\",\"it\",true,true,false,true,5,"
              "{\"max_field_bytes\":65536,\"max_text_bytes\":1048576},47,\"\",[\"shop.example.com\",\"www.example.com\"],"
              "[{\"name\":\"name\",\"kind\":\"text\",\"required\":false},{\"name\":\"kontakt\",\"kind\":\"text\",\"required\":false},"
              "{\"name\":\"admin1\",\"kind\":\"list\",\"required\":false},"
              "{\"name\":\"back\\\\slash\",\"kind\":\"text\",\"required\":false},"
              "{\"name\":\"it's\",\"kind\":\"checkbox_list\",\"required\":false,\"boxes\":[\"a'1\",\"b\\\\2\"]}]]");
}

// The form mailer knows each form's fields: their names, kinds and whether they are
// required; text between fields posts nothing and a checkbox list posts its boxes.
TEST(ReceiverConfig, TheFieldListNamesEveryFieldThatPostsAValue) {
    // One field of each kind, some marked required.
    Document doc;
    AddField<SingleLineField>(doc, "text").required = true;
    AddField<CalendarField>(doc, "date");
    AddField<MultiLineField>(doc, "textarea").required = true;
    AddField<PasswordField>(doc, "password");
    AddField<DropDownField>(doc, "list");
    AddField<RadioField>(doc, "radio");
    AddField<CheckBoxField>(doc, "checkbox");
    // A text block posts nothing, so it is missing from the list below.
    AddField<TextBlockField>(doc, "between");
    auto& boxes = AddField<CheckBoxListField>(doc, "boxes");
    boxes.required = true;
    for (const char* box : {"box1", "box2"}) {
        boxes.ItemList.push_back(std::make_unique<CheckBoxListItem>());
        boxes.ItemList.back()->name = box;
    }
    AddField<FileUploadField>(doc, "file");
    // Fields come in document order with their kind names. Only a checkbox list carries its box
    // names.
    EXPECT_EQ(ReceiverFieldsOf(doc), (std::vector<ReceiverField>{
                                         {"text", "text", true, {}},
                                         {"date", "date", false, {}},
                                         {"textarea", "textarea", true, {}},
                                         {"password", "password", false, {}},
                                         {"list", "list", false, {}},
                                         {"radio", "radio", false, {}},
                                         {"checkbox", "checkbox", false, {}},
                                         {"boxes", "checkbox_list", true, {"box1", "box2"}},
                                         {"file", "file", false, {}},
                                     }));
    ReceiverConfig c = Form("a.qvf", {"a@example.com"}, false);
    c.fields = ReceiverFieldsOf(doc);
    const std::string text = ReceiverConfigText(c);
    EXPECT_NE(text.find("            'fields' => [\n                ['name' => 'text', 'kind' => 'text', 'required' => true],\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("['name' => 'boxes', 'kind' => 'checkbox_list', 'required' => true, 'boxes' => ['box1', 'box2']],"),
              std::string::npos);
    // A document without fields gives an empty list.
    EXPECT_EQ(ReceiverFieldsOf(Document{}), std::vector<ReceiverField>{});
    c.fields.clear();
    // An empty field list is still written, as an empty array inside the set.
    EXPECT_NE(ReceiverConfigText(c).find("            'fields' => [\n            ],\n        ],"), std::string::npos);
}

// The page hosts are where the form's page lies, as far as the document knows: its
// site's address and its thank-you page, each host once; nothing for what is no address.
TEST(ReceiverConfig, ThePageHostsComeFromTheSitesAddressAndTheThankYouPage) {
    const struct { const char* url; const char* thanks; Strings hosts; } cases[] = {
        {"https://www.firma.de/", "https://www.firma.de/danke.html", {"www.firma.de"}},
        {"http://Shop.Firma.de:8080/a", "https://www.firma.de/danke.html", {"shop.firma.de", "www.firma.de"}},
        {"http://", "", {}},  // the project's default address
        {"www.firma.de", "danke.html", {}},
    };
    for (const auto& c : cases) {
        Document doc = ContactForm();
        doc.extra.properties.url = c.url;
        doc.thanksPage = c.thanks;
        std::vector<ReceiverNote> notes;
        EXPECT_EQ(ReceiverConfigFor(doc, 77, "en", notes).pageHosts, c.hosts) << c.url;
    }
}

// The Standard page's calendar asks the form mailer's folder for "calendar.png"
// (with the setting for every visitor on or off); the form mailer the program
// writes carries the picture, so that request finds it.
TEST(ReceiverConfig, TheFormMailerCarriesThePictureOfTheCalendarButton) {
    // Guards the other side of this test: the calendar script must still ask the form-mailer
    // folder for the picture.
    ASSERT_NE(ReadWholeFile(MQ_RESOURCE_DIR "/cal/cal.js").find("formMailerFolder + \"calendar.png\""), std::string::npos);
    mqtest::TempDir tmp;
    // The form mailer's sources: the Windows build lays none beside its program.
    WriteReceiver(ContactForm(), MQ_SOURCE_DIR "/receiver", tmp.Path("out"), 77, "de", "kontakt.qvf");
    const std::string picture = ReadWholeFile(tmp.Path("out/calendar.png"));
    // The copied file starts with the eight-byte PNG signature and equals the source picture.
    EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(picture, ReadWholeFile(MQ_SOURCE_DIR "/receiver/calendar.png"));
}

}  // namespace receiver_config_test
