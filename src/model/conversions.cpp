// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/conversions.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "model/errors.h"

namespace mq {

namespace {

// An all-blank or empty input has no first non-blank character and yields an empty view.
std::string_view TrimBlanks(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Folds only the ASCII letters A to Z, so other characters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A plain decimal number with an optional sign and fraction ("-1", "0", "2.5").
bool ParseNumber(std::string_view s, double& value) {
    // At most one dot and at least one digit: "5." and ".5" pass, "-", "." and "1e3" fail.
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') i = 1;
    bool digits = false, dot = false;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] >= '0' && s[j] <= '9') digits = true;
        else if (s[j] == '.' && !dot) dot = true;
        else return false;
    }
    if (!digits) return false;
    // strtod needs a terminated string, which a string_view need not be, hence the copy.
    value = std::strtod(std::string(s).c_str(), nullptr);
    return true;
}

}  // namespace

// "-1" and "2.5" give true, "0.0" gives false, "yes" throws; the message quotes the untrimmed
// input.
bool StrToBool(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    double v = 0;
    if (ParseNumber(s, v)) return v != 0;
    throw ConversionError("\"" + std::string(text) + "\" is not a valid boolean value", std::string(text));
}

bool TryStrToInt(std::string_view text, int& value) {
    std::string_view s = TrimBlanks(text);
    // from_chars takes a minus sign but no plus sign, so a leading "+" is dropped here.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // Rejects trailing text ("12abc") and values beyond int ("3000000000"); `value` keeps its old
    // content on failure.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

int StrToInt(std::string_view text) {
    int v = 0;
    if (!TryStrToInt(text, v))
        throw ConversionError("\"" + std::string(text) + "\" is not a valid integer value", std::string(text));
    return v;
}

}  // namespace mq
