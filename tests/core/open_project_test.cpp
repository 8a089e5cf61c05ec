// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a project as the designer does, which the command line shares: what
// the file leaves open is answered from the program's settings and stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/document.h"
#include "model/errors.h"
#include "model/reporter.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "settings/open_project.h"
#include "settings/program_settings.h"
#include "test_paths.h"
#include "test_support.h"

namespace open_project_test {

namespace {

const std::string kStoredLinks =
    "<?xml version=\"1.0\"?><xml><formmailers><formmail>https://first.example/fm.php</formmail>"
    "<formmail>https://second.example/fm.php</formmail></formmailers></xml>";
const std::string kGerman = "Der Sicherheitscode ist falsch.";
const std::string kEnglish = "The security code is wrong.";

// The command line's language table beside the program, a data folder of the
// test's own, and the settings over both installed as the program's.
class OpenProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        mq::ProgramSettings::SetInstance(std::make_unique<mq::ProgramSettings>(
            mq::AppFolders(MQ_FIXTURE_DIR "/cli/app/", tmp_.Path("data/")), reporter_));
    }
    void TearDown() override { mq::ProgramSettings::SetInstance(nullptr); }

    void StoreLinks(const std::string& xml) { mq::WriteFileAtomically(tmp_.Path("data/formmailers.xml"), xml); }

    // A project whose captcha message and form-mailer address are as given.
    std::string Project(const std::string& captchaMessage, const std::string& formMailer) {
        mq::Document doc;
        doc.extra.errorMessages.captchaErrorMessage = captchaMessage;
        doc.formMailer = formMailer;
        mqtest::AddField<mq::SingleLineField>(doc, "name");
        const std::string path = tmp_.Path("project.qvf");
        mq::ProjectFile::Write(doc, path);
        return path;
    }

    mqtest::TempDir tmp_;
    mq::RecordingReporter reporter_;
};

}  // namespace

TEST_F(OpenProjectTest, WhatTheFileLeavesOpenIsAnsweredByTheProgram) {
    const struct {
        const char* name;
        const char* language;
        std::optional<std::string> storedLinks;  // nothing: no list in the data folder
        std::function<std::string()> designersList;
        std::string captchaMessage;
        std::string formMailer;
        size_t messages;
    } cases[] = {
        {"German", "Deutsch", kStoredLinks, {}, kGerman, "https://first.example/fm.php", 0},
        {"English", "English", kStoredLinks, {}, kEnglish, "https://first.example/fm.php", 0},
        {"no stored link", "Deutsch", "<xml><formmailers/></xml>", {}, kGerman, "", 0},
        {"stored list unreadable", "Deutsch", "<xml><formmailers>", {}, kGerman, "", 1},
        {"stored list missing", "Deutsch", std::nullopt, {}, kGerman, "", 1},
        // The designer's list answers; the stored one is not even read.
        {"designer's list", "English", "<xml><formmailers>", [] { return std::string("https://list.example/"); },
         kEnglish, "https://list.example/", 0},
        {"designer's empty list", "Deutsch", kStoredLinks, [] { return std::string(); }, kGerman, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter_.messages.clear();
        mq::ProgramSetting().SetLanguage(c.language);
        if (c.storedLinks) StoreLinks(*c.storedLinks);
        else std::remove(tmp_.Path("data/formmailers.xml").c_str());

        mq::Document doc;
        mq::OpenProject(doc, Project("", ""), c.designersList);
        EXPECT_EQ(doc.extra.errorMessages.captchaErrorMessage, c.captchaMessage);
        EXPECT_EQ(doc.formMailer, c.formMailer);
        EXPECT_EQ(doc.fields.Count(), 1);  // the rest of the file loaded all the same
        ASSERT_EQ(reporter_.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_NE(reporter_.messages[0].find("formmailers.xml"), std::string::npos);
        }
    }
}

TEST_F(OpenProjectTest, TheFilesOwnValuesAreKeptAndNothingIsAsked) {
    StoreLinks("<xml><formmailers>");  // would be told, were it read
    bool askedTheList = false;
    mq::Document doc;
    mq::OpenProject(doc, Project("Falscher Code!", "https://own.example/fm.php"), [&] {
        askedTheList = true;
        return std::string("https://list.example/");
    });
    EXPECT_EQ(doc.extra.errorMessages.captchaErrorMessage, "Falscher Code!");
    EXPECT_EQ(doc.formMailer, "https://own.example/fm.php");
    EXPECT_FALSE(askedTheList);
    EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(OpenProjectTest, TheFileIsAppliedToTheDocumentGiven) {
    // What the file cannot say stays as the document held it: a mail format the
    // program does not know, and an empty own template.
    mq::Document doc;
    doc.mailFormat = 2;
    doc.extra.standardTemplate = "<html>own</html>";
    mqtest::AddField<mq::TextBlockField>(doc, "replaced");
    const std::string path = tmp_.Path("odd.qvf");
    std::string text = mq::ReadWholeFile(Project("", ""));
    const std::string plain = "<cboMailFormat>html</cboMailFormat>";
    ASSERT_NE(text.find(plain), std::string::npos);
    text.replace(text.find(plain), plain.size(), "<cboMailFormat>pdf</cboMailFormat>");
    mq::WriteFileAtomically(path, text);

    mq::OpenProject(doc, path);
    EXPECT_EQ(doc.mailFormat, 2);
    EXPECT_EQ(doc.extra.standardTemplate, "<html>own</html>");
    ASSERT_EQ(doc.fields.Count(), 1);
    EXPECT_EQ(doc.fields[0].name, "name");
}

TEST_F(OpenProjectTest, AFileThatIsNoProjectRaisesAndChangesNothing) {
    const std::string path = tmp_.Path("other.qvf");
    mq::WriteFileAtomically(path, "<xml><FileInfo><Prog>Other</Prog></FileInfo><FileContent/></xml>");
    mq::Document doc;
    doc.formTitle = "mine";
    try {
        mq::OpenProject(doc, path);
        FAIL() << "no error";
    } catch (const mq::Exception& e) {
        EXPECT_STREQ(e.what(), "Wrong File");
    }
    EXPECT_EQ(doc.formTitle, "mine");
    EXPECT_THROW(mq::OpenProject(doc, tmp_.Path("missing.qvf")), mq::FileAccessError);
    EXPECT_TRUE(reporter_.messages.empty());
}

}  // namespace open_project_test
