// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/base64.h"

#include <array>

namespace mq {

namespace {
// kAlphabet holds the 64 encoding characters in value order; a 6-bit value from 0 to 63 indexes it
// directly.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time: a 256-entry table that maps every byte to its position in kAlphabet, and
// every byte outside the alphabet to -1. Base64Decode skips any character whose entry is -1.
constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Each group of 3 input bytes becomes 4 characters, and a partial group is padded up to 4. For
    // example, 4 bytes reserve (4+2)/3*4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into one 24-bit value, first byte highest. The four 6-bit slices are
        // then taken from the top down.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // rest is 0, 1 or 2. One leftover byte holds 8 bits, which yields two characters (the low 4
    // bits of the second are zero) plus "==". Two leftover bytes yield three characters plus "=".
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) continue;
        // acc gains 6 bits per character. Once 8 or more are pending, the top 8 pending bits form
        // a byte. For example, "TQ" gives 19 and 16, so acc=19<<6|16=1232 and bits=12→4, giving
        // the byte (1232>>4)&0xFF=77. Fewer than 8 bits left at the end are dropped.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace mq
