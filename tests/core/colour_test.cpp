// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "export/colour.h"

namespace colour_test {

using mq::HTMLToRGB;
using mq::RGBToHTML;
using mq::TQVRGBToHTML;

TEST(Colour, NewConverterHoldsBlack) {
    const TQVRGBToHTML c;
    EXPECT_EQ(c.RGBColor, 0u);
    EXPECT_EQ(c.HTMLColor, "000000");
}

TEST(Colour, RgbValueToSixCapitalDigits) {
    const struct { uint32_t rgb; const char* html; } cases[] = {
        {0x000000, "000000"},
        {0x0000FF, "FF0000"},  // red is the lowest byte
        {0x00FF00, "00FF00"},
        {0xFF0000, "0000FF"},
        {0xFFFFFF, "FFFFFF"},
        {0x0A0B0C, "0C0B0A"},  // two digits per part, capitals
        {0xC3B2A1, "A1B2C3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RGBToHTML(c.rgb), c.html) << std::hex << c.rgb;
        TQVRGBToHTML conv;
        conv.SetRGBColor(c.rgb);
        EXPECT_EQ(conv.RGBColor, c.rgb);
        EXPECT_EQ(conv.HTMLColor, c.html);
        EXPECT_EQ(HTMLToRGB(RGBToHTML(c.rgb)), c.rgb);
    }
    // A value with a high byte is kept as given; the text shows its red, green and blue.
    TQVRGBToHTML conv;
    conv.SetRGBColor(0x80123456u);
    EXPECT_EQ(conv.RGBColor, 0x80123456u);
    EXPECT_EQ(conv.HTMLColor, "563412");
}

TEST(Colour, SixHexDigitsToRgbValue) {
    const struct { const char* html; uint32_t rgb; } cases[] = {
        {"00FF00", 0x00FF00},
        {"FF0000", 0x0000FF},
        {"0000FF", 0xFF0000},
        {"123456", 0x563412},
        {"a1b2c3", 0xC3B2A1},  // lower case is accepted ...
        {"aB12cD", 0xCD12AB},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HTMLToRGB(c.html), c.rgb) << c.html;
        TQVRGBToHTML conv;
        conv.SetHTMLColor(c.html);
        EXPECT_EQ(conv.RGBColor, c.rgb) << c.html;
        EXPECT_EQ(conv.HTMLColor, c.html);  // ... and kept as written
    }
}

TEST(Colour, MalformedTextChangesNothing) {
    const std::string cases[] = {
        "#00FF00",                      // seven characters
        "GG0000",                       // not hexadecimal
        "00FF0G",
        "",
        "00FF0",
        "00FF000",
        " 00FF0",
        "0x00FF",
        "00 FF0",
        "\xC3\x84\xC3\x84\xC3\x84",     // six bytes, but not digits
        std::string("00\0" "FF0", 6),   // an embedded NUL
    };
    for (const auto& text : cases) {
        EXPECT_EQ(HTMLToRGB(text), 0u) << text;  // black
        TQVRGBToHTML conv;
        conv.SetHTMLColor("123456");
        conv.SetHTMLColor(text);
        EXPECT_EQ(conv.RGBColor, 0x563412u) << text;
        EXPECT_EQ(conv.HTMLColor, "123456") << text;
    }
}

}  // namespace colour_test
