// SPDX-License-Identifier: GPL-3.0-or-later
// config.php on the server: merged when a publish wrote it, kept when a hand
// changed it, and a shared value changed only where the user agrees.
#include <gtest/gtest.h>

#include "publish/server_config.h"

namespace server_config_test {

using namespace mq;

namespace {

// Builds one form's receiver configuration; every form made here has the same from, address,
// redirect hosts and data folder name, so only label, recipient and key can differ between forms.
ReceiverConfig Form(const std::string& label, const std::string& recipient, int key = 77) {
    ReceiverConfig c;
    c.key = key;
    c.label = label;
    c.recipients = {recipient};
    c.language = "de";
    c.from = "noreply@forms.example";
    c.address = "https://forms.example/formmailer/formmail.php";
    c.redirectHosts = {"forms.example"};
    c.dataName = "mailquill-data-00000000000000000000000000000001";
    return c;
}

using Strings = std::vector<std::string>;

}  // namespace

// With no config on the server, the plan uploads this form's text followed by the publish mark as
// config.php, and no proposal.
TEST(ServerConfig, WithoutOneThisFormsConfigurationGoesUpMarked) {
    const ReceiverConfig form = Form("a.qvf", "a@forms.example");
    const ConfigPlan plan = PlanServerConfig(std::nullopt, form);
    EXPECT_EQ(plan.existing, ConfigPlan::Existing::None);
    EXPECT_EQ(plan.added, Strings{"a.qvf"});
    EXPECT_EQ(plan.dataName, form.dataName);
    const ConfigUpload upload = ConfigToUpload(plan);
    ASSERT_TRUE(upload.configPhp);
    EXPECT_FALSE(upload.configNewPhp);
    EXPECT_TRUE(HasPublishMark(*upload.configPhp));
    // rfind at position 0 returning 0 means the upload begins with the form's own text; the mark
    // comes after it.
    EXPECT_EQ(upload.configPhp->rfind(ReceiverConfigText(form), 0), 0u);
}

// A marked server config is merged: the other form's rule set is kept, the new one follows it, and
// the server's data folder name wins over the form's.
TEST(ServerConfig, APublishedOneIsMergedKeepingTheOtherFormsAndItsDataFolder) {
    const std::string server = WithPublishMark(ReceiverConfigText(Form("a.qvf", "a@forms.example")));
    ReceiverConfig b = Form("b.qvf", "b@forms.example");
    // A different data folder name here shows that the merge keeps the server's name rather than
    // this form's.
    b.dataName = "mailquill-data-ffffffffffffffffffffffffffffffff";
    ConfigPlan plan = PlanServerConfig(server, b);
    EXPECT_EQ(plan.existing, ConfigPlan::Existing::Published);
    EXPECT_EQ(plan.added, Strings{"b.qvf"});
    EXPECT_EQ(plan.kept, Strings{"a.qvf"});
    EXPECT_TRUE(plan.replaced.empty());
    EXPECT_TRUE(plan.shared.empty());
    EXPECT_EQ(plan.dataName, "mailquill-data-00000000000000000000000000000001");
    const ConfigUpload upload = ConfigToUpload(plan);
    ASSERT_TRUE(upload.configPhp);
    EXPECT_EQ(RuleSetLabels(*upload.configPhp), (Strings{"a.qvf", "b.qvf"}));
    EXPECT_TRUE(HasPublishMark(*upload.configPhp));
    // Exactly one mark, however often it was published.
    EXPECT_EQ(upload.configPhp->find("// Written by Mailquill's publish"),
              upload.configPhp->rfind("// Written by Mailquill's publish"));

    // Published again unchanged: nothing goes up.
    ConfigPlan again = PlanServerConfig(*upload.configPhp, b);
    // Published a second time, b.qvf counts as replaced rather than added, and since nothing
    // changed, no config.php goes up.
    EXPECT_EQ(again.replaced, Strings{"b.qvf"});
    EXPECT_TRUE(again.added.empty());
    EXPECT_FALSE(ConfigToUpload(again).configPhp);
}

// Form b brings key 12 against the server's 77; key is a shared value, so it is listed once, and
// the upload keeps the server's value until change is set on that entry.
TEST(ServerConfig, ASharedValueThatDiffersChangesOnlyWhereTheUserAgrees) {
    const std::string server = WithPublishMark(ReceiverConfigText(Form("a.qvf", "a@forms.example")));
    ConfigPlan plan = PlanServerConfig(server, Form("b.qvf", "b@forms.example", 12));
    ASSERT_EQ(plan.shared.size(), 1u);
    EXPECT_EQ(plan.shared[0].difference.key, "key");
    EXPECT_EQ(plan.shared[0].difference.configured, "77");
    EXPECT_EQ(plan.shared[0].difference.project, "12");
    EXPECT_EQ(SharedValue(*ConfigToUpload(plan).configPhp, "key"), "77");
    plan.shared[0].change = true;
    EXPECT_EQ(SharedValue(*ConfigToUpload(plan).configPhp, "key"), "12");
}

TEST(ServerConfig, OneChangedByHandIsKeptUnlessTheUserAgrees) {
    // Two kinds of config changed by hand: a marked file with its SMTP host edited, which breaks
    // the mark, and one that was never marked.
    const std::string published = WithPublishMark(ReceiverConfigText(Form("a.qvf", "a@forms.example")));
    const std::string edited = [&] {
        std::string text = published;
        text.replace(text.find("'host' => ''"), 12, "'host' => 'smtp.forms.example'");
        return text;
    }();
    EXPECT_FALSE(HasPublishMark(edited));
    const std::string unmarked = ReceiverConfigText(Form("a.qvf", "a@forms.example"));
    for (const std::string& server : {edited, unmarked}) {
        ConfigPlan plan = PlanServerConfig(server, Form("b.qvf", "b@forms.example"));
        EXPECT_EQ(plan.existing, ConfigPlan::Existing::EditedByHand);
        EXPECT_TRUE(plan.mergeable);
        ConfigUpload upload = ConfigToUpload(plan);
        // By default config.php is not replaced; the merged text goes up as config.new.php without
        // a mark, so it is not taken for a published file.
        EXPECT_FALSE(upload.configPhp);
        ASSERT_TRUE(upload.configNewPhp);
        EXPECT_EQ(RuleSetLabels(*upload.configNewPhp), (Strings{"a.qvf", "b.qvf"}));
        EXPECT_FALSE(HasPublishMark(*upload.configNewPhp)) << "a proposal is not what serves";
        // With updateEdited set, the merged text replaces config.php, carries the mark, and keeps
        // the user's SMTP host.
        plan.updateEdited = true;
        upload = ConfigToUpload(plan);
        ASSERT_TRUE(upload.configPhp);
        EXPECT_FALSE(upload.configNewPhp);
        EXPECT_TRUE(HasPublishMark(*upload.configPhp));
        if (server == edited) {
            EXPECT_NE(upload.configPhp->find("smtp.forms.example"), std::string::npos);
        }
    }
}

// The plan cannot read rule sets out of this config: it is not mergeable, keeps no other form, and
// proposes a config.new.php with this form alone.
TEST(ServerConfig, OneOfAnotherShapeIsKeptAndThisFormsConfigurationProposedWithItsDataFolder) {
    const std::string server =
        "<?php\nreturn ['key' => 77, 'data_name' => 'mailquill-data-99999999999999999999999999999999'];\n"
        "// Written by Mailquill's publish; changed by hand, it is kept. sha256:0000\n";
    // Although the text ends in a mark line, the plan treats it as edited by hand.
    ConfigPlan plan = PlanServerConfig(server, Form("b.qvf", "b@forms.example"));
    EXPECT_EQ(plan.existing, ConfigPlan::Existing::EditedByHand);
    EXPECT_FALSE(plan.mergeable);
    EXPECT_TRUE(plan.kept.empty());
    const ConfigUpload upload = ConfigToUpload(plan);
    ASSERT_TRUE(upload.configNewPhp);
    EXPECT_EQ(RuleSetLabels(*upload.configNewPhp), Strings{"b.qvf"});
    // A data folder's name on one line of its own is what this program reads; this one it cannot, and makes its own.
    EXPECT_EQ(SharedValue(*upload.configNewPhp, "data_name"), "mailquill-data-00000000000000000000000000000001");
}

// WithPublishMark appends a mark line that is checked against every byte above it; marking a
// marked text again changes nothing.
TEST(ServerConfig, TheMarkCoversEveryByteAboveIt) {
    const std::string text = "<?php\nreturn [];\n";
    const std::string marked = WithPublishMark(text);
    EXPECT_TRUE(HasPublishMark(marked));
    EXPECT_EQ(WithPublishMark(marked), marked);
    EXPECT_EQ(WithPublishMark("<?php\nreturn [];"), marked) << "a missing last line feed is added";
    // The three positions are the opening "<", a letter of "return" and the final line feed before
    // the mark, and changing any one of them breaks the mark.
    for (size_t at : {size_t{0}, size_t{7}, text.size() - 1}) {
        std::string changed = marked;
        // Swapping between x and y makes sure the byte really changes, even when it already was an
        // x.
        changed[at] = changed[at] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(HasPublishMark(changed)) << at;
    }
    // Cutting the last two bytes off the mark line also breaks the mark.
    EXPECT_FALSE(HasPublishMark(marked.substr(0, marked.size() - 2)));
    EXPECT_FALSE(HasPublishMark(text));
    EXPECT_FALSE(HasPublishMark(""));
}

}  // namespace server_config_test
