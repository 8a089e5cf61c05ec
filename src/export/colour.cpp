// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/colour.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mq {

namespace {

// Value of an ASCII hexadecimal digit, or -1. Written out rather than using
// isxdigit so that no locale and no byte above 127 can count as a digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsSixHexDigits(std::string_view text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (HexValue(c) < 0) return false;
    return true;
}

// The relative luminance of a colour, as the contrast rule defines it.
double Luminance(uint32_t color) {
    auto channel = [color](int part) {
        const double value = ((color >> (8 * part)) & 0xFFu) / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

}  // namespace

void ColourValue::SetRGBColor(uint32_t color) {
    // The designer hands over plain RGB values (its colour picker and the settings
    // never produce a toolkit's symbolic system colour), so the value is taken as it
    // is; only its three low bytes make up the text.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    RGBColor = color;
    std::string html(6, '0');
    for (int part = 0; part < 3; ++part) {
        const unsigned byte = (color >> (8 * part)) & 0xFFu;
        html[2 * part] = kDigits[byte >> 4];
        html[2 * part + 1] = kDigits[byte & 0x0Fu];
    }
    HTMLColor = std::move(html);
}

void ColourValue::SetHTMLColor(std::string_view text) {
    if (text.size() != 6) return;
    uint32_t color = 0;
    for (int part = 0; part < 3; ++part) {
        const int high = HexValue(text[2 * part]);
        const int low = HexValue(text[2 * part + 1]);
        if (high < 0 || low < 0) return;
        color |= static_cast<uint32_t>(high * 16 + low) << (8 * part);
    }
    RGBColor = color;
    HTMLColor = std::string(text);
}

std::string RGBToHTML(uint32_t color) {
    ColourValue converter;
    converter.SetRGBColor(color);
    return converter.HTMLColor;
}

uint32_t HTMLToRGB(std::string_view text) {
    ColourValue converter;
    converter.SetHTMLColor(text);
    return converter.RGBColor;
}

std::optional<double> ContrastRatio(std::string_view first, std::string_view second) {
    if (!IsSixHexDigits(first) || !IsSixHexDigits(second)) return std::nullopt;
    const double a = Luminance(HTMLToRGB(first));
    const double b = Luminance(HTMLToRGB(second));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace mq
