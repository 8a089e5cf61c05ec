// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows branch of the terminal (see terminal.h): the console, CONIN$ and
// CONOUT$, its echo turned off for a secret; text in UTF-16, as the console's
// wide calls take it.
#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/terminal.h"

namespace mq::platform {

namespace {

// Holds the console's input and output, opened by name, so they reach the console even when the
// standard handles are redirected. Copying is deleted because the destructor closes both handles.
class Console {
public:
    // A failed open leaves INVALID_HANDLE_VALUE. Open and the destructor both check for it, so one
    // handle may be open while the other is not.
    Console()
        : in_(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr)),
          out_(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr)) {}
    // Each handle is closed only if it was opened.
    ~Console() {
        if (in_ != INVALID_HANDLE_VALUE) ::CloseHandle(in_);
        if (out_ != INVALID_HANDLE_VALUE) ::CloseHandle(out_);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    bool Open() const { return in_ != INVALID_HANDLE_VALUE && out_ != INVALID_HANDLE_VALUE; }
    HANDLE In() const { return in_; }

    // The text is converted to UTF-16 because WriteConsoleW takes wide characters, and the count
    // it is given is in wchar_t units, not bytes. The result of the write is not checked.
    void Write(const std::string& text) const {
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        ::WriteConsoleW(out_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

    // Reads one UTF-16 unit at a time and converts to UTF-8 only at the end, so a character stored
    // as a surrogate pair is joined before conversion. Carriage returns are dropped, since the
    // console ends a line with CR LF.
    std::optional<std::string> ReadLine() const {
        std::wstring line;
        wchar_t c;
        for (;;) {
            DWORD read = 0;
            // A failed read or a zero-length read ends the line. A partial line is still returned;
            // nothing is returned when nothing was typed.
            if (!::ReadConsoleW(in_, &c, 1, &read, nullptr) || read == 0)
                return line.empty() ? std::nullopt : std::optional<std::string>(Utf8FromWide(line));
            if (c == L'\n') return Utf8FromWide(line);
            if (c != L'\r') line += c;
        }
    }

private:
    HANDLE in_;
    HANDLE out_;
};

}  // namespace

bool ErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

// Creates and destroys a throwaway console only to see that both handles can be opened.
bool CanAsk() { return ::_isatty(::_fileno(stdin)) != 0 && Console().Open(); }

std::optional<std::string> ReadTerminalLine(const std::string& prompt, bool echo) {
    // A run whose standard input is redirected never reads the console, even when one exists.
    if (::_isatty(::_fileno(stdin)) == 0) return std::nullopt;
    Console console;
    if (!console.Open()) return std::nullopt;
    console.Write(prompt);
    DWORD saved = 0;
    // Echo is changed only when the current mode could be read, since that mode is what gets
    // restored afterwards.
    const bool quiet = !echo && ::GetConsoleMode(console.In(), &saved);
    // Only ENABLE_ECHO_INPUT is cleared. Line input and the other mode bits stay as they were.
    if (quiet) ::SetConsoleMode(console.In(), saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    std::optional<std::string> line = console.ReadLine();
    if (quiet) {
        ::SetConsoleMode(console.In(), saved);
        // The typed Enter was not echoed, so a newline is written to leave the prompt's line.
        console.Write("\n");
    }
    return line;
}

}  // namespace mq::platform
