// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's few words with a person at a terminal: whether there is
// one, a secret typed without echo, a yes or no. The only place of the program
// that talks to the terminal itself (POSIX termios).
#include <optional>
#include <string>

namespace mq::cli {

// Standard error is a terminal: a progress line may be drawn and redrawn there.
bool ErrorIsTerminal();
// A person can be asked: standard input is a terminal, and the controlling
// terminal can be opened (a run with its input from a file or a pipe never asks).
bool CanAsk();
// Shows `prompt` on the terminal and reads a line without showing it; nothing
// when there is no terminal or the input ended.
std::optional<std::string> ReadSecret(const std::string& prompt);
// Shows `prompt` and reads a line; true only for "y" or "yes" (any case).
bool AskYes(const std::string& prompt);

}  // namespace mq::cli
