// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace mq::cli {

namespace {

// The controlling terminal, read and written directly: standard input and
// output may be files or pipes while a person still sits at the terminal.
class Terminal {
public:
    // Fails with -1 when there is no controlling terminal, and Open() reports that. O_NOCTTY keeps
    // the terminal from becoming this process's controlling terminal, and O_CLOEXEC keeps it from
    // child processes.
    Terminal() : fd_(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {}
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is deleted so that the descriptor is closed exactly once.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool Open() const { return fd_ >= 0; }

    // Loops over partial writes, and gives up silently on an error or a zero-byte write.
    void Write(const std::string& text) const {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // Reads a byte at a time so nothing past the newline is used up, and drops each '\r'. At end
    // of input, it returns the partial line, or nullopt if nothing was read. An empty line typed
    // with Enter gives "" and not nullopt.
    std::optional<std::string> ReadLine() const {
        std::string line;
        char c;
        for (;;) {
            const ssize_t n = ::read(fd_, &c, 1);
            if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
            if (c == '\n') return line;
            if (c != '\r') line += c;
        }
    }

    int Fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// Opens the terminal in a temporary object only to test it, and closes it again at once.
bool CanAsk() { return ::isatty(STDIN_FILENO) == 1 && Terminal().Open(); }

std::optional<std::string> ReadSecret(const std::string& prompt) {
    if (!CanAsk()) return std::nullopt;
    Terminal terminal;
    if (!terminal.Open()) return std::nullopt;
    terminal.Write(prompt);
    // If tcgetattr fails, the secret is read with echo on. TCSAFLUSH also drops input typed before
    // the prompt. The saved settings are put back after reading, and a newline is written because
    // the Enter key was not echoed.
    termios saved{};
    const bool echoOff = ::tcgetattr(terminal.Fd(), &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(terminal.Fd(), TCSAFLUSH, &quiet);
    }
    std::optional<std::string> secret = terminal.ReadLine();
    if (echoOff) ::tcsetattr(terminal.Fd(), TCSAFLUSH, &saved);
    terminal.Write("\n");
    return secret;
}

// Only ASCII letters are lowered, and nothing is trimmed. For example, "Y" and "YES" count as yes,
// while " y", an empty line or no input count as no.
bool AskYes(const std::string& prompt) {
    if (!CanAsk()) return false;
    Terminal terminal;
    if (!terminal.Open()) return false;
    terminal.Write(prompt);
    const std::optional<std::string> answer = terminal.ReadLine();
    if (!answer) return false;
    std::string lower;
    for (const char c : *answer) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "y" || lower == "yes";
}

}  // namespace mq::cli
