// SPDX-License-Identifier: GPL-3.0-or-later
// One publish against a server kept in memory: what goes up, in which order,
// what a second publish leaves alone, and how a publish that stops part-way
// leaves the site and is completed by the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "persistence/file_io.h"
#include "publish/manifest.h"
#include "publish/publish_errors.h"
#include "publish/publisher.h"
#include "memory_server.h"
#include "test_paths.h"
#include "test_support.h"

namespace publisher_test {

using namespace mq;

namespace {

using mqtest::MemoryServer;

// Answers every question as the test says and counts them.
class Answers : public PublishObserver {
public:
    bool accept = false;
    bool updateEdited = false;
    std::function<bool()> cancel;
    std::vector<std::string> servers;
    int configQuestions = 0;
    std::vector<PublishProgress> progress;

    bool AcceptServer(const ServerIdentityError& error) override {
        servers.push_back(error.Presented().fingerprint);
        return accept;
    }
    void DecideConfig(ConfigPlan& plan) override {
        ++configQuestions;
        plan.updateEdited = updateEdited;
    }
    bool Cancelled() override { return cancel && cancel(); }
    void Progress(const PublishProgress& p) override { progress.push_back(p); }
};

// A form mailer of three files and the real page libraries.
class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"formmail.php", "lib/Config.php", "data/.htaccess"}) {
            std::filesystem::create_directories(std::filesystem::path(receiver_.Path(file)).parent_path());
            WriteFileAtomically(receiver_.Path(file), std::string("<?php // ") + file + "\n");
        }
        input_.target.host = "h";
        input_.target.pageFolder = "www/";
        input_.target.pageUrl = "https://forms.example/form.html";
        input_.librariesSource = MQ_BIN_DIR "/libraries/";
        input_.receiverSource = receiver_.Folder();
        input_.config.label = "form.qvf";
        input_.config.recipients = {"a@forms.example"};
        input_.config.address = "https://forms.example/formmailer/formmail.php";
        input_.config.dataName = "mailquill-data-0123456789abcdef0123456789abcdef";
        server_.folders.insert("/home/web/www/");
        Page("version 1");
    }

    void Page(const std::string& text, bool withLibrary = true) {
        input_.pageFile = "<html>" + text +
                          (withLibrary ? "<link rel=\"stylesheet\" href=\"form_files/jquery/jquery.min.js\">" : "") +
                          "</html>\n";
    }

    PublishResult Run() { return Publish(input_, server_, nullptr, answers_); }

    std::string Record() const { return server_.files.at("/home/web/www/.form.html.mailquill"); }

    mqtest::TempDir receiver_;
    PublishInput input_;
    MemoryServer server_;
    Answers answers_;
};

const std::string kPage = "/home/web/www/form.html";
const std::string kMailer = "/home/web/www/formmailer/";

}  // namespace

TEST_F(PublisherTest, EverythingGoesUpUnderTemporaryNamesFirstAndThePageIsReplacedLast) {
    const PublishResult result = Run();
    EXPECT_EQ(result.pageFolder, "/home/web/www/");
    EXPECT_EQ(result.formMailerFolder, kMailer);
    EXPECT_EQ(server_.files.at(kPage), input_.pageFile);
    EXPECT_EQ(server_.files.at(kMailer + "formmail.php"), "<?php // formmail.php\n");
    EXPECT_EQ(server_.files.at("/home/web/www/form_files/jquery/jquery.min.js"),
              ReadWholeFile(MQ_BIN_DIR "/libraries/jquery/jquery.min.js"));
    EXPECT_TRUE(server_.Temporaries().empty());
    EXPECT_EQ(result.uploaded.size(), 7u);  // page, two jquery files, three of the form mailer, config.php
    EXPECT_EQ(result.dataName, input_.config.dataName);

    // Every upload before the first replacement, each to its temporary name; the record
    // says unfinished before anything else goes up, and complete at the end.
    const std::string record = "/home/web/www/.form.html.mailquill";
    const auto first = std::find_if(server_.log.begin(), server_.log.end(), [&](const std::string& e) {
        return e.rfind("replace ", 0) == 0 && e.compare(e.size() - record.size(), record.size(), record) != 0;
    });
    for (auto it = server_.log.begin(); it != first; ++it)
        if (it->rfind("up ", 0) == 0) {
            EXPECT_TRUE(IsTemporaryName(it->substr(3))) << *it;
        }
    std::vector<std::string> order;
    for (const std::string& entry : server_.Logged("replace ")) order.push_back(entry.substr(entry.find(' ') + 1));
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order.front(), "/home/web/www/.form.html.mailquill");
    EXPECT_EQ(order[1], "/home/web/www/form_files/jquery/jquery.min.js");
    EXPECT_EQ(order[2], "/home/web/www/form_files/jquery/LICENSE");
    EXPECT_EQ(order[3], kMailer + "data/.htaccess");
    EXPECT_EQ(order[4], kMailer + "lib/Config.php");
    EXPECT_EQ(order[5], kMailer + "config.php");
    EXPECT_EQ(order[6], kMailer + "formmail.php");
    EXPECT_EQ(order[7], kPage);
    EXPECT_EQ(order.back(), "/home/web/www/.form.html.mailquill");
    EXPECT_EQ(Record().rfind("mailquill-publish 1\nstate complete\n", 0), 0u);
    EXPECT_NE(Record().find(" page:form.html\n"), std::string::npos);
    EXPECT_EQ(Record().find("config.php"), std::string::npos) << "config.php is compared with itself";
    // The folders were made from the top.
    EXPECT_EQ(server_.Logged("mkdir "), (std::vector<std::string>{"/home/web/www/form_files/", "/home/web/www/form_files/jquery/",
                                                                 kMailer, kMailer + "data/", kMailer + "lib/"}));
    EXPECT_EQ(answers_.progress.back().step, PublishProgress::Step::Done);
    EXPECT_EQ(answers_.progress.back().files, 7u);
    EXPECT_EQ(answers_.progress.back().bytes, answers_.progress.back().bytesTotal);
}

TEST_F(PublisherTest, AFolderFromTheServersRootIsTakenAsItIsAndOneFromTheLoginBelowIt) {
    server_.folders.insert("/srv/");
    input_.target.pageFolder = "/srv/site/";
    input_.target.formMailerFolder = "mailer/";
    input_.target.formMailerUrl = "https://forms.example/mailer/formmail.php";
    const PublishResult result = Run();
    EXPECT_EQ(result.pageFolder, "/srv/site/");
    EXPECT_EQ(result.formMailerFolder, "/home/web/mailer/");
    EXPECT_EQ(server_.files.at("/srv/site/form.html"), input_.pageFile);
    EXPECT_TRUE(server_.files.count("/home/web/mailer/formmail.php"));
}

TEST_F(PublisherTest, ASecondPublishWithNothingChangedUploadsNothingAndOneChangeOnlyThePage) {
    Run();
    server_.log.clear();
    PublishResult again = Run();
    EXPECT_TRUE(again.uploaded.empty());
    EXPECT_EQ(again.unchanged, 6u);  // config.php, unchanged, is not among the files
    EXPECT_TRUE(server_.Logged("up ").empty());
    EXPECT_TRUE(server_.Logged("replace ").empty());

    Page("version 2");
    server_.log.clear();
    again = Run();
    EXPECT_EQ(again.uploaded, std::vector<std::string>{kPage});
    EXPECT_EQ(server_.files.at(kPage), input_.pageFile);

    // A file removed on the server, or changed in size there, goes up again although the record knows it.
    server_.files.erase(kMailer + "lib/Config.php");
    server_.files[kMailer + "formmail.php"] += "x";
    again = Run();
    std::sort(again.uploaded.begin(), again.uploaded.end());
    EXPECT_EQ(again.uploaded, (std::vector<std::string>{kMailer + "formmail.php", kMailer + "lib/Config.php"}));
}

TEST_F(PublisherTest, AFailureAtAFixedPointLeavesTheOldPageAndTheNextPublishCompletesIt) {
    Run();
    const std::string oldPage = server_.files.at(kPage);
    const std::string oldConfig = server_.files.at(kMailer + "config.php");
    Page("version 2");
    input_.config.recipients.push_back("b@forms.example");  // config.php changes too
    server_.readOnly.insert(kMailer);
    EXPECT_THROW(Run(), PublishError);
    EXPECT_EQ(server_.files.at(kPage), oldPage);
    EXPECT_EQ(server_.files.at(kMailer + "config.php"), oldConfig);
    EXPECT_EQ(Record().rfind("mailquill-publish 1\nstate unfinished\n", 0), 0u);
    EXPECT_EQ(Record().find(" page:form.html\n"), std::string::npos) << "the record forgets what was about to change";
    EXPECT_NE(Record().find("pending page:.form.mailquill-new.html\n"), std::string::npos);

    server_.readOnly.clear();
    const PublishResult completed = Run();
    EXPECT_TRUE(completed.completedUnfinished);
    EXPECT_EQ(server_.files.at(kPage), input_.pageFile);
    EXPECT_NE(server_.files.at(kMailer + "config.php").find("b@forms.example"), std::string::npos);
    EXPECT_TRUE(server_.Temporaries().empty());
    EXPECT_EQ(Record().rfind("mailquill-publish 1\nstate complete\n", 0), 0u);
}

TEST_F(PublisherTest, TemporaryFilesAnUnfinishedPublishLeftAreRemovedOnceNotNeeded) {
    Run();
    // An earlier publish stopped after writing a library this one no longer links.
    Manifest record;
    ASSERT_TRUE(ParseManifest(Record(), record));
    record.unfinished = true;
    record.pending = {"page:form_files/jquery/.old.mailquill-new.js"};
    server_.files["/home/web/www/.form.html.mailquill"] = ManifestText(record);
    server_.files["/home/web/www/form_files/jquery/.old.mailquill-new.js"] = "stale";
    const PublishResult result = Run();
    EXPECT_TRUE(result.completedUnfinished);
    EXPECT_TRUE(server_.Temporaries().empty());
    EXPECT_EQ(Record().find("pending"), std::string::npos);
}

TEST_F(PublisherTest, WhatAnEarlierPublishPutUpAndThisOneNoLongerHasGoesOnceThePageIsReplaced) {
    // A config.php changed by hand: kept, config.new.php beside it.
    Run();
    server_.files[kMailer + "config.php"] += "// mine\n";
    input_.config.recipients.push_back("b@forms.example");
    Run();
    ASSERT_TRUE(server_.files.count(kMailer + "config.new.php"));
    // Then the page no longer links jQuery, and config.php takes this form after all.
    Page("version 2", false);
    answers_.updateEdited = true;
    server_.log.clear();
    const PublishResult result = Run();
    EXPECT_FALSE(server_.files.count(kMailer + "config.new.php"));
    EXPECT_FALSE(server_.files.count("/home/web/www/form_files/jquery/jquery.min.js"));
    EXPECT_FALSE(server_.files.count("/home/web/www/form_files/jquery/LICENSE"));
    EXPECT_EQ(result.removed.size(), 3u);
    // Only after the page that linked them was replaced.
    const auto at = [this](const std::string& entry) {
        return std::find(server_.log.begin(), server_.log.end(), entry) - server_.log.begin();
    };
    EXPECT_LT(at("replace " + TemporaryName(kPage) + " " + kPage), at("rm /home/web/www/form_files/jquery/jquery.min.js"));
    EXPECT_TRUE(server_.files.count(kMailer + "formmail.php"));
}

TEST_F(PublisherTest, CancellingBetweenFilesLeavesTheOldSiteServing) {
    Run();
    const std::string oldPage = server_.files.at(kPage);
    Page("version 2", false);
    // Stopped once the new page is up under its temporary name, before it replaces the old one.
    answers_.cancel = [this] {
        const auto ups = server_.Logged("up ");
        return std::find(ups.begin(), ups.end(), TemporaryName(kPage)) != ups.end();
    };
    EXPECT_THROW(Run(), PublishCancelled);
    EXPECT_EQ(server_.files.at(kPage), oldPage);
    answers_.cancel = nullptr;
    Run();
    EXPECT_EQ(server_.files.at(kPage), input_.pageFile);
}

TEST_F(PublisherTest, ConfigPhpIsAskedAboutOnlyWhenThereIsOneAndIsNeverTakenForMissingWhenListed) {
    Run();
    EXPECT_EQ(answers_.configQuestions, 0);
    Run();
    EXPECT_EQ(answers_.configQuestions, 1);

    // Changed by hand: kept, the proposal beside it.
    server_.files[kMailer + "config.php"] += "// mine\n";
    input_.config.recipients.push_back("b@forms.example");
    PublishResult kept = Run();
    EXPECT_TRUE(kept.configKept);
    EXPECT_NE(server_.files.at(kMailer + "config.php").find("// mine"), std::string::npos);
    EXPECT_EQ(server_.files.at(kMailer + "config.php").find("b@forms.example"), std::string::npos);
    EXPECT_NE(server_.files.at(kMailer + "config.new.php").find("b@forms.example"), std::string::npos);
    answers_.updateEdited = true;
    kept = Run();
    EXPECT_FALSE(kept.configKept);
    EXPECT_NE(server_.files.at(kMailer + "config.php").find("b@forms.example"), std::string::npos);
    EXPECT_NE(server_.files.at(kMailer + "config.php").find("// mine"), std::string::npos);

    server_.unreadable = kMailer + "config.php";
    try {
        Run();
        FAIL() << "an unreadable config.php must stop the publish";
    } catch (const PublishError& e) {
        EXPECT_EQ(e.Key(), "txtPublishConfigUnreadable");
    }
}

TEST_F(PublisherTest, AServerIdentityIsAcceptedThroughTheObserverOrTheErrorStands) {
    mqtest::TempDir data;
    const KnownServers known(data.Folder());
    const ServerIdentity presented{ServerIdentity::Kind::Certificate, "h", 21, "certificate", {}, "AA:BB", {}, {}, {}};
    server_.onLogin = [&] {
        if (known.CheckCertificate("h", 21, "AA:BB") != KnownServers::Match::Known)
            throw ServerIdentityError("new", "txtPublishUntrustedCertificate", presented, {});
    };
    EXPECT_THROW(Publish(input_, server_, &known, answers_), ServerIdentityError);
    EXPECT_EQ(answers_.servers, std::vector<std::string>{"AA:BB"});
    EXPECT_TRUE(server_.files.empty());
    EXPECT_THROW(Publish(input_, server_, nullptr, answers_), ServerIdentityError) << "nowhere to keep it: refused";
    answers_.accept = true;
    Publish(input_, server_, &known, answers_);
    EXPECT_EQ(known.CheckCertificate("h", 21, "AA:BB"), KnownServers::Match::Known);
    EXPECT_EQ(server_.files.at(kPage), input_.pageFile);
}

TEST_F(PublisherTest, WhatCannotBePublishedStopsBeforeTheServerIsAsked) {
    input_.target.pageUrl = "ftp://forms.example/form.html";
    EXPECT_THROW(Run(), PublishError);
    EXPECT_EQ(server_.loginCalls, 0);
    // The page named like a file of the form mailer in the same folder.
    input_.target.pageUrl = "https://forms.example/formmail.php";
    input_.target.formMailerFolder = "www/";
    input_.target.formMailerUrl = "https://forms.example/formmail.php";
    try {
        Run();
        FAIL();
    } catch (const PublishError& e) {
        EXPECT_EQ(e.Key(), "txtPublishSamePath");
    }
    EXPECT_TRUE(server_.Logged("up ").empty());
}

}  // namespace publisher_test
