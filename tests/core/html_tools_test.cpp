// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/html_tools.h"
#include "persistence/base64.h"

namespace html_tools_test {

using mq::CryptXOR;
using mq::HtmlTools;

namespace {

using Items = std::vector<std::string>;

std::string AllBytes() {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    return all;
}

}  // namespace

// ---------------------------------------------------------------- scrambling

TEST(HtmlToolsCrypt, CryptXorCombinesEveryByteWithTheKey) {
    const struct { std::string text; unsigned char key; std::string expected; } cases[] = {
        {"", 0x5A, ""},
        {"abc", 0x00, "abc"},
        {"A", 0x20, "a"},
        {"AB", 0xFF, "\xBE\xBD"},
        {std::string("a\0b", 3), 0x01, std::string("`\x01" "c", 3)},  // a NUL byte is a byte like any other
        {"\xC3\xB6", 0x0F, "\xCC\xB9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CryptXOR(c.text, c.key), c.expected) << "key " << int(c.key);
    }
    const std::string all = AllBytes();
    EXPECT_EQ(CryptXOR(CryptXOR(all, 0xA7), 0xA7), all);
}

TEST(HtmlToolsCrypt, CryptStringIsXorThenBase64AndDecodesBack) {
    EXPECT_EQ(HtmlTools::CryptString("", 0x5A), "");
    EXPECT_EQ(HtmlTools::CryptString("A", 0x20), "YQ==");  // "a" in Base64
    const struct { std::string text; unsigned char key; } cases[] = {
        {"info@example.com", 0x5A},
        {"true", 0x01},
        {"Gr\xC3\xB6\xC3\x9F" "e#br#zweite Zeile", 0xC3},
        {AllBytes(), 0x7F},
        {std::string(1000, 'x'), 0x33},  // long values stay on one line
    };
    for (const auto& c : cases) {
        const std::string scrambled = HtmlTools::CryptString(c.text, c.key);
        EXPECT_EQ(scrambled.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(scrambled, mq::Base64Encode(CryptXOR(c.text, c.key)));
        // What the form mailer does: decode, then XOR with the same key.
        EXPECT_EQ(CryptXOR(mq::Base64Decode(scrambled), c.key), c.text);
    }
    // The key really takes part.
    EXPECT_NE(HtmlTools::CryptString("info@example.com", 1), HtmlTools::CryptString("info@example.com", 2));
}

// ---------------------------------------------------------------- RemoveFromString

TEST(HtmlToolsRemoveFromString, RemovesTheFirstMarkedStretch) {
    const struct { const char* text; const char* start; const char* end; const char* expected; } cases[] = {
        {"a<!-- S -->b<!-- E -->c", "<!-- S -->", "<!-- E -->", "ac"},
        {"no markers here", "<!-- S -->", "<!-- E -->", "no markers here"},
        {"a<!-- S -->b no end", "<!-- S -->", "<!-- E -->", "a<!-- S -->b no end"},
        // The end marker only before the start: nothing to remove.
        {"a<!-- E -->b<!-- S -->c", "<!-- S -->", "<!-- E -->", "a<!-- E -->b<!-- S -->c"},
        // End marker both before and after the start: only up to the one after it goes.
        {"a<!-- E -->b<!-- S -->c<!-- E -->d", "<!-- S -->", "<!-- E -->", "a<!-- E -->bd"},
        // Only the first stretch is removed.
        {"1[S]x[E]2[S]y[E]3", "[S]", "[E]", "12[S]y[E]3"},
        // Up to the first end marker after the start, not the last.
        {"[S]x[E]y[E]z", "[S]", "[E]", "y[E]z"},
        // Case-sensitive.
        {"a<!-- s -->b<!-- E -->c", "<!-- S -->", "<!-- E -->", "a<!-- s -->b<!-- E -->c"},
        {"a[S]b[e]c", "[S]", "[E]", "a[S]b[e]c"},
        // The end marker must begin after the whole start marker, not inside it.
        {"<!-->x-->y", "<!--", "-->", "y"},
        // Whole text, and a stretch right at the end.
        {"[S][E]", "[S]", "[E]", ""},
        {"keep[S]tail[E]", "[S]", "[E]", "keep"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlTools::RemoveFromString(c.text, c.start, c.end), c.expected) << c.text;
    }
}

// ---------------------------------------------------------------- SplitString

TEST(HtmlToolsSplitString, CutsByTheOptionListRules) {
    const struct { std::string text; char sep; Items expected; } cases[] = {
        {"", '#', {}},
        {"#", '#', {}},
        {"Herr#Frau# Firma", '#', {"Herr", "Frau", "Firma"}},
        {"a|", '|', {"a"}},
        {"Text|mail@example.com", '|', {"Text", "mail@example.com"}},
        // CR and LF cut as well, whatever the separator.
        {"a\r\nb\rc\nd", '#', {"a", "b", "c", "d"}},
        {"a#b\r\nc", '|', {"a#b", "c"}},
        // Blanks and TABs are skipped before an item; at its end and inside they stay.
        {" \t a b \t# \tc ", '#', {"a b \t", "c "}},
        // Empty and blank-only items are dropped.
        {"##a###b##", '#', {"a", "b"}},
        {"a#  \t #b", '#', {"a", "b"}},
        {"\r\n\r\n", '#', {}},
        // Quoted sections keep separators and their quotes.
        {"'a#b'#c", '#', {"'a#b'", "c"}},
        {"\"a#b\"#c", '#', {"\"a#b\"", "c"}},
        {"\"line\r\nbreak\"#x", '#', {"\"line\r\nbreak\"", "x"}},
        {"x'y#z'w#v", '#', {"x'y#z'w", "v"}},  // a section may begin inside an item
        // A doubled quote does not end the section.
        {"\"a\"\"#b\"#c", '#', {"\"a\"\"#b\"", "c"}},
        {"'it''s#ok'#n", '#', {"'it''s#ok'", "n"}},
        // The other kind of quote does not end the section.
        {"\"it's#fine\"#n", '#', {"\"it's#fine\"", "n"}},
        {"'say \"hi#there\"'#n", '#', {"'say \"hi#there\"'", "n"}},
        // A section that is never closed takes the rest of the text.
        {"a#'b#c\r\nd", '#', {"a", "'b#c\r\nd"}},
        {"a#\"b\"\"", '#', {"a", "\"b\"\""}},
        // An empty section is an item of two quotes, not an empty item.
        {"''#x", '#', {"''", "x"}},
        {"\"\"", '#', {"\"\""}},
        // Blanks before a quote are skipped, and the quote still opens a section.
        {"a#  'b#c'", '#', {"a", "'b#c'"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlTools::SplitString(c.text, c.sep), c.expected) << c.text;
    }
}

// ---------------------------------------------------------------- StripHTML

TEST(HtmlToolsStripHTML, RemovesEveryTag) {
    const struct { const char* text; const char* expected; } cases[] = {
        {"", ""},
        {"no tags", "no tags"},
        {"a > b <i>c</i>", "a > b c"},
        {"<b>Name</b>:", "Name:"},
        {"<br>", ""},
        {"<>x", "x"},
        {"<a<b>c>d", "c>d"},  // first "<" through the first ">" after it
        {"<span class=\"x\">Gr\xC3\xB6\xC3\x9F" "e</span> *", "Gr\xC3\xB6\xC3\x9F" "e *"},
        // A "<" that no ">" follows is kept with the rest of the text.
        {"a < b", "a < b"},
        {"<i>x</i> < y", "x < y"},
        {"x<", "x<"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlTools::StripHTML(c.text), c.expected) << c.text;
    }
}

// ---------------------------------------------------------------- ConvertHTMLEntities

TEST(HtmlToolsConvertHTMLEntities, ReplacesTheGermanCharactersOnly) {
    const struct { const char* text; const char* expected; } cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"\xC3\xA4\xC3\xBC\xC3\xB6\xC3\x84\xC3\x9C\xC3\x96\xE2\x82\xAC\xC3\x9F",
         "&auml;&uuml;&ouml;&Auml;&Uuml;&Ouml;&euro;&szlig;"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr&ouml;&szlig;e"},
        {"5 \xE2\x82\xAC", "5 &euro;"},
        {"&amp; & &auml;", "&amp; & &auml;"},
        // Other characters, even sharing the lead byte, are left alone.
        {"caf\xC3\xA9 \xE2\x80\x93 \xC3\xA0", "caf\xC3\xA9 \xE2\x80\x93 \xC3\xA0"},
        // Broken sequences: only complete ones are replaced.
        {"\xC3\xC3\xA4", "\xC3&auml;"},
        {"x\xC3", "x\xC3"},
        {"x\xE2\x82", "x\xE2\x82"},
        {"\xE2\x82\xC3\xBC", "\xE2\x82&uuml;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlTools::ConvertHTMLEntities(c.text), c.expected) << c.text;
    }
}

// A quadratic implementation (erase in a loop) would take minutes here.
TEST(HtmlToolsLargeText, StaysLinear) {
    constexpr size_t kRepeats = 400000;
    std::string tagged, umlauts, marked;
    for (size_t i = 0; i < kRepeats; ++i) {
        tagged += "<b>x";
        umlauts += "\xC3\xA4";
    }
    EXPECT_EQ(HtmlTools::StripHTML(tagged), std::string(kRepeats, 'x'));
    const std::string converted = HtmlTools::ConvertHTMLEntities(umlauts);
    EXPECT_EQ(converted.size(), kRepeats * 6);
    EXPECT_EQ(converted.substr(converted.size() - 6), "&auml;");

    std::string list;
    for (size_t i = 0; i < kRepeats; ++i) list += "ab#";
    EXPECT_EQ(HtmlTools::SplitString(list, '#').size(), kRepeats);
    EXPECT_EQ(mq::GetFormMailerBaseURL(std::string(kRepeats, 'x') + "formmail.php").size(), kRepeats);
}

// ---------------------------------------------------------------- small helpers

TEST(HtmlToolsHelpers, PlaceholderAttribute) {
    const struct { bool placeholder; const char* value; const char* expected; } cases[] = {
        {false, "Ihr Name", "value=\"Ihr Name\""},
        {true, "Ihr Name", "placeholder=\"Ihr Name\""},
        {false, "", "value=\"\""},
        {true, "", "placeholder=\"\""},
        {false, "a\"b <i>", "value=\"a\"b <i>\""},  // inserted verbatim, never escaped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mq::GetPlaceholderHMTLSourceCode(c.placeholder, c.value), c.expected) << c.value;
    }
}

TEST(HtmlToolsHelpers, FormMailerBaseURL) {
    const struct { const char* url; const char* expected; } cases[] = {
        {"https://www.example.com/cgi-bin/formmail.php", "https://www.example.com/cgi-bin/"},
        {"https://www.example.com/mailer/", "https://www.example.com/mailer/"},
        {"", ""},
        {"https://example.com/FormMail.php", "https://example.com/FormMail.php"},
        {"https://example.com/formmail.php/formmail.php", "https://example.com//"},
        // Removal does not look again at what it joins.
        {"formmail.phformmail.phpp", "formmail.php"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mq::GetFormMailerBaseURL(c.url), c.expected) << c.url;
    }
}

}  // namespace html_tools_test
