// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and flags held as text.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "model/conversions.h"
#include "model/errors.h"

namespace conversions_test {

namespace {

// The value, or nothing where the conversion raised ConversionError.
std::optional<int> IntOf(const std::string& text) {
    // The throwing conversion is turned into an optional so the case table can list a failure as
    // nullopt beside the numbers. Only ConversionError is caught, so any other exception still
    // escapes and fails the test.
    try {
        return mq::StrToInt(text);
    } catch (const mq::ConversionError&) {
        return std::nullopt;
    }
}

// This is the same wrapper for flags. For example, "ja" gives nullopt and "-1" gives true.
std::optional<bool> BoolOf(const std::string& text) {
    try {
        return mq::StrToBool(text);
    } catch (const mq::ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

// The table fixes the accepted grammar. An optional sign, leading zeros and surrounding ASCII
// blanks are allowed. Decimals, hexadecimal, exponents and inner blanks are rejected. INT_MAX and
// INT_MIN pass, and each value one beyond them fails rather than wrapping.
TEST(Conversions, WholeNumbersThatFitAnInt) {
    const struct {
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {" \t12\r\n", 12},  // blanks and line breaks around it are ignored
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},  // one past either end
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"\xC2\xA0" "5", std::nullopt},  // a no-break space is not a blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntOf(c.text), c.value) << "\"" << c.text << "\"";
        // No case expects -99, so an untouched value can be told from a written one. For "42" it
        // becomes 42, while for "12a" it stays -99.
        int value = -99;
        // The non-throwing form must agree with the throwing one: it returns true exactly where
        // IntOf has a value.
        EXPECT_EQ(mq::TryStrToInt(c.text, value), c.value.has_value()) << "\"" << c.text << "\"";
        // A failed try leaves the value as it was.
        EXPECT_EQ(value, c.value.value_or(-99)) << "\"" << c.text << "\"";
    }
}

// Both messages quote the rejected text in double quotes. ClassName reports "EConvertError",
// whatever the C++ type is called.
TEST(Conversions, TheErrorNamesTheText) {
    try {
        // The input holds non-ASCII bytes, which the message must carry through unchanged.
        mq::StrToInt("zwölf");
        FAIL() << "no error";
    } catch (const mq::ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"zwölf\" is not a valid integer value");
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
    try {
        mq::StrToBool("ja");
        FAIL() << "no error";
    } catch (const mq::ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"ja\" is not a valid boolean value");
    }
}

// The words true and false pass in any letter case. Any number passes too: zero in any spelling
// ("0", "-0", "0.0") is false, and every other value ("0.5", ".5", "5.", "+2") is true. Other
// words, prefixes, hexadecimal and exponents fail.
TEST(Conversions, FlagsAreWordsInAnyCaseOrNumbers) {
    const struct {
        std::string text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true},
        {"TRUE", true},
        {"false", false},
        {"fAlSe", false},
        {" true\r\n", true},
        {"-1", true},  // what the program writes
        {"0", false},
        {"1", true},
        {"+2", true},
        {"0.0", false},
        {"-0", false},
        {"0.5", true},
        {".5", true},
        {"5.", true},
        {"", std::nullopt},
        {"t", std::nullopt},
        {"truee", std::nullopt},
        {"yes", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BoolOf(c.text), c.value) << "\"" << c.text << "\"";
}

}  // namespace conversions_test
