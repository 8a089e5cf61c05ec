// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "model/errors.h"
#include "model/reporter.h"
#include "settings/program_settings.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace program_settings_test {

namespace fs = std::filesystem;
using mq::RecordingReporter;
using mq::ConfigFile;
using mq::ProgramSettings;
using mq::AppFolders;

using mqtest::TempDir;

namespace {

// The literal is split after the escape because a hex escape goes on through every following hex
// digit, and "a" is one; written as one piece, the next letter would become part of the escape.
const std::string kFrancais = "Fran\xC3\xA7" "ais";
// The exact text the reporter records each time a plain read finds no settings file; the tests
// that expect it count one per read.
const std::string kMissing = "Setting-file doesnt exist!";

// Missing parent folders are made first, so a test can seed a data folder that ProgramSettings has
// not created yet. Binary mode keeps CR LF and every other byte as given, which the byte-for-byte
// comparisons rely on. The stream is a temporary, so the file is closed before the next statement
// runs.
void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An application folder and a data folder below one fresh temporary folder;
// the data folder itself does not exist yet, as on a fresh user account.
struct Folders {
    // Declared first because app and data are built from root.path in their initialisers, and
    // members are set up in declaration order; root.path is used with a trailing separator.
    TempDir root;
    std::string app = root.path + "app/";
    std::string data = root.path + "data/";
    Folders() { fs::create_directories(app); }
    AppFolders Platform() const { return AppFolders(app, data); }
    // The path ProgramSettings is expected to choose inside the data folder;
    // FreshDataFolderGetsTheDefaultSettingsFile checks SettingsFilePath against it.
    std::string SettingsFile() const { return data + "ProgramSettings.ini"; }
};

// A settings object over a settings file that holds exactly `ini`.
struct WithSettingsFile : Folders {
    // Declared before settings so it outlives it: members are destroyed in reverse order, and the
    // settings object keeps a reference to this reporter.
    RecordingReporter reporter;
    // Held by pointer because the file has to exist before ProgramSettings is built, and a plain
    // member would be constructed before the body could write it.
    std::unique_ptr<ProgramSettings> settings;
    explicit WithSettingsFile(const std::string& ini) {
        // Written before construction, so the constructor finds a file and does not write the
        // default one over these bytes.
        WriteBytes(SettingsFile(), ini);
        settings = std::make_unique<ProgramSettings>(Platform(), reporter);
    }
};

}  // namespace

// SimpleIni ends the lines it writes as its system does: CR LF on Windows.
std::string Ini(std::string text) {
    if (!mqtest::kWindows) return text;
    std::string crlf;
    // Each LF becomes CR LF and every other character is copied, so "a\nb\n" becomes "a\r\nb\r\n".
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

TEST(ProgramSettings, FreshDataFolderGetsTheDefaultSettingsFile) {
    Folders f;
    RecordingReporter reporter;
    // The data folder does not exist yet, so constructing must create both the folder and the
    // default file.
    ProgramSettings s(f.Platform(), reporter);

    EXPECT_EQ(s.SettingsFilePath(), f.SettingsFile());
    ASSERT_TRUE(fs::is_regular_file(f.SettingsFile()));
    const std::string written = mq::ReadWholeFile(f.SettingsFile());
    // Searched for rather than compared whole, so the file may hold further sections, but these
    // lines must be present, in this order.
    EXPECT_NE(written.find(Ini("[Language]\nlang=Deutsch\nfirst=1\n")), std::string::npos) << written;
    EXPECT_NE(written.find(Ini("[FormMailer]\nKey=77\n")), std::string::npos) << written;
    EXPECT_EQ(s.ReadSettingsIniFile("Language", "lang"), "Deutsch");
    EXPECT_TRUE(s.IsFirstStart());
    EXPECT_EQ(s.Read(mq::kFormMailerKey), mq::kDefaultFormMailerKey);
    // Pins the default itself, so a changed default fails here and not only in the read above.
    EXPECT_EQ(mq::kDefaultFormMailerKey, 77);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(s.Languages().empty());  // no lang.ini in the application folder
}

TEST(ProgramSettings, ExistingSettingsFileIsNotTouched) {
    const std::string ini = "[Language]\r\nlang=English\r\nfirst=0\r\n";
    WithSettingsFile w(ini);
    // The constructor must leave the CR LF bytes of an existing file exactly as they were.
    EXPECT_EQ(mq::ReadWholeFile(w.SettingsFile()), ini);
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "English");
    EXPECT_FALSE(w.settings->IsFirstStart());
    // Called again on a file that already exists, it must not rewrite it either.
    w.settings->CreateSettingFile();
    EXPECT_EQ(mq::ReadWholeFile(w.SettingsFile()), ini);
}

TEST(ProgramSettings, FirstStartFlag) {
    // Only "1" or a missing key mean a first start; any other stored text, "yes" and the empty
    // value included, reads as not first, and none of them is reported.
    const struct { const char* ini; bool first; } cases[] = {
        {"[Language]\nfirst=1\n", true},
        {"[Language]\nfirst=0\n", false},
        {"[Language]\nlang=Deutsch\n", true},  // missing
        {"[Language]\nfirst=yes\n", false},
        {"[Language]\nfirst=\n", false},
    };
    for (const auto& c : cases) {
        WithSettingsFile w(c.ini);
        EXPECT_EQ(w.settings->IsFirstStart(), c.first) << c.ini;
        EXPECT_TRUE(w.reporter.messages.empty());
    }
}

TEST(ProgramSettings, ReadAndWriteSingleValues) {
    WithSettingsFile w("[Language]\nlang=Italiano\n");
    // A missing key or section answers the literal "Error", unlike a missing settings file, which
    // answers "" and reports.
    EXPECT_EQ(w.settings->ReadSettingsIniFile("Language", "missing"), "Error");
    EXPECT_EQ(w.settings->ReadSettingsIniFile("NoSection", "lang"), "Error");

    // A value with spaces and an equals sign is written only to show that it leaves the other keys
    // intact.
    w.settings->WriteSetting("Other", "Value", "  x = y  ");
    // The typed row is stored under LastUsed/ShownNumber as the decimal text "12".
    w.settings->Write(mq::kRecentFilesShown, 12);
    EXPECT_EQ(w.settings->ReadSettingsIniFile("LastUsed", "ShownNumber"), "12");
    EXPECT_EQ(w.settings->ReadSettingsIniFile("Language", "lang"), "Italiano");  // other values kept
    EXPECT_NE(mq::ReadWholeFile(w.SettingsFile()).find(Ini("[LastUsed]\nShownNumber=12\n")), std::string::npos);
    EXPECT_TRUE(w.reporter.messages.empty());
}

// A text row reads its default while the key is missing, and what was stored once it is there.
TEST(ProgramSettings, TextRowsReadTheirDefaultUntilStored) {
    WithSettingsFile w("[Language]\n");
    // With the keys absent, each text row answers its default.
    EXPECT_EQ(w.settings->Read(mq::kFirstStart), "1");
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "Deutsch");  // the system's language
    w.settings->Write(mq::kFirstStart, "0");
    w.settings->Write(mq::kLanguage, "Italiano");
    EXPECT_EQ(w.settings->Read(mq::kFirstStart), "0");
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "Italiano");
    // The file is compared whole: both keys land in the one existing section, in the order they
    // were written.
    EXPECT_EQ(mq::ReadWholeFile(w.SettingsFile()), Ini("[Language]\nfirst=0\nlang=Italiano\n"));
    EXPECT_TRUE(w.reporter.messages.empty());
}

TEST(ProgramSettings, NothingIsCached) {
    WithSettingsFile w("[Language]\nlang=Deutsch\n");
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "Deutsch");
    // The file is changed behind the object's back; the next Read must see it, so every read goes
    // to the file.
    WriteBytes(w.SettingsFile(), "[Language]\nlang=English\n");
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "English");
}

TEST(ProgramSettings, LanguageChoice) {
    WithSettingsFile w("[Language]\nlang=English\nfirst=1\n");
    // An empty language name stores the default "Deutsch" instead of "".
    w.settings->SetLanguage("");
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "Deutsch");
    // Besides storing the language, this clears the first-start flag by writing first=0.
    w.settings->SetInitialLanguage(kFrancais);
    EXPECT_EQ(w.settings->Read(mq::kLanguage), kFrancais);
    EXPECT_EQ(w.settings->ReadSettingsIniFile("Language", "first"), "0");
    EXPECT_FALSE(w.settings->IsFirstStart());
    EXPECT_NE(mq::ReadWholeFile(w.SettingsFile()).find(Ini("lang=" + kFrancais + "\n")), std::string::npos);
}

TEST(ProgramSettings, LanguageShortAndHelpPage) {
    // Four names map to their own codes and any other name maps to "en"; the help page is the code
    // followed by "_formmailer.htm", for example "it_formmailer.htm".
    const struct { std::string lang; const char* code; } cases[] = {
        {"Deutsch", "de"}, {"English", "en"}, {kFrancais, "fr"}, {"Italiano", "it"},
        {"Nederlands", "en"},  // any further section of the table
        {"deutsch", "en"},     // language names are compared byte for byte
        {"Francais", "en"},
    };
    for (const auto& c : cases) {
        WithSettingsFile w("[Language]\nlang=" + c.lang + "\n");
        EXPECT_EQ(w.settings->LanguageShort(), c.code) << c.lang;
        EXPECT_EQ(w.settings->GetHelpFormmailHtmFile(), std::string(c.code) + "_formmailer.htm") << c.lang;
    }
    WithSettingsFile w("[Other]\n");
    // A missing key reads as the default "Deutsch", so the short code is "de".
    EXPECT_EQ(w.settings->Read(mq::kLanguage), "Deutsch");  // key missing
    EXPECT_EQ(w.settings->LanguageShort(), "de");
}

TEST(ProgramSettings, RecentFilesNewestFirstOnceAndAsManyAsShown) {
    WithSettingsFile w("[Language]\nlang=Deutsch\n");
    ProgramSettings& s = *w.settings;
    // With no ShownNumber stored, five files are shown.
    EXPECT_EQ(s.Read(mq::kRecentFilesShown), 5);
    EXPECT_TRUE(s.RecentFiles().empty());
    // Six files are added with room for five, so the oldest, "/a.qvf", falls off the end.
    for (const char* path : {"/a.qvf", "/b.qvf", "/c.qvf", "/d.qvf", "/e.qvf", "/f.qvf"}) s.AddRecentFile(path);
    EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/f.qvf", "/e.qvf", "/d.qvf", "/c.qvf", "/b.qvf"}));
    s.AddRecentFile("/c.qvf");  // opened again: to the top, listed once
    EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/c.qvf", "/f.qvf", "/e.qvf", "/d.qvf", "/b.qvf"}));
    s.RemoveRecentFile("/e.qvf");
    EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/c.qvf", "/f.qvf", "/d.qvf", "/b.qvf"}));
    // Lowering the count to 2 cuts the list read back to the two newest.
    s.Write(mq::kRecentFilesShown, 2);
    EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/c.qvf", "/f.qvf"}));
    s.AddRecentFile("/g.qvf");
    // Raising the count again brings nothing back: the next add stored only as many files as were
    // shown then.
    s.Write(mq::kRecentFilesShown, 5);
    EXPECT_EQ(s.RecentFiles(), (std::vector<std::string>{"/g.qvf", "/c.qvf"})) << "only the shown ones are kept";
    const std::string file = mq::ReadWholeFile(w.SettingsFile());
    // No key named File3 is left in the file, so the dropped entries are removed from it, not just
    // hidden.
    EXPECT_EQ(file.find("File3"), std::string::npos) << file;

    // Counts from 1 to 20 are taken as stored; 0, 21 and non-numbers read as the default 5.
    const struct { const char* ini; int shown; } counts[] = {
        {"[LastUsed]\nShownNumber=1\n", 1}, {"[LastUsed]\nShownNumber=20\n", 20},
        {"[LastUsed]\nShownNumber=0\n", 5}, {"[LastUsed]\nShownNumber=21\n", 5}, {"[LastUsed]\nShownNumber=x\n", 5},
    };
    for (const auto& c : counts)
        EXPECT_EQ(WithSettingsFile(c.ini).settings->Read(mq::kRecentFilesShown), c.shown) << c.ini;
}

TEST(ProgramSettings, MaxPageMB) {
    // Only whole numbers from 1 to 4096 in the Export section count; zero, values past the limit,
    // negatives, decimals, empty values and the key in another section all read as 64.
    const struct { const char* ini; int mb; } cases[] = {
        {"[Export]\nMaxPageMB=8\n", 8},
        {"[Export]\nMaxPageMB=1\n", 1},
        {"[Export]\nMaxPageMB=4096\n", 4096},
        {"[Export]\nMaxPageMB=0\n", 64},
        {"[Export]\nMaxPageMB=4097\n", 64},
        {"[Export]\nMaxPageMB=-5\n", 64},
        {"[Export]\nMaxPageMB=1.5\n", 64},
        {"[Export]\nMaxPageMB=\n", 64},
        {"[FormMailer]\nMaxPageMB=8\n", 64},  // another section
    };
    for (const auto& c : cases) {
        WithSettingsFile w(c.ini);
        EXPECT_EQ(w.settings->Read(mq::kMaxPageMB), c.mb) << c.ini;
        // Bad values fall back without a message.
        EXPECT_TRUE(w.reporter.messages.empty()) << c.ini;
    }
    EXPECT_EQ(mq::kDefaultMaxPageMB, 64);
}

TEST(ProgramSettings, FormMailerKey) {
    // Whole numbers from 0 to 255 count, and spaces around the key and the value are tolerated;
    // out-of-range, negative, decimal, hex, overflowing, empty and missing values read as the
    // default 77, without a message.
    const struct { const char* ini; int key; } cases[] = {
        {"[FormMailer]\nKey=77\n", 77},
        {"[FormMailer]\nKey=13\n", 13},
        {"[FormMailer]\nKey=0\n", 0},
        {"[FormMailer]\nKey=255\n", 255},
        {"[FormMailer]\nKey = 200 \n", 200},
        {"[FormMailer]\nKey=256\n", 77},
        {"[FormMailer]\nKey=-1\n", 77},
        {"[FormMailer]\nKey=12.5\n", 77},
        {"[FormMailer]\nKey=0x10\n", 77},
        {"[FormMailer]\nKey=abc\n", 77},
        {"[FormMailer]\nKey=\n", 77},
        {"[FormMailer]\nKey=99999999999999999999\n", 77},
        {"[FormMailer]\n", 77},
        {"[Language]\nlang=Deutsch\n", 77},
    };
    for (const auto& c : cases) {
        WithSettingsFile w(c.ini);
        EXPECT_EQ(w.settings->Read(mq::kFormMailerKey), c.key) << c.ini;
        EXPECT_TRUE(w.reporter.messages.empty()) << c.ini;
    }
}

TEST(ProgramSettings, LanguagesAreTheSectionsOfLangIniInFileOrder) {
    Folders f;
    // The list is read from lang.ini in the application folder, not from the data folder.
    fs::copy_file(MQ_FIXTURE_DIR "/settings/lang.ini", f.app + "lang.ini");
    RecordingReporter reporter;
    ProgramSettings s(f.Platform(), reporter);
    // Names come back in file order, and names that differ only in case are both listed.
    EXPECT_EQ(s.Languages(), (std::vector<std::string>{"Italiano", "Deutsch", kFrancais, "English", "deutsch"}));
}

TEST(ProgramSettings, WithoutSettingsFile) {
    // The data folder's parent is a file, so the folder and the file cannot be made.
    TempDir root;
    // A file stands where the data folder's parent should be, so neither the folder nor the
    // settings file can be made below it.
    WriteBytes(root.path + "missing", "a file");
    RecordingReporter reporter;
    ProgramSettings s(AppFolders(root.path + "app", root.path + "missing/data"), reporter);
    ASSERT_TRUE(fs::is_regular_file(root.path + "missing"));
    // Failing to create the file is not reported at construction.
    EXPECT_TRUE(reporter.messages.empty());

    // Quiet reads answer their defaults.
    EXPECT_EQ(s.Read(mq::kLanguage), "Deutsch");
    EXPECT_EQ(s.LanguageShort(), "de");
    EXPECT_EQ(s.Read(mq::kFormMailerKey), 77);
    EXPECT_TRUE(reporter.messages.empty());

    // Writes are skipped silently.
    s.SetLanguage("English");
    s.SetInitialLanguage("English");
    s.Write(mq::kRecentFilesShown, 3);
    s.WriteSetting("A", "b", "c");
    // None of the writes above touched the file standing in the parent's place.
    EXPECT_EQ(mq::ReadWholeFile(root.path + "missing"), "a file");
    EXPECT_TRUE(reporter.messages.empty());

    // Plain reads say so and answer "".
    EXPECT_EQ(s.ReadSettingsIniFile("Language", "lang"), "");
    // With no file, IsFirstStart answers false, whereas a missing key in an existing file answers
    // true; this read and the one above each report once.
    EXPECT_FALSE(s.IsFirstStart());
    EXPECT_EQ(reporter.messages, (std::vector<std::string>{kMissing, kMissing}));
}

TEST(ProgramSettings, DataFolderPathThatIsAFileLeavesItAlone) {
    TempDir root;
    WriteBytes(root.path + "data", "not a folder");
    RecordingReporter reporter;
    // The data folder path names a file, so the settings file path would lie below a file.
    ProgramSettings s(AppFolders(root.path + "app", root.path + "data"), reporter);
    // The file in the folder's place keeps its bytes; nothing tries to replace it.
    EXPECT_EQ(mq::ReadWholeFile(root.path + "data"), "not a folder");
    EXPECT_EQ(s.ReadSettingsIniFile("Language", "first"), "");
    EXPECT_EQ(reporter.messages, std::vector<std::string>{kMissing});
}

TEST(ProgramSettings, FailedWriteKeepsTheOldFile) {
    // Padding makes the rewritten file larger than the limit.
    const std::string ini = "[Language]\nlang=Deutsch\nfirst=1\n[Pad]\npad=" + std::string(200, 'p') + "\n";
    WithSettingsFile w(ini);
    {
        // The rewritten file is larger than the 64 bytes this guard allows, so the save fails.
        mqtest::FailingSave failing(w.SettingsFile(), 64);
        // Unlike a missing file, which skips writes silently, a failed save of an existing file
        // throws.
        EXPECT_THROW(w.settings->SetLanguage("English"), mq::FileAccessError);
    }
    EXPECT_EQ(mq::ReadWholeFile(w.SettingsFile()), ini);
    // Only the settings file itself remains in the data folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(w.data), fs::directory_iterator()), 1);  // no temporary left
}

TEST(ProgramSettings, InstanceIsInstalledOrCreatedOnce) {
    // The instance made on demand lies in the detected data folder, which only
    // XDG_CONFIG_HOME moves away from the real home folder. Windows' %APPDATA% is the
    // profile's own, which no variable moves; the test does not touch it there.
    if (!mqtest::kWindows) {
        TempDir cfg;
        // The old value is kept in an optional so that an unset variable is restored as unset, not
        // as empty.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        mqtest::SetEnvironment("XDG_CONFIG_HOME", cfg.path);  // never the real home folder

        // Clears any installed instance so that GetInstance has to create one.
        ProgramSettings::SetInstance(nullptr);
        ProgramSettings& created = ProgramSettings::GetInstance();
        // Every call returns the same object, as does the free function mq::ProgramSetting.
        EXPECT_EQ(&created, &ProgramSettings::GetInstance());
        EXPECT_EQ(&created, &mq::ProgramSetting());
        // The created instance uses XDG_CONFIG_HOME followed by "mailquill/" as its data folder.
        EXPECT_EQ(created.SettingsFilePath(), cfg.path + "mailquill/ProgramSettings.ini");
        EXPECT_TRUE(fs::is_regular_file(cfg.path + "mailquill/ProgramSettings.ini"));
        mqtest::SetEnvironment("XDG_CONFIG_HOME", saved);
    }

    Folders f;
    RecordingReporter reporter;
    // An installed instance takes the place of the one made on demand, along with its reporter.
    ProgramSettings::SetInstance(std::make_unique<ProgramSettings>(f.Platform(), reporter));
    EXPECT_EQ(ProgramSettings::GetInstance().SettingsFilePath(), f.SettingsFile());
    EXPECT_EQ(&ProgramSettings::GetInstance().GetReporter(), &reporter);
    // Cleared before the test ends: the reporter is a local, and an instance left installed would
    // keep a reference to it.
    ProgramSettings::SetInstance(nullptr);
}

TEST(ConfigFile, FreshDataFolderGetsCopiesOfTheSeedFiles) {
    Folders f;
    WriteBytes(f.app + "formmailers.xml", "<xml>seed links</xml>\n");
    WriteBytes(f.app + "vorlagen.xml", "<xml>seed templates</xml>\n");
    // Init creates the data folder and copies both seed files into it unchanged.
    ConfigFile::Init(f.Platform());
    EXPECT_EQ(mq::ReadWholeFile(f.data + "formmailers.xml"), "<xml>seed links</xml>\n");
    EXPECT_EQ(mq::ReadWholeFile(f.data + "vorlagen.xml"), "<xml>seed templates</xml>\n");
}

TEST(ConfigFile, TheFieldTemplatesComeInTheUsersLanguage) {
    const struct { const char* language; const char* expected; } cases[] = {
        {"en", "english templates"}, {"fr", "french templates"},
        {"it", "seed templates"},  // no list of its own: the German one
        {"de", "seed templates"},
    };
    for (const auto& c : cases) {
        Folders f;
        WriteBytes(f.app + "formmailers.xml", "seed links");
        WriteBytes(f.app + "vorlagen.xml", "seed templates");
        WriteBytes(f.app + "vorlagen_en.xml", "english templates");
        WriteBytes(f.app + "vorlagen_fr.xml", "french templates");
        // The language code picks vorlagen_<code>.xml when the application folder has one, and
        // vorlagen.xml otherwise; formmailers.xml is copied the same way whatever the language.
        ConfigFile::Init(f.Platform(), c.language);
        EXPECT_EQ(mq::ReadWholeFile(f.data + "vorlagen.xml"), c.expected) << c.language;
        EXPECT_EQ(mq::ReadWholeFile(f.data + "formmailers.xml"), "seed links") << c.language;
    }
}

// The program's own lists: one per language, each a list the template store reads, with
// the same kinds of fields in the same order and names that pass the designer's name test.
TEST(ConfigFile, TheProgramsTemplateListsHoldTheSameFieldsInEveryLanguage) {
    // Collects each substring from "<typ>" up to the next "</typ>", opening tag included, so two
    // lists compare by their field kinds in order.
    auto kinds = [](const std::string& xml) {
        std::vector<std::string> found;
        for (size_t at = xml.find("<typ>"); at != std::string::npos; at = xml.find("<typ>", at + 1))
            found.push_back(xml.substr(at, xml.find("</typ>", at) - at));
        return found;
    };
    const std::string german = mq::ReadWholeFile(MQ_RESOURCE_DIR "/vorlagen.xml");
    for (const char* language : {"en", "fr", "it"}) {
        Folders f;
        // The program's resource folder serves as the application folder, so the shipped lists
        // themselves are copied.
        ConfigFile::Init(AppFolders(MQ_RESOURCE_DIR, f.data), language);
        const std::string list = mq::ReadWholeFile(f.data + "vorlagen.xml");
        EXPECT_NE(list, german) << language;
        EXPECT_EQ(kinds(list), kinds(german)) << language;
        for (size_t at = list.find("<name>"); at != std::string::npos; at = list.find("<name>", at + 1)) {
            // The 6 skips the length of "<name>", leaving only the name text before "</name>".
            const std::string name = list.substr(at + 6, list.find("</name>", at) - at - 6);
            // A name must begin with a letter or underscore and hold only letters, digits and
            // underscores.
            EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z_][A-Za-z0-9_]*"))) << language << ": " << name;
        }
    }
}

TEST(ConfigFile, NeverOverwritesTheUsersFiles) {
    Folders f;
    WriteBytes(f.app + "formmailers.xml", "seed links");
    WriteBytes(f.app + "vorlagen.xml", "seed templates");
    // A user's own list already in the data folder must survive Init.
    WriteBytes(f.data + "formmailers.xml", "my links");
    ConfigFile::Init(f.Platform());
    EXPECT_EQ(mq::ReadWholeFile(f.data + "formmailers.xml"), "my links");
    EXPECT_EQ(mq::ReadWholeFile(f.data + "vorlagen.xml"), "seed templates");  // only the missing one is copied
    WriteBytes(f.data + "vorlagen.xml", "my templates");
    // A second Init after the user has edited the other file changes nothing either.
    ConfigFile::Init(f.Platform());
    EXPECT_EQ(mq::ReadWholeFile(f.data + "vorlagen.xml"), "my templates");
}

TEST(ConfigFile, MissingSeedOrFolderIsNotReported) {
    Folders f;
    // With no seed files in the application folder, Init neither throws nor copies, but it still
    // creates the data folder.
    EXPECT_NO_THROW(ConfigFile::Init(f.Platform()));
    EXPECT_TRUE(fs::is_directory(f.data));
    EXPECT_FALSE(fs::exists(f.data + "formmailers.xml"));

}

TEST(ConfigFile, MissingParentsAreCreatedPrivateToTheUser) {
    // A fresh account without ~/.config: the whole chain is made, each folder 0700.
    Folders f;
    WriteBytes(f.app + "formmailers.xml", "seed links");
    WriteBytes(f.app + "vorlagen.xml", "seed templates");
    // Under a umask that lets others read (022), as is common; Windows has no modes.
    const mqtest::ScopedUmask umask(022);
    // Three levels of this data folder are missing; both Init and the settings constructor have to
    // make them.
    const AppFolders deep(f.app, f.root.path + "home/.config/mailquill/");
    ConfigFile::Init(deep);
    RecordingReporter reporter;
    ProgramSettings settings(deep, reporter);
    for (const char* folder : {"home", "home/.config", "home/.config/mailquill"}) {
        EXPECT_TRUE(fs::is_directory(f.root.path + folder)) << folder;
        if (!mqtest::kWindows) {
            // Each created folder must be exactly owner read, write and search, even though the
            // umask alone would have given others more.
            EXPECT_EQ(fs::status(f.root.path + folder).permissions(), fs::perms::owner_all) << folder;
        }
    }
    EXPECT_EQ(mq::ReadWholeFile(f.root.path + "home/.config/mailquill/vorlagen.xml"), "seed templates");
    EXPECT_TRUE(fs::exists(f.root.path + "home/.config/mailquill/ProgramSettings.ini"));
    EXPECT_TRUE(settings.IsFirstStart());
    EXPECT_TRUE(reporter.messages.empty());

    // An existing folder keeps its own permissions.
    if (mqtest::kWindows) return;
    // The existing folder is set to owner all plus group read and search, and a new folder is made
    // below it.
    fs::permissions(f.root.path + "home", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ConfigFile::Init(AppFolders(f.app, f.root.path + "home/other/"));
    // The parent that already existed keeps the mode it was given and is not tightened to owner
    // only.
    EXPECT_EQ(fs::status(f.root.path + "home").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(ConfigFile, TheProgramsSeedListIsCopied) {
    Folders f;
    ConfigFile::Init(AppFolders(MQ_RESOURCE_DIR, f.data));
    // The shipped form-mailer list is copied byte for byte.
    EXPECT_EQ(mq::ReadWholeFile(f.data + "formmailers.xml"), mq::ReadWholeFile(MQ_RESOURCE_DIR "/formmailers.xml"));
}

}  // namespace program_settings_test
