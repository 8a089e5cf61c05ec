// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal's two branches share (see terminal.h).
#include "platform/terminal.h"

namespace mq::platform {

std::optional<std::string> ReadSecret(const std::string& prompt) { return ReadTerminalLine(prompt, false); }

bool AskYes(const std::string& prompt) {
    const std::optional<std::string> answer = ReadTerminalLine(prompt, true);
    if (!answer) return false;
    std::string lower;
    for (const char c : *answer) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "y" || lower == "yes";
}

}  // namespace mq::platform
