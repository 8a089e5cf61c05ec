// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX branch of the terminal (see terminal.h): the controlling terminal,
// /dev/tty, read and written directly, since standard input and output may be
// files or pipes while a person still sits at the terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace mq::platform {

namespace {

// Owns one descriptor on /dev/tty for the length of a single prompt and closes it when destroyed,
// so it is neither copied nor assigned.
class Terminal {
public:
    // O_NOCTTY keeps the open from making /dev/tty the controlling terminal of a process that has
    // none. O_CLOEXEC keeps the descriptor out of child programs. A failed open leaves fd_ at -1,
    // which Open reports.
    Terminal() : fd_(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {}
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    bool Open() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Loops because write may take only part of the text. An error or a zero-byte write drops the
    // rest, so a prompt may be cut short.
    void Write(const std::string& text) const {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // Reads one byte at a time, so nothing past the newline is taken from the terminal. Carriage
    // returns are dropped. At end of input, "ab" comes back as "ab"; an immediate end gives
    // nothing.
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

private:
    int fd_;
};

}  // namespace

bool ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// Opens and closes a throwaway terminal only to learn whether it can be reached.
bool CanAsk() { return ::isatty(STDIN_FILENO) == 1 && Terminal().Open(); }

std::optional<std::string> ReadTerminalLine(const std::string& prompt, bool echo) {
    // Like CanAsk, a run whose standard input is a file or a pipe never reads the terminal, even
    // when one exists.
    if (::isatty(STDIN_FILENO) != 1) return std::nullopt;
    Terminal terminal;
    if (!terminal.Open()) return std::nullopt;
    terminal.Write(prompt);
    termios saved{};
    // Echo is turned off only when the current settings could be read, since those settings are
    // what gets restored. If tcgetattr fails, the secret is read with echo on.
    const bool quiet = !echo && ::tcgetattr(terminal.Fd(), &saved) == 0;
    if (quiet) {
        termios hidden = saved;
        // Only the echo bit is cleared. TCSAFLUSH drops any input typed ahead before the hidden
        // read begins.
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(terminal.Fd(), TCSAFLUSH, &hidden);
    }
    std::optional<std::string> line = terminal.ReadLine();
    if (quiet) {
        ::tcsetattr(terminal.Fd(), TCSAFLUSH, &saved);
        // The newline typed after the secret was not echoed, so one is written to leave the
        // prompt's line.
        terminal.Write("\n");
    }
    return line;
}

}  // namespace mq::platform
