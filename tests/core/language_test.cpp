// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/reporter.h"
#include "settings/language.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace language_test {

namespace fs = std::filesystem;
using mq::LanguageTable;
using mq::ReadLanguageIniFile;
using mq::RecordingReporter;
using mq::AppFolders;

using mqtest::TempDir;

namespace {

const std::string kFrancais = "Fran\xC3\xA7" "ais";
const std::string kMissing = "Language-file doesnt exist!";

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// An application folder holding a copy of the fixture table.
struct AppWithTable {
    TempDir app;
    AppFolders platform{app.path, app.path + "data"};
    AppWithTable() { fs::copy_file(MQ_FIXTURE_DIR "/settings/lang.ini", app.path + "lang.ini"); }
};

}  // namespace

TEST(Language, LooksUpOneKey) {
    AppWithTable a;
    RecordingReporter r;
    const struct { std::string language, key, text; } cases[] = {
        {"Deutsch", "156", "Abbrechen"},
        {"Deutsch", "txtSaveChanges", "\xC3\x84nderungen speichern?"},
        {kFrancais, "txtSaveChanges", "Enregistrer les modifications ?"},
        {"Italiano", "155", "OK"},
        {"Deutsch", "txtEquals", "a=b; c"},            // only the first "=" separates, ";" inside is text
        {"Deutsch", "txtPadded", "Text mit Rand"},     // key and text are trimmed, as INI facilities do
        {"Deutsch", "empty", ""},                      // present but empty is not missing
        {"Deutsch", "TXTSAVECHANGES", "\xC3\x84nderungen speichern?"},  // keys ignore letter case
        {"Deutsch", "999", "error"},                   // missing key
        {"Nederlands", "155", "error"},                // missing section
        {"deutsch", "155", "klein geschrieben"},       // sections are compared byte for byte
        {"DEUTSCH", "155", "error"},
        {"Francais", "155", "error"},
        {"", "155", "error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLanguageIniFile(a.platform, r, c.language, c.key), c.text) << c.language << "/" << c.key;
    }
    EXPECT_TRUE(r.messages.empty());
}

TEST(Language, TableAnswersLikeTheSingleLookup) {
    AppWithTable a;
    RecordingReporter r;
    const LanguageTable table = LanguageTable::Load(a.platform, r);
    ASSERT_TRUE(table.Exists());
    EXPECT_EQ(table.Sections(), (std::vector<std::string>{"Italiano", "Deutsch", kFrancais, "English", "deutsch"}));
    const std::string languages[] = {"Deutsch", "deutsch", "Nederlands", kFrancais};
    const std::string keys[] = {"155", "156", "txtsavechanges", "txtPadded", "empty", "999"};
    for (const std::string& language : languages) {
        for (const std::string& key : keys) {
            EXPECT_EQ(table.Text(language, key), ReadLanguageIniFile(a.platform, r, language, key))
                << language << "/" << key;
        }
    }
    EXPECT_EQ(table.Text("Deutsch", "999", "Text-Error!"), "Text-Error!");
    EXPECT_EQ(table.Text("Deutsch", "empty", "Text-Error!"), "");
    EXPECT_TRUE(r.messages.empty());
}

TEST(Language, MissingTableIsReported) {
    TempDir app;
    const AppFolders p(app.path, app.path + "data");
    RecordingReporter r;
    EXPECT_EQ(ReadLanguageIniFile(p, r, "Deutsch", "155"), "");
    EXPECT_EQ(r.messages, std::vector<std::string>{kMissing});

    const LanguageTable table = LanguageTable::Load(p, r);
    EXPECT_FALSE(table.Exists());
    EXPECT_TRUE(table.Sections().empty());
    EXPECT_EQ(table.Text("Deutsch", "155"), "error");
    EXPECT_EQ(r.messages, (std::vector<std::string>{kMissing, kMissing}));  // once for the whole table

    // A folder in the table's place is no table either.
    fs::create_directory(app.path + "lang.ini");
    EXPECT_EQ(ReadLanguageIniFile(p, r, "Deutsch", "155"), "");
    EXPECT_EQ(r.messages.size(), 3u);

    EXPECT_FALSE(LanguageTable::LoadFile(app.path + "nothing.ini").Exists());
    EXPECT_EQ(r.messages.size(), 3u);
}

TEST(Language, EveryLookupReadsTheFileAgain) {
    AppWithTable a;
    RecordingReporter r;
    EXPECT_EQ(ReadLanguageIniFile(a.platform, r, "English", "155"), "OK");
    WriteBytes(a.app.path + "lang.ini", "[English]\n155=Okay\n");
    EXPECT_EQ(ReadLanguageIniFile(a.platform, r, "English", "155"), "Okay");
}

// Parsing is kept for the same bytes only: a change that keeps the file's size and
// comes within the same tick of the clock counts all the same.
TEST(Language, AChangeOfTheSameSizeCountsAtOnce) {
    AppWithTable a;
    RecordingReporter r;
    const std::string path = a.app.path + "lang.ini";
    for (const char* text : {"Okay", "Fine", "Okay"}) {
        WriteBytes(path, std::string("[English]\n155=") + text + "\n");
        EXPECT_EQ(ReadLanguageIniFile(a.platform, r, "English", "155"), text);
        EXPECT_EQ(LanguageTable::LoadFile(path).Text("English", "155"), text);
    }
}

TEST(Language, WindowsLineEndsAndByteOrderMark) {
    TempDir app;
    WriteBytes(app.path + "lang.ini", "\xEF\xBB\xBF[Deutsch]\r\n155=OK\r\n156=Abbrechen\r\n[" + kFrancais +
                                          "]\r\n155=D'accord\r\n");
    const LanguageTable table = LanguageTable::LoadFile(app.path + "lang.ini");
    EXPECT_EQ(table.Sections(), (std::vector<std::string>{"Deutsch", kFrancais}));
    EXPECT_EQ(table.Text("Deutsch", "155"), "OK");
    EXPECT_EQ(table.Text("Deutsch", "156"), "Abbrechen");
    EXPECT_EQ(table.Text(kFrancais, "155"), "D'accord");
}

// The code a page's lang attribute and the help pages take from the interface language.
TEST(Language, CodeOfEachLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"Deutsch", "de"}, {"English", "en"}, {"Fran\xC3\xA7" "ais", "fr"}, {"Italiano", "it"},
        {"Francais", "en"}, {"deutsch", "en"}, {"", "en"}, {"Espa\xC3\xB1ol", "en"},
    };
    for (const auto& [language, code] : cases) EXPECT_EQ(mq::LanguageCode(language), code) << language;
}

}  // namespace language_test
