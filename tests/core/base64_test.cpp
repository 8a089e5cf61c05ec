// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "persistence/base64.h"

namespace base64_test {

using mq::Base64Decode;
using mq::Base64Encode;

// Checks the Base64 codec both ways: padded output on a single line, known pairs decoding back to
// their plain text, characters outside the alphabet skipped while decoding, and every byte value
// from 0 to 255 surviving a round trip.
TEST(Base64, EncodesWithPaddingOnOneLine) {
    const struct { const char* plain; const char* encoded; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "R3LDtsOfZQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(Base64Decode(c.encoded), c.plain) << c.encoded;
    }
    const std::string longText(300, 'x');
    // 300 input bytes make 400 output characters, and none of them may be a line break.
    EXPECT_EQ(Base64Encode(longText).find('\n'), std::string::npos);
}

TEST(Base64, DecodingSkipsCharactersOutsideTheAlphabet) {
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(Base64Decode(" Zm 9v*YmFy "), "foobar");
    EXPECT_EQ(Base64Decode("\xC3\xA4Zm8="), "fo");
}

TEST(Base64, RoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

}  // namespace base64_test
