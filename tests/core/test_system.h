// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system calls the core tests make themselves, with a POSIX and a Windows
// branch (test_system.cpp), so that every test file compiles and runs on both.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mqtest {

// True in the Windows build; a test that cannot mean anything there skips with its reason.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// A fresh folder of this process's own below the system's temporary folder
// (private to the user, never at a fixed name); UTF-8, without a trailing "/".
std::string MakeTempFolder(const std::string& prefix);

// Sets (or, with nullopt, removes) an environment variable of this process, for
// the standard library and the system's own calls alike.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// Protects a file against writing as a user does on the system (no write bits on
// POSIX systems, the read-only attribute on Windows), or lifts that protection.
void SetReadOnly(const std::string& path, bool readOnly);

// While alive, the process's umask is `mask` (POSIX systems; Windows has none).
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned saved_ = 0;
};

// While alive, standard input reads from nothing (the null device): no terminal is there to ask.
class StandardInputFromNothing {
public:
    StandardInputFromNothing();
    ~StandardInputFromNothing();
    StandardInputFromNothing(const StandardInputFromNothing&) = delete;
    StandardInputFromNothing& operator=(const StandardInputFromNothing&) = delete;

private:
    int saved_ = -1;
};

// The permission bits of a file's mode (POSIX systems; 0 on Windows).
unsigned ModeOf(const std::string& path);

// Runs a program with the arguments (UTF-8, passed as they are, spaces and all),
// its standard output and error written into the two files; returns its exit
// status, -1 when it could not be started or did not exit by itself.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutPath,
               const std::string& stderrPath);

// While alive, saving the file fails part-way, and the test can see that the old
// file stays whole and no temporary file is left. On POSIX systems no file of
// this process may grow beyond `bytes` (tests run as root, where permissions
// cannot make a write fail; a file-size limit can, and SIGXFSZ is ignored
// meanwhile so the write reports EFBIG instead of ending the test). Windows has
// no such limit; there the file is held open by another handle that does not let
// it be replaced, as a program that has the file open does, so putting the new
// file in its place fails.
class FailingSave {
public:
    FailingSave(const std::string& path, std::size_t bytes);
    ~FailingSave();
    FailingSave(const FailingSave&) = delete;
    FailingSave& operator=(const FailingSave&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace mqtest
