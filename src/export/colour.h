// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion between a colour value and the six hexadecimal digits (red, green,
// blue, no "#") that the colour settings of a document hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mq {

// Holds one colour in both forms, kept consistent with each other. A new object
// holds black.
class ColourValue {
public:
    // Six hexadecimal digits: red, green, blue.
    std::string HTMLColor = "000000";
    // Red in the lowest byte, green in the second, blue in the third.
    uint32_t RGBColor = 0;

    // Stores the value and sets HTMLColor to its red, green and blue in capitals.
    void SetRGBColor(uint32_t color);
    // Takes a text of exactly six hexadecimal digits (either case, kept as given);
    // any other text leaves both fields as they were.
    void SetHTMLColor(std::string_view text);
};

// "FF0000" for pure red.
std::string RGBToHTML(uint32_t color);
// The colour of six hexadecimal digits; 0 (black) for any other text.
uint32_t HTMLToRGB(std::string_view text);

// The smallest contrast at which text reads well for most visitors (WCAG, level AA).
inline constexpr double kReadableContrast = 4.5;
// The smallest contrast at which a field's edge or a focus ring can be seen (WCAG, level AA).
inline constexpr double kNonTextContrast = 3.0;

// The contrast ratio of two colours given as six hexadecimal digits, from 1
// (the same) to 21 (black on white), in either order; nothing when either text
// is not six hexadecimal digits, as a colour left empty has no ratio.
std::optional<double> ContrastRatio(std::string_view first, std::string_view second);

}  // namespace mq
