// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "export/colour.h"

namespace colour_test {

using mq::ContrastRatio;
using mq::HTMLToRGB;
using mq::kReadableContrast;
using mq::RGBToHTML;
using mq::ColourValue;

TEST(Colour, NewConverterHoldsBlack) {
    const ColourValue c;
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
        ColourValue conv;
        conv.SetRGBColor(c.rgb);
        EXPECT_EQ(conv.RGBColor, c.rgb);
        EXPECT_EQ(conv.HTMLColor, c.html);
        EXPECT_EQ(HTMLToRGB(RGBToHTML(c.rgb)), c.rgb);
    }
    // A value with a high byte is kept as given; the text shows its red, green and blue.
    ColourValue conv;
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
        ColourValue conv;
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
        ColourValue conv;
        conv.SetHTMLColor("123456");
        conv.SetHTMLColor(text);
        EXPECT_EQ(conv.RGBColor, 0x563412u) << text;
        EXPECT_EQ(conv.HTMLColor, "123456") << text;
    }
}

// The contrast ratio the design panels warn by: text reads well from 4.5:1.
TEST(Colour, ContrastRatioOfTwoColours) {
    const struct {
        const char* first;
        const char* second;
        double ratio;
    } cases[] = {
        {"000000", "FFFFFF", 21.0}, {"FFFFFF", "000000", 21.0}, {"123456", "123456", 1.0},
        {"777777", "FFFFFF", 4.478}, {"767676", "ffffff", 4.542},  // just below and just above 4.5:1
        {"FFFFFF", "2563A6", 6.151}, {"FFFFFF", "5CB85C", 2.481},  // the default button, Bootstrap's own green
        {"FF0000", "FFFFFF", 3.998}, {"0000FF", "000000", 2.444},
    };
    for (const auto& c : cases) {
        const auto ratio = ContrastRatio(c.first, c.second);
        ASSERT_TRUE(ratio.has_value()) << c.first << " " << c.second;
        EXPECT_NEAR(*ratio, c.ratio, 0.005) << c.first << " " << c.second;
    }
    EXPECT_LT(*ContrastRatio("777777", "FFFFFF"), kReadableContrast);
    EXPECT_GE(*ContrastRatio("767676", "FFFFFF"), kReadableContrast);
    // A colour left empty or written otherwise has no ratio.
    for (const char* text : {"", "FFFFF", "FFFFFFF", "#FFFFF", "GG0000", "FF FF0"}) {
        EXPECT_FALSE(ContrastRatio(text, "000000").has_value()) << text;
        EXPECT_FALSE(ContrastRatio("000000", text).has_value()) << text;
    }
}

}  // namespace colour_test
