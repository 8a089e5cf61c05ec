// SPDX-License-Identifier: GPL-3.0-or-later
// The two branches of test_system.h. Built outside the unity batches, so that
// the system's headers (windows.h's macros above all) stay in this file.
#include "test_system.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/files.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Declared here so that posix_spawn below can hand the child this process's environment, including
// any variables the tests set with SetEnvironment.
extern char** environ;
#endif

namespace mqtest {

using mq::platform::PathFromUtf8;
using mq::platform::Utf8FromPath;

#ifdef _WIN32

std::string MakeTempFolder(const std::string& prefix) {
    // %TEMP% is the user's own; a name no one holds yet is taken by creating it.
    static std::mt19937 random(std::random_device{}());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    // The generator is seeded once per process, so later calls go on with the sequence instead of
    // trying the same names again. CreateDirectoryW succeeds only for a name that does not exist
    // yet; a taken name gives ERROR_ALREADY_EXISTS and the next number is tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = temp / PathFromUtf8(prefix + std::to_string(random()));
        if (::CreateDirectoryW(folder.c_str(), nullptr)) return Utf8FromPath(folder);
        // Any other failure, such as a missing or unwritable temporary folder, would fail again
        // for every name, so the loop stops at once.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

// With nullopt the value is an empty wide string, and _wputenv_s with an empty value removes the
// variable from the C runtime's copy; SetEnvironmentVariableW removes it from the system's copy
// when given nullptr.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wideName = mq::platform::WideFromUtf8(name);
    const std::wstring wideValue = value ? mq::platform::WideFromUtf8(*value) : std::wstring();
    // The C runtime keeps a copy of its own (std::getenv), the system another (GetTempPathW).
    ::_wputenv_s(wideName.c_str(), wideValue.c_str());
    ::SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr);
}

// The current attributes are read first so that only the read-only bit changes and every other
// attribute stays as it was. A missing file gives INVALID_FILE_ATTRIBUTES, and that throws.
void SetReadOnly(const std::string& path, bool readOnly) {
    const std::wstring name = PathFromUtf8(path).native();
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw std::runtime_error("no file " + path);
    ::SetFileAttributesW(name.c_str(), readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                                : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

// Does nothing on Windows; the mask is ignored.
ScopedUmask::ScopedUmask(unsigned) {}
ScopedUmask::~ScopedUmask() = default;

// _dup keeps a second descriptor for the real standard input so the destructor can put it back.
// The null device is copied onto descriptor 0 and its own descriptor is closed, because 0 now
// refers to it.
StandardInputFromNothing::StandardInputFromNothing() : saved_(::_dup(0)) {
    const int nothing = ::_open("NUL", _O_RDONLY);
    ::_dup2(nothing, 0);
    ::_close(nothing);
}
// Puts the saved input back on 0, then closes the extra descriptor.
StandardInputFromNothing::~StandardInputFromNothing() {
    ::_dup2(saved_, 0);
    ::_close(saved_);
}

// Windows has no permission bits, so every path gives 0.
unsigned ModeOf(const std::string&) { return 0; }

namespace {

// One argument as the C runtime's parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// The handle is inheritable, so a child created with handle inheritance on can write to it.
// CREATE_ALWAYS empties an existing file. The share flags let the test open the file while the
// handle is still held.
HANDLE OpenForChild(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(PathFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// The command line is the quoted program followed by each quoted argument. The program path is
// also passed as the application name, so no search path is used. CreateProcessW may write into
// its command-line buffer, which is why it gets the data of a non-const string.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutPath,
               const std::string& stderrPath) {
    std::wstring commandLine = Quoted(mq::platform::WideFromUtf8(program));
    for (const std::string& arg : args) commandLine += L" " + Quoted(mq::platform::WideFromUtf8(arg));
    const HANDLE out = OpenForChild(stdoutPath), err = OpenForChild(stderrPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // The child gets no standard input; only output and error go to the files.
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Stays -1 when either file could not be opened, the process could not be created, or its exit
    // code could not be read.
    int status = -1;
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        ::CreateProcessW(PathFromUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         nullptr, &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    // The parent's handles are closed only after the child has ended; the child had its own
    // inherited copies.
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) ::CloseHandle(err);
    return status;
}

// On Windows the only state is the handle that holds the file open.
struct FailingSave::Saved {
    HANDLE holder;
};

// Without FILE_SHARE_DELETE, any attempt to rename over the file or delete it fails while this
// handle is open. OPEN_EXISTING makes a missing file an error. The byte count has no use in this
// branch.
FailingSave::FailingSave(const std::string& path, std::size_t) : saved_(std::make_unique<Saved>()) {
    // Readers are let in; whoever wants to replace or remove the file is not.
    saved_->holder = ::CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (saved_->holder == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path + " open");
}

// Closing the handle lets the file be replaced again.
FailingSave::~FailingSave() {
    ::CloseHandle(saved_->holder);
}

#else

// mkdtemp replaces the six X's in place and creates the folder with mode 0700, which is why the
// pattern's own buffer is passed. The changed pattern is the folder's path.
std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = Utf8FromPath(std::filesystem::temp_directory_path() / (prefix + "XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    // The last argument 1 lets setenv overwrite a value that is already set.
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

// The whole permission set is replaced with 0444 or 0644, not just the write bits. A file at 0600
// therefore ends at 0644 once the protection is lifted.
void SetReadOnly(const std::string& path, bool readOnly) {
    if (::chmod(path.c_str(), readOnly ? 0444 : 0644) != 0) throw std::runtime_error("cannot change " + path);
}

// umask returns the previous mask, which is kept for the destructor. Example: with 077, a file
// created with 0666 gets 0600.
ScopedUmask::ScopedUmask(unsigned mask) : saved_(::umask(static_cast<mode_t>(mask))) {}
ScopedUmask::~ScopedUmask() { ::umask(static_cast<mode_t>(saved_)); }

// dup2 does not copy O_CLOEXEC to descriptor 0, so the replaced standard input is still inherited
// by spawned programs.
StandardInputFromNothing::StandardInputFromNothing() : saved_(::dup(STDIN_FILENO)) {
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    ::close(nothing);
}
StandardInputFromNothing::~StandardInputFromNothing() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
}

// st starts zeroed, so a failed stat gives 0. The mask 07777 keeps the permission, setuid, setgid
// and sticky bits and drops the file type, so a regular file's 0100644 gives 0644.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutPath,
               const std::string& stderrPath) {
    // argv[0] is the program path, followed by the arguments and a closing null. The pointers
    // point into strings, which outlive the posix_spawn call.
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    // In the child, descriptors 1 and 2 are opened on the two files, created with 0644 under the
    // umask and emptied. Standard input is left as this process has it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int result = -1;
    // posix_spawn takes the path as given, with no PATH search. A non-zero result means no child
    // was started, and the status stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status, so it also counts as -1.
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// On POSIX the state is the limit and the SIGXFSZ handler as they were before, so the destructor
// can restore both.
struct FailingSave::Saved {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

// Only the soft limit is lowered and the hard limit is kept, so the destructor can raise it back.
// SIGXFSZ is ignored before the limit falls, so no write in between can end the process. The path
// has no use in this branch.
FailingSave::FailingSave(const std::string&, std::size_t bytes) : saved_(std::make_unique<Saved>()) {
    ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
    rlimit small = saved_->limit;
    small.rlim_cur = bytes;
    saved_->handler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
}

// The limit is restored before the handler, so no write can pass the small limit while the default
// action is back.
FailingSave::~FailingSave() {
    ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
    ::signal(SIGXFSZ, saved_->handler);
}

#endif

}  // namespace mqtest
