// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's few words with a person at a terminal: whether standard
// error is one (a progress line may be drawn there), a secret typed without
// echo, a yes or no. termios on POSIX systems (terminal_posix.cpp), the
// console's modes on Windows (terminal_windows.cpp).
#include <optional>
#include <string>

namespace mq::platform {

// Standard error is a terminal: a progress line may be drawn and redrawn there.
bool ErrorIsTerminal();
// A person can be asked: standard input is a terminal (a run with its input from
// a file or a pipe never asks), and the terminal can be reached.
bool CanAsk();
// Shows `prompt` on the terminal and reads a line, shown as typed or not; nothing
// when no one can be asked or the input ended. (The branch of each system.)
std::optional<std::string> ReadTerminalLine(const std::string& prompt, bool echo);
// A line typed without being shown.
std::optional<std::string> ReadSecret(const std::string& prompt);
// Shows `prompt` and reads a line; true only for "y" or "yes" (any case).
bool AskYes(const std::string& prompt);

}  // namespace mq::platform
