// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the content of the shipped language table resources/lang.ini: every interface language
// offers the same texts, the texts the program looks up by name exist, the German captions match
// the windows' built-in texts, and texts that end up inside generated JavaScript cannot break it.

#include <gtest/gtest.h>

#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_paths.h"

namespace lang_table_content_test {

namespace {

// Points at the shipped table under MQ_RESOURCE_DIR, not at a test fixture, so every test here
// checks the file that is actually installed.
const std::string kLangFile = std::string(MQ_RESOURCE_DIR) + "/lang.ini";
// Expected section names in their expected file order; "Français" is a UTF-8 literal and is
// compared byte for byte, so a file saved with a different encoding of "ç" fails the order checks.
const std::vector<std::string> kSections = {"Deutsch", "English", "Français", "Italiano"};

// Reads the whole file as raw bytes in binary mode, so a byte order mark and any CR characters
// reach the raw-format test unchanged. A failed open only records a failure and yields an empty
// string, which the caller's ASSERT_FALSE then stops on.
std::string ReadRaw() {
    std::ifstream in(kLangFile, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << kLangFile;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only ASCII letters change under the default C locale, so the bytes of a UTF-8 letter pass
// through as they are; the unsigned char cast keeps std::tolower from receiving a negative value.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Walks the string one sequence at a time, taking the number of continuation bytes from the lead
// byte. For example, "ä" is C3 A4: C3 falls in C2–DF, so extra is 1, A4 & 0xC0 equals 0x80, and i
// advances by 2. Lead bytes C0, C1, F5–FF and stray continuation bytes all fail at once.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        // A sequence cut off by the end of the string fails here. With size 2, i = 1 and lead E0,
        // extra is 2 and 1 + 2 >= 2, so the loop below never reads past the end.
        if (i + extra >= s.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Loads the table the way the program does (SimpleIni, UTF-8) and keeps the sections in file order.
class LangTable : public ::testing::Test {
protected:
    // Unicode mode makes SimpleIni read the table as UTF-8. The ASSERT in SetUp stops the test
    // before any lookup when the file cannot be loaded.
    void SetUp() override {
        ini_.SetUnicode(true);
        ASSERT_EQ(ini_.LoadFile(kLangFile.c_str()), SI_OK) << kLangFile;
    }

    // GetAllSections does not promise file order, so the names are sorted by SimpleIni's load
    // order before being copied out.
    std::vector<std::string> SectionsInFileOrder() const {
        CSimpleIniA::TNamesDepend names;
        ini_.GetAllSections(names);
        names.sort(CSimpleIniA::Entry::LoadOrder());
        std::vector<std::string> result;
        for (const auto& n : names) result.emplace_back(n.pItem);
        return result;
    }

    // Returned as a std::set, so the keys come back sorted, which the std::set_difference calls
    // below require.
    std::set<std::string> KeysOf(const std::string& section) const {
        CSimpleIniA::TNamesDepend keys;
        ini_.GetAllKeys(section.c_str(), keys);
        std::set<std::string> result;
        for (const auto& k : keys) result.emplace(k.pItem);
        return result;
    }

    // nullptr when the key is missing, so that a missing key is told apart from an empty text.
    const char* Value(const std::string& section, const std::string& key) const {
        return ini_.GetValue(section.c_str(), key.c_str(), nullptr);
    }

    // gtest builds a new fixture for each test, so every test gets a freshly loaded table.
    CSimpleIniA ini_;
};

// The calendar texts the Bootstrap calendar script receives; the first nineteen are also those of
// the Standard calendar script.
const std::vector<std::string> kCalendarKeys = {
    "calJan", "calFeb", "calMar", "calApr", "calMay", "calJun", "calJul", "calAug", "calSep", "calOkt",
    "calNov", "calDez", "calMo", "calTu", "calWe", "calTh", "calFr", "calSa", "calSu",
    "longCalMo", "longCalTu", "longCalWe", "longCalTh", "longCalFr", "longCalSa", "longCalSu",
    "CalprevText", "CalnextText", "CalcurrentText", "CaltodayText", "CalcloseText",
    "CalShortJan", "CalShortFeb", "CalShortMar", "CalShortApr", "CalShortMay", "CalShortJun",
    "CalShortJul", "CalShortAug", "CalShortSep", "CalShortOkt", "CalShortNov", "CalShortDez",
};

// Texts put between the double quotes of an alert(...) in the generated input-check scripts.
const std::vector<std::string> kAlertKeys = {
    "txtCalender3", "txtCalender4", "txtCheckbox1", "txtCheckbox2",
    "txtCheckboxList0", "txtCheckboxList1", "txtRadioButtons0",
};

// Texts a page for every visitor speaks: the calendar's in its scripts, the captcha's in attributes.
const std::vector<std::string> kPageScriptKeys = {
    "calChooseDate", "calPrevYear", "calPrevMonth", "calNextMonth", "calNextYear", "calMonth", "calYear",
};
// Captcha texts go into HTML attributes; the script-safety test checks them alongside the script
// texts.
const std::vector<std::string> kPageAttributeKeys = {"captchaPicture", "captchaReload"};

}  // namespace

// Checks the bytes themselves, which SimpleIni would otherwise forgive: no BOM, LF line ends only,
// valid UTF-8, a final newline, and one key=value per line inside the four sections.
TEST_F(LangTable, RawFileIsPlainUtf8IniWithOneValuePerLine) {
    const std::string raw = ReadRaw();
    ASSERT_FALSE(raw.empty());
    // rfind(x, 0) returns 0 only when the text starts with x, so NE 0 means the file has no BOM.
    EXPECT_NE(raw.rfind("\xEF\xBB\xBF", 0), 0u) << "the file starts with a byte order mark";
    EXPECT_EQ(raw.find('\r'), std::string::npos) << "line ends must be LF only";
    EXPECT_TRUE(IsValidUtf8(raw));
    // raw.back() is safe to call because the ASSERT above has ruled out an empty file.
    EXPECT_EQ(raw.back(), '\n');

    std::vector<std::string> sections;
    // One key set per section, so the same key in two languages is allowed, while a repeat within
    // a single section is not.
    std::map<std::string, std::set<std::string>> seenKeys;  // lower-case, as the reader matches keys
    std::istringstream lines(raw);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Blank lines and lines starting with ';' are comments to the reader, so they carry no
        // key.
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            ASSERT_EQ(line.back(), ']') << "line " << number;
            // Strips the brackets: "[Deutsch]" has size 9, and substr(1, 7) gives "Deutsch".
            sections.push_back(line.substr(1, line.size() - 2));
            continue;
        }
        // ASSERT rather than EXPECT, because a key before the first header has no section to be
        // counted under and sections.back() would be invalid.
        ASSERT_FALSE(sections.empty()) << "key before the first section, line " << number;
        // Splits at the first '=' only, so "a=b=c" gives key "a" and value "b=c".
        const auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << "line " << number << ": " << line;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        EXPECT_FALSE(key.empty()) << "line " << number;
        EXPECT_FALSE(value.empty()) << "empty text for " << key << " in " << sections.back();
        // The reader trims blanks, so a padded key or value would not read back as written.
        EXPECT_EQ(key.find_first_of(" \t"), std::string::npos) << "line " << number;
        if (!value.empty()) {
            EXPECT_NE(value.front(), ' ') << "line " << number;
            EXPECT_NE(value.back(), ' ') << "line " << number;
            // A value starting with "<<<" opens a SimpleIni multi-line value, which would swallow
            // the lines that follow.
            EXPECT_NE(value.rfind("<<<", 0), 0u) << "would start a multi-line value, line " << number;
        }
        // insert().second is false when the key is already present; comparing lower-cased keys
        // makes "Key" and "key" count as the same key, as they would for the reader.
        EXPECT_TRUE(seenKeys[sections.back()].insert(Lower(key)).second)
            << "key " << key << " twice in " << sections.back() << " (line " << number << ")";
    }
    // Any extra, missing, reordered or repeated section header makes this vector differ from
    // kSections.
    EXPECT_EQ(sections, kSections);
}

// German is the reference key set; the lower bound catches a table that loads but is almost empty.
TEST_F(LangTable, FourLanguagesInOrderWithTheSameKeysAndNoEmptyText) {
    ASSERT_EQ(SectionsInFileOrder(), kSections);
    const std::set<std::string> german = KeysOf("Deutsch");
    ASSERT_GT(german.size(), 150u);
    for (const auto& section : kSections) {
        const std::set<std::string> keys = KeysOf(section);
        std::vector<std::string> missing, extra;
        // missing collects German keys this section lacks, and extra collects keys only this
        // section has; for Deutsch itself both stay empty.
        std::set_difference(german.begin(), german.end(), keys.begin(), keys.end(), std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), german.begin(), german.end(), std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << section << " lacks " << ::testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << section << " has extra " << ::testing::PrintToString(extra);
        for (const auto& key : keys) {
            const char* value = Value(section, key);
            // The key came from KeysOf, so a null here would mean the table disagrees with itself;
            // the ASSERT stops before the null is compared.
            ASSERT_NE(value, nullptr);
            EXPECT_STRNE(value, "") << section << "/" << key;
        }
    }
}

// Numeric keys such as "155" are plain strings to the table, just like the named ones.
TEST_F(LangTable, HoldsEveryKeyTheProgramLooksUp) {
    std::vector<std::string> required = {
        // messages of the main window and the field dialogs
        "MsgInformation", "txtMainFrmCopyToClipboard1", "txtMainFrmCopyToClipboard2", "txtMainFrmDelete",
        "txtMainFrmEmailField", "txtMainFrmExtUnknown", "txtMainFrmFileNotFound", "txtMainFrmNoQVFile",
        "txtMainFrmSave1", "txtMainFrmSave2", "txtMainFrmSpamProt",
        "txtCalender0", "txtCalender1", "txtCalender2", "txtFieldNameChars", "txtNoBrowser", "txtCheckbox3", "txtMultiline0",
        "txtSaveChanges", "txtStandardTemplateRecover",
        // items of the translated drop-down lists
        "ComboFormType0", "ComboFormType1", "280", "281",
        "cboCheckType0", "cboCheckType1", "cboCheckType2", "cboCheckType3",
        "cboTabAusrichtung0", "cboTabAusrichtung1", "cboTabAusrichtung2",
        "ComboFormFieldSize0", "ComboFormFieldSize1", "ComboFormFieldSize2",
        // default captcha message, field-kind names, error dialog, dialog buttons
        "154", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48",
        "289", "290", "291", "293", "700", "155", "156",
        "txtOpenErrNoXml", "txtOpenErrNoXmlRoot", "txtOpenErrWrongFile", "txtOpenErrBadValue",
        "txtOpenErrUnknownType", "txtOpenErrOther",
        // tags of the windows' controls
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "12", "13", "16", "17", "19", "22", "24", "26", "27",
        "28", "29", "31", "32", "35", "36", "37", "49", "51", "52", "53", "54", "56", "58", "59", "60",
        "61", "62", "63", "64", "65", "67", "68", "69", "70", "71", "72", "73", "74", "75", "76", "77",
        "80", "85", "86", "101", "102", "103", "104", "128", "129", "130", "133", "138", "139", "140",
        "141", "142", "143", "144", "145", "146", "147", "148", "149", "150", "151", "157", "158",
        "159", "160", "162", "190", "224", "225", "226", "227", "232", "233", "234", "247", "248",
        "269", "270", "271", "273", "279", "282", "283", "295", "296", "297",
    };
    // Reuses the lists from the script-safety test, so a key added there is also required in every
    // language.
    required.insert(required.end(), kCalendarKeys.begin(), kCalendarKeys.end());
    required.insert(required.end(), kAlertKeys.begin(), kAlertKeys.end());
    required.insert(required.end(), kPageScriptKeys.begin(), kPageScriptKeys.end());
    required.insert(required.end(), kPageAttributeKeys.begin(), kPageAttributeKeys.end());
    // The settings tab's publishing boxes and hints, the contrast warnings, the clipboard's note.
    required.insert(required.end(), {"801", "802", "803", "804", "txtContrastWarning", "txtBorderContrastWarning",
                                     "txtFocusContrastWarning", "txtLibrariesCdnNote"});
    // The preview's folder, the help without a browser, the form mailer's configuration kept in
    // step, the program settings' ranges, the page-size refusal.
    required.insert(required.end(), {"txtPreviewFolderError", "txtNoBrowserHelp", "txtReceiverConfigUpdated",
                                     "txtReceiverSharedDiffers", "txtRangeHint", "txtSettingRange", "txtPageTooLarge"});
    // EXPECT rather than ASSERT, so every missing key in every language is reported in one run.
    for (const auto& section : kSections) {
        for (const auto& key : required) EXPECT_NE(Value(section, key), nullptr) << section << " lacks " << key;
    }
}

// Only the Deutsch section is compared, byte for byte, including '&' accelerator marks and
// spacing, as in the text of key 297.
TEST_F(LangTable, GermanTextsAreTheBuiltInCaptions) {
    const std::pair<const char*, const char*> captions[] = {
        {"1", "&Datei"}, {"3", "Ö&ffnen"}, {"4", "&Speichern"}, {"6", "Eigensch&aften"}, {"8", "&Beenden"},
        {"9", "&Bearbeiten"}, {"12", "E&xport"}, {"13", "HTML Export"}, {"17", "&Vorlagen verwalten"},
        {"19", "Formmailer-Links verwalten"}, {"24", "&Info"}, {"26", "Vorschau"}, {"27", "Felder"},
        {"28", "Beschriftungen"}, {"32", "HTML-Code"}, {"36", "Vorlagen"}, {"37", "Einfügen"},
        {"39", "Einzeiliges Textfeld"}, {"40", "Password Textfeld"}, {"41", "Mehrzeiliges Textfeld"},
        {"42", "Liste/Dropdown Feld"}, {"43", "CheckBox"}, {"44", "Zwischentext"}, {"45", "RadioButtons"},
        {"46", "Datei-Upload Feld"}, {"47", "Checkbox-Liste"}, {"48", "Kalender-Feld"},
        {"49", "Feld als Vorlage"}, {"51", "Name"}, {"56", "Fehlermeldung"}, {"61", "Empfänger 1:"},
        {"64", "Betreff der E-Mail:"}, {"67", "html = HTML Format / plain = Nur Text Format / xml = XML-Format"},
        {"68", "Titel:"}, {"75", "Adressen verschlüsseln"}, {"80", "Formularüberschrift"},
        {"103", "Zurücksetzen:"}, {"138", "&Schließen"}, {"139", "&Vorlage löschen"},
        {"140", "Erweiterte Formulareinstellungen"},
        {"142", "Vom Benutzer ausgefüllte Felder in der E-Mail-Kopie einfügen"},
        {"144", "Leere Formularfelder nicht mit übertragen?"}, {"150", "Captcha-Spam-Schutz:"},
        {"155", "OK"}, {"156", "Abbrechen"}, {"157", "Formmailer-Link bearbeiten"}, {"159", "FormMailer-Vorlagen"},
        {"160", "Verlassen"}, {"162", "Link zum Formmailer"}, {"190", "URL:"}, {"224", "Formulareigenschaften"},
        {"232", "Überprüfung"}, {"234", "Geben Sie eine Fehlermeldung ein. Wenn leer erscheint eine Standardmeldung."},
        {"247", "Daten nach Absenden in Cookie speichern"}, {"269", "Programmeinstellungen"}, {"270", "Sprache"},
        {"279", "Formulartyp wählen"}, {"280", "Standard-Formular"}, {"281", "Bootstrap-Formular"},
        {"289", "Fehler"}, {"290", "Leider ist ein Fehler aufgetreten:"}, {"291", "Interne Information:"},
        {"293", "Fehlermeldung kopieren"}, {"295", "HTML-Vorlage Bootstrap"},
        {"296", "Standard wiederherstellen"},
        {"297", "Bearbeiten des  Standardtemplates für die Formularerstellung. Platzhalter sind als Kommentar "
                "<!-- XYZ --> gekennzeichnet."},
        {"ComboFormType0", "Standard Formular"}, {"ComboFormType1", "Bootstrap Formular"},
        {"cboCheckType0", "Eingabe"}, {"cboCheckType3", "Mindestlänge"}, {"cboTabAusrichtung0", "zentriert"},
        {"cboTabAusrichtung2", "links"}, {"ComboFormFieldSize2", "Groß"}, {"txtMultiline0", "Zeichen übrig"},
        {"txtCalender3", "Bitte füllen Sie das Feld"}, {"txtCalender4", "aus!"},
        {"calMar", "März"}, {"calMo", "Mo"}, {"calSu", "So"}, {"longCalSu", "Sonntag"}, {"CalShortMar", "Mär"},
    };
    // Structured bindings give key and german as const char*, which EXPECT_STREQ compares as C
    // strings.
    for (const auto& [key, german] : captions) {
        const char* value = Value("Deutsch", key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_STREQ(value, german) << "key " << key;
    }
}

// A double quote or backslash would end or escape the double-quoted JavaScript string the text is
// placed in, and "</" inside an inline script can close the script element in HTML.
TEST_F(LangTable, TextsForGeneratedScriptsCannotEndTheirJavaScriptString) {
    std::vector<std::string> keys = kAlertKeys;
    keys.insert(keys.end(), kCalendarKeys.begin(), kCalendarKeys.end());
    keys.insert(keys.end(), kPageScriptKeys.begin(), kPageScriptKeys.end());
    keys.insert(keys.end(), kPageAttributeKeys.begin(), kPageAttributeKeys.end());
    for (const auto& section : kSections) {
        for (const auto& key : keys) {
            const char* value = Value(section, key);
            ASSERT_NE(value, nullptr) << section << "/" << key;
            const std::string text = value;
            // The set searched holds two characters: the double quote and the backslash.
            EXPECT_EQ(text.find_first_of("\"\\"), std::string::npos) << section << "/" << key << ": " << text;
            EXPECT_EQ(text.find("</"), std::string::npos) << section << "/" << key << ": " << text;
        }
    }
}

// The contrast warnings fill in the ratio and the two colours' names.
TEST_F(LangTable, TheContrastWarningsHaveTheirThreePlaces) {
    // Each placeholder must occur somewhere in the text, and %1 must be directly followed by ":1";
    // their order is not checked.
    for (const auto& section : kSections) {
        for (const char* key : {"txtContrastWarning", "txtBorderContrastWarning", "txtFocusContrastWarning"}) {
            const char* value = Value(section, key);
            ASSERT_NE(value, nullptr) << section << "/" << key;
            for (const char* place : {"%1:1", "%2", "%3"})
                EXPECT_NE(std::string(value).find(place), std::string::npos) << section << "/" << key;
        }
    }
}

// Each text may carry at most one '&', with a non-blank character after it; within one menu, those
// characters must be distinct once lower-cased.
TEST_F(LangTable, AcceleratorsAreWellFormedAndUniqueWithinEachMenu) {
    // Entries that share one menu (or menu bar), so their accelerator letters must differ.
    const std::vector<std::vector<std::string>> menus = {
        {"1", "9", "12", "16", "22"},       // main menu bar
        {"2", "3", "4", "5", "6", "7", "8"}, // file menu
        {"17", "19", "269"},                 // settings menu
        {"22", "24"},                        // help menu
        {"2", "9", "35", "49"},              // context menu of the field list
        {"2", "9", "35", "160"},             // file menu of the form-mailer links
    };
    for (const auto& section : kSections) {
        // Built from every key of the section, so the menus below can include keys in any
        // combination.
        std::map<std::string, std::string> accelerator;  // key -> lower-case letter after "&"
        for (const auto& key : KeysOf(section)) {
            // Value cannot be null here, because the key came from KeysOf; building a std::string
            // from a null pointer would be undefined.
            const std::string text = Value(section, key);
            const auto amp = text.find('&');
            if (amp == std::string::npos) continue;
            // A doubled "&&" also fails here, since it contains a second '&'.
            EXPECT_EQ(text.find('&', amp + 1), std::string::npos) << section << "/" << key << ": " << text;
            // A trailing '&' would leave text[amp + 1] out of range on the next line, so the test
            // stops first.
            ASSERT_LT(amp + 1, text.size()) << section << "/" << key;
            const auto next = static_cast<unsigned char>(text[amp + 1]);
            EXPECT_FALSE(std::isspace(next)) << section << "/" << key << ": " << text;
            // A non-ASCII letter is compared by its UTF-8 bytes; ASCII ignores case.
            size_t len = next < 0x80 ? 1 : next >= 0xF0 ? 4 : next >= 0xE0 ? 3 : 2;
            // Lower folds only ASCII, so "É" and "é" count as different accelerators.
            accelerator[key] = Lower(text.substr(amp + 1, len));
        }
        // Keys such as "2", "9" and "22" appear in several menus, and each menu gets its own
        // check.
        for (const auto& menu : menus) {
            std::map<std::string, std::string> used;  // letter -> key
            for (const auto& key : menu) {
                const auto it = accelerator.find(key);
                // Keys with no '&' in this language are skipped rather than counted as clashes.
                if (it == accelerator.end()) continue;
                // On a clash, emplace leaves the earlier entry in place, so pos->second names the
                // key that took the letter first. If "4" has "&Speichern" and "5" has
                // "&speichern", both map to "s", and the message names 4 and 5.
                const auto [pos, fresh] = used.emplace(it->second, key);
                EXPECT_TRUE(fresh) << section << ": keys " << pos->second << " and " << key << " share \"&"
                                   << it->second << "\"";
            }
        }
    }
}

}  // namespace lang_table_content_test
