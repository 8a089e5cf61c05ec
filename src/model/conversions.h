// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers and flags held as text. The document keeps numbers as the text the
// user typed, and the project file, the settings file and the command line
// hold them as text too; each reads them through these.
#include <string_view>

namespace mq {

// "True"/"False" in any letter case; a number is true when it is not zero.
// Anything else raises ConversionError. Surrounding blanks and line breaks are ignored.
bool StrToBool(std::string_view text);
// A flag as the project file and the page's hidden inputs write it: "-1" or "0".
inline const char* BoolToStr(bool value) { return value ? "-1" : "0"; }
// A decimal integer (optional sign) that fits into int; anything else raises
// ConversionError. Surrounding blanks and line breaks are ignored.
int StrToInt(std::string_view text);
// As StrToInt, but returns false instead of raising.
bool TryStrToInt(std::string_view text, int& value);

}  // namespace mq
