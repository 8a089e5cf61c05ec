// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows branch of the file calls (see files.h): wide-character calls
// throughout, the read-only attribute, and ReplaceFileW / MoveFileExW for the
// atomic replace.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

#include "platform/files.h"

namespace mq::platform {

namespace fs = std::filesystem;

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

fs::path PathFromUtf8(std::string_view name) { return fs::path(WideFromUtf8(name)); }

std::string Utf8FromPath(const fs::path& path) {
    std::string utf8 = Utf8FromWide(path.native());
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return utf8;
}

std::FILE* OpenFile(const std::string& name, const char* mode) {
    return ::_wfopen(PathFromUtf8(name).c_str(), WideFromUtf8(mode).c_str());
}

bool IsReadOnlyFile(const std::string& name) {
    const DWORD attributes = ::GetFileAttributesW(PathFromUtf8(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

namespace {

// The errno value that says the same as a Windows error, so that messages and
// the designer's texts read alike on both systems.
int ErrnoFor(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        default:
            return EIO;
    }
}

// Windows says "path not found" also when a part of the folder is a file; POSIX
// systems say "not a directory" then, and so does this.
int ErrnoForMissingFolder(const fs::path& folder) {
    std::error_code ec;
    for (fs::path part = folder; !part.empty(); part = part.parent_path()) {
        const fs::file_status status = fs::status(part, ec);
        if (fs::exists(status)) return fs::is_directory(status) ? ENOENT : ENOTDIR;
        if (part == part.parent_path()) break;
    }
    return ENOENT;
}

// A fresh name beside the target, ".NAME.XXXXXX", as on POSIX systems.
fs::path TemporaryName(const fs::path& folder, const fs::path& target) {
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random(std::random_device{}());
    std::wstring suffix(6, L'x');
    for (wchar_t& c : suffix) c = kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    return folder / (L"." + target.filename().native() + L"." + suffix);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<ReplaceFailure> AtomicReplace(const std::string& name, std::string_view bytes) {
    using Step = ReplaceFailure::Step;
    const fs::path target = PathFromUtf8(name);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = L".";

    // A named temporary file beside the target: Windows has no unnamed files that
    // can be given a name later.
    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryName(folder, target);
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS && attempt < 100) continue;
        return ReplaceFailure{Step::Create, error == ERROR_PATH_NOT_FOUND ? ErrnoForMissingFolder(folder)
                                                                          : ErrnoFor(error)};
    }

    auto fail = [&](Step step) {
        const int err = ErrnoFor(::GetLastError());
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        ::DeleteFileW(temporary.c_str());
        return ReplaceFailure{step, err};
    };

    if (!WriteAll(file, bytes) || !::FlushFileBuffers(file)) return fail(Step::Write);
    const BOOL closed = ::CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!closed) return fail(Step::Write);

    // A folder is never replaced by a file (ReplaceFileW would not always refuse).
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::DeleteFileW(temporary.c_str());
        return ReplaceFailure{Step::Replace, EISDIR};
    }
    // ReplaceFileW keeps the target's attributes and security. It says "not found"
    // for a new target, and "cannot move the replacement" once it has taken the old
    // file away; either way the file is then simply moved into place.
    if (!::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            ::SetLastError(error);
            return fail(Step::Replace);
        }
        if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return fail(Step::Replace);
        }
    }
    return std::nullopt;
}

int CreatePrivateFolder(const std::string& name) {
    // The folders this makes lie in the user's own profile, whose permissions
    // every new folder inherits.
    return ::CreateDirectoryW(PathFromUtf8(name).c_str(), nullptr) ? 0 : ErrnoFor(::GetLastError());
}

}  // namespace mq::platform
