// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file calls that differ between POSIX systems and Windows; files_posix.cpp and
// files_windows.cpp hold the two branches, and the build picks one. File names are
// UTF-8 inside the program; Windows gets them as wide characters, since its narrow
// calls would read them in the system's code page.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mq::platform {

// A UTF-8 file name as a path for the standard library, and back. On POSIX systems
// the bytes stay as they are (a name there need not be UTF-8); on Windows a path
// comes back with "/" between its parts, as the program writes paths itself.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// Windows' UTF-16 text as UTF-8 and back; bytes that are no UTF-8 become U+FFFD
// rather than failing the call.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);
#endif

// std::fopen with a UTF-8 file name; nullptr and errno as std::fopen.
std::FILE* OpenFile(const std::string& name, const char* mode);

// An existing regular file that is protected against writing on purpose: one
// without any write bit on POSIX systems (decided by the mode, since root may
// write anything), one with the read-only attribute on Windows.
bool IsReadOnlyFile(const std::string& name);

// Where replacing a file failed, and why (an errno value).
struct ReplaceFailure {
    enum class Step { Create, Write, Replace } step;
    int error;
};

// Writes the bytes to a temporary file in the target's folder, flushes them to the
// disk and puts that file in place of the target in one step, so that the target
// is always the whole old or the whole new file. An existing target keeps its
// permissions (mode bits; on Windows its attributes and security); a new one gets
// the system's defaults. On failure the temporary file is removed and the failing
// step returned; nullopt on success.
std::optional<ReplaceFailure> AtomicReplace(const std::string& name, std::string_view bytes);

// Creates one folder, private to the user where the system has modes (0700).
// Returns 0 or an errno value (EEXIST when something is there already).
int CreatePrivateFolder(const std::string& name);

}  // namespace mq::platform
