// SPDX-License-Identifier: GPL-3.0-or-later
// The named language keys against the shipped table: every name stands for a
// key that each interface language has, and no two names share a number.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/text_keys.h"
#include "settings/language.h"
#include "test_paths.h"

namespace text_keys_test {

using namespace mq;

namespace {

// No text of the table is this, so a lookup that gives it back found no key.
const std::string kAbsent = "\x01 absent";

}  // namespace

TEST(TextKeys, EveryNamedKeyIsInEverySectionOfTheTable) {
    const LanguageTable table = LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini");
    ASSERT_TRUE(table.Exists());
    const std::vector<std::string> sections = table.Sections();
    ASSERT_EQ(sections, (std::vector<std::string>{"Deutsch", "English", "Fran\xC3\xA7" "ais", "Italiano"}));
    for (const std::string& section : sections) {
        for (const TextKey key : kTextKeys) {
            const std::string text = table.Text(section, KeyText(key), kAbsent);
            EXPECT_NE(text, kAbsent) << section << " lacks key " << KeyText(key);
            EXPECT_FALSE(text.empty()) << section << "/" << KeyText(key);
        }
    }
}

TEST(TextKeys, NoTwoNamesShareANumberAndNoneIsTheEmptyKey) {
    std::map<int, int> uses;
    for (const TextKey key : kTextKeys) ++uses[KeyNumber(key)];
    for (const auto& [number, count] : uses) EXPECT_EQ(count, 1) << "key " << number << " has " << count << " names";
    EXPECT_GT(uses.begin()->first, 0);
}

// The table writes a key as its plain decimal number; a lookup by a name finds
// the same text as one by that number.
TEST(TextKeys, ANameLooksUpTheTextOfItsNumber) {
    const LanguageTable table = LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini");
    const struct {
        TextKey key;
        const char* number;
        const char* german;
    } cases[] = {
        {TextKey::MenuFile, "1", "&Datei"},
        {TextKey::FormMailerPath, "74", "Pfad zum FormMailer"},
        {TextKey::CaptchaMessage, "154", "Der eingegebene Sicherheitscode ist falsch. Bitte versuchen Sie es erneut."},
        {TextKey::LocalLibrariesHint, "804",
         "Bootstrap-Seite: Stylesheet, Schriften und Skripte in einem Ordner neben der Seite statt von einem CDN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyText(c.key), c.number);
        EXPECT_EQ(table.Text("Deutsch", KeyText(c.key)), c.german) << c.number;
    }
}

}  // namespace text_keys_test
