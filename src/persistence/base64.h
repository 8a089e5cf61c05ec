// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace mq {

// Standard alphabet (RFC 4648) with "=" padding, all on one line.
std::string Base64Encode(std::string_view bytes);

// Lenient: every character outside the alphabet (line breaks, blanks, stray
// punctuation) is skipped, and decoding stops at the first "=".
std::string Base64Decode(std::string_view text);

}  // namespace mq
