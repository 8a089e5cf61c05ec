// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/errors.h"
#include "settings/form_mailers.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace form_mailers_test {

namespace fs = std::filesystem;
using mq::FormMailerLinkStore;
using mq::AppFolders;
using Links = std::vector<std::string>;

using mqtest::TempDir;

namespace {

// A data folder that exists, and a platform pointing at it.
struct DataFolder {
    // Each DataFolder has a fresh temporary folder of its own, so no case sees a list saved by
    // another; formmailers.xml goes into the second folder given to AppFolders, and the first is
    // only a path beside it.
    TempDir dir;
    AppFolders platform{dir.path + "app", dir.path};
    // Joined by plain concatenation, so this matches the store's path only because dir.path ends
    // with a separator.
    std::string File() const { return dir.path + "formmailers.xml"; }
    // copy_file throws when the target already exists, so a fixture must be copied in before
    // anything is saved in the same DataFolder.
    void Use(const char* fixture) const { fs::copy_file(std::string(MQ_FIXTURE_DIR "/settings/") + fixture, File()); }
};

}  // namespace

TEST(FormMailers, FileLiesInTheDataFolder) {
    // The data folder has no trailing separator here, and GetFileName adds one:
    // "/home/u/.config/mailquill" gives "/home/u/.config/mailquill/formmailers.xml".
    const AppFolders p("/app", "/home/u/.config/mailquill");
    EXPECT_EQ(FormMailerLinkStore::GetFileName(p), "/home/u/.config/mailquill/formmailers.xml");
}

TEST(FormMailers, RoundTripKeepsEveryLinkAsEntered) {
    // The cases cover what an XML round trip could change: characters that need escaping,
    // duplicates, empty entries and text made only of blanks. Each list must come back in the same
    // order and byte for byte.
    const struct { const char* name; Links links; } cases[] = {
        {"no links", {}},
        {"one link", {"https://www.example.com/formmail.php"}},
        {"markup characters", {"https://www.example.com/f.php?a=1&b=<2>&c=\"3\"'", "&amp;"}},
        {"equal links", {"http://", "http://", "http://"}},
        {"empty link in the middle", {"https://a.example/", "", "https://b.example/"}},
        {"only an empty link", {""}},
        {"blanks around the text and UTF-8", {" https://www.example.com/f\xC3\xBC" "r.php?x=\xE2\x82\xAC\t "}},
        {"links of blanks only", {" ", "   ", "\t"}},
        {"a link of blanks beside a real one", {"https://a.example/", "  "}},
    };
    for (const auto& c : cases) {
        // A new folder per case, so each load reads only the file that this case saved.
        DataFolder d;
        FormMailerLinkStore::SaveFormMailers(d.platform, c.links);
        EXPECT_EQ(FormMailerLinkStore::LoadFormMailers(d.platform), c.links) << c.name;
    }
}

TEST(FormMailers, WrittenFileHasTheProgramsLayout) {
    DataFolder d;
    FormMailerLinkStore::SaveFormMailers(d.platform, {"https://a.example/?x=1&y=<2>", ""});
    // Exact bytes: a two-space indent per level, "&", "<" and ">" written as entities, and an
    // empty link written as a self-closing element rather than being dropped.
    EXPECT_EQ(mq::ReadWholeFile(d.File()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xml>\n"
              "  <formmailers>\n"
              "    <formmail>https://a.example/?x=1&amp;y=&lt;2&gt;</formmail>\n"
              "    <formmail/>\n"
              "  </formmailers>\n"
              "</xml>\n");

    // An empty list still writes the list element, so loading it gives no links and no error.
    FormMailerLinkStore::SaveFormMailers(d.platform, {});
    EXPECT_NE(mq::ReadWholeFile(d.File()).find("<formmailers/>"), std::string::npos);
    EXPECT_TRUE(FormMailerLinkStore::LoadFormMailers(d.platform).empty());
}

TEST(FormMailers, ReadsEveryChildOfTheFirstListOnly) {
    DataFolder d;
    d.Use("formmailers_mixed.xml");
    // The expected links keep an empty entry and the blanks around the last one. Going by the
    // test's name, a later list in the fixture adds nothing.
    EXPECT_EQ(FormMailerLinkStore::LoadFormMailers(d.platform),
              (Links{"https://www.example.com/formmail.php?a=1&b=2", "", "https://www.example.com/other-name.php",
                     "https://www.example.com/<cdata>.php", "  https://www.example.com/spaces.php "}));
}

// Found by fuzzing: a link made only of blanks and line breaks came back
// empty, since XML parsers drop text that is only whitespace. Line breaks are
// written as one LF, so a CR comes back as LF; the indentation between the
// elements is still no link text.
TEST(FormMailers, ALinkOfBlanksAndLineBreaksLoadsAsSaved) {
    // loaded is what the hand-written file gives, and reloaded is what comes back after one save.
    // For example, "&#13;\n \n" loads as "\r\n \n" and reloads as "\n \n", because the CR is
    // written as a line break.
    const struct { const char* name; const char* file; Links loaded; Links reloaded; } cases[] = {
        {"one blank", "<xml><formmailers><formmail>&#32;</formmail></formmailers></xml>", {" "}, {" "}},
        {"line breaks and blanks", "<xml><formmailers><formmail>&#13;\n \n</formmail></formmailers></xml>",
         {"\r\n \n"}, {"\n \n"}},
        {"blanks around text", "<xml><formmailers><formmail> \n x \n </formmail></formmailers></xml>",
         {" \n x \n "}, {" \n x \n "}},
        {"indented list", "<xml>\n  <formmailers>\n    <formmail>  </formmail>\n  </formmailers>\n</xml>\n",
         {"  "}, {"  "}},
    };
    for (const auto& c : cases) {
        DataFolder d;
        std::ofstream(d.File(), std::ios::binary) << c.file;
        const Links loaded = FormMailerLinkStore::LoadFormMailers(d.platform);
        EXPECT_EQ(loaded, c.loaded) << c.name;
        FormMailerLinkStore::SaveFormMailers(d.platform, loaded);
        const std::string saved = mq::ReadWholeFile(d.File());
        const Links reloaded = FormMailerLinkStore::LoadFormMailers(d.platform);
        EXPECT_EQ(reloaded, c.reloaded) << c.name;
        // A second save of the reloaded list must write the same bytes as the first, so the text
        // stops changing after one round.
        FormMailerLinkStore::SaveFormMailers(d.platform, reloaded);
        EXPECT_EQ(mq::ReadWholeFile(d.File()), saved) << c.name;
    }
}

TEST(FormMailers, RootWithoutListGivesNoLinks) {
    DataFolder d;
    d.Use("formmailers_no_list.xml");
    // A root without a list element reads as no links, not as an error.
    EXPECT_TRUE(FormMailerLinkStore::LoadFormMailers(d.platform).empty());
}

TEST(FormMailers, BrokenOrMissingFileRaises) {
    DataFolder d;
    // A missing file raises FileAccessError. The broken fixture raises XmlReadError instead, and
    // its message must contain the file's path.
    EXPECT_THROW(FormMailerLinkStore::LoadFormMailers(d.platform), mq::FileAccessError);
    d.Use("formmailers_broken.xml");
    try {
        FormMailerLinkStore::LoadFormMailers(d.platform);
        ADD_FAILURE() << "no error for a broken file";
    } catch (const mq::XmlReadError& e) {
        EXPECT_NE(std::string(e.what()).find(d.File()), std::string::npos) << e.what();
    }
}

TEST(FormMailers, SaveIntoAFileInsteadOfAFolderFails) {
    TempDir dir;
    // The data folder is a regular file, so formmailers.xml cannot be created below it. The save
    // must throw and leave that file's bytes as they were.
    const std::string notAFolder = dir.path + "data";
    std::ofstream(notAFolder, std::ios::binary) << "keep me";
    const AppFolders p(dir.path + "app", notAFolder);
    EXPECT_THROW(FormMailerLinkStore::SaveFormMailers(p, {"https://a.example/"}), mq::FileAccessError);
    EXPECT_EQ(mq::ReadWholeFile(notAFolder), "keep me");
}

TEST(FormMailers, FailedSaveKeepsTheOldList) {
    DataFolder d;
    const Links old = {"https://a.example/formmail.php", "https://b.example/formmail.php"};
    FormMailerLinkStore::SaveFormMailers(d.platform, old);
    const std::string before = mq::ReadWholeFile(d.File());

    // Every write beyond 64 bytes fails, as on a full disk (root ignores permissions);
    // on Windows the file is held open by another program (mqtest::FailingSave).
    {
        // The failing save only lasts for this block, so the reads below go through normally.
        mqtest::FailingSave failing(d.File(), 64);
        const Links longer(5, "https://c.example/a-rather-long-form-mailer-address.php");
        EXPECT_THROW(FormMailerLinkStore::SaveFormMailers(d.platform, longer), mq::FileAccessError);
    }

    // The old bytes must remain, and they must still load as the old list.
    EXPECT_EQ(mq::ReadWholeFile(d.File()), before);
    EXPECT_EQ(FormMailerLinkStore::LoadFormMailers(d.platform), old);
    // Exactly one entry, the list file itself, means that no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.dir.path), fs::directory_iterator()), 1);  // no temporary left
}

TEST(FormMailers, SeedListOffersExampleAddresses) {
    const Links seed = FormMailerLinkStore::LoadFormMailers(AppFolders("/unused", MQ_RESOURCE_DIR));
    ASSERT_GE(seed.size(), 3u);
    ASSERT_LE(seed.size(), 4u);
    for (const std::string& link : seed) {
        EXPECT_TRUE(link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0) << link;
        EXPECT_EQ(link.find_first_of(" \t\r\n"), std::string::npos) << link;
    }
}

// Found by fuzzing, the same fault as in project files: a link whose text is
// split by a comment or a CDATA section is read only up to the split.
// Disabled until the reader takes every part of the text.
TEST(FormMailers, ACommentOrCdataInsideALinkLosesNothing) {
    DataFolder d;
    d.Use("formmailers_split_link.xml");
    EXPECT_EQ(FormMailerLinkStore::LoadFormMailers(d.platform),
              (Links{"https://www.example.com/cgi-bin/formmail.php", "https://www.example.org/formmail.php"}));
}

}  // namespace form_mailers_test
