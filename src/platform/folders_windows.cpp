// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows branch of the system's folders (see folders.h), each asked of the
// system in wide characters and handed on as UTF-8.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/files.h"
#include "platform/folders.h"

namespace mq::platform {

namespace {

std::string Utf8Folder(const std::wstring& folder) {
    std::string utf8 = Utf8FromPath(std::filesystem::path(folder));
    if (utf8.empty() || utf8.back() != '/') utf8 += '/';
    return utf8;
}

// A folder the shell knows by its id; empty when it has none for this user.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) folder = Utf8Folder(path);
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::string ExecutablePath() {
    // The buffer grows until the whole path fits (paths may be longer than MAX_PATH).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromPath(std::filesystem::path(path));
        }
        path.resize(path.size() * 2);
    }
}

std::string UserSettingsFolder() {
    const std::string appData = KnownFolder(FOLDERID_RoamingAppData);
    return appData.empty() ? HomeFolder() + "AppData/Roaming/" : appData;
}

std::string HomeFolder() {
    const std::string profile = KnownFolder(FOLDERID_Profile);
    return profile.empty() ? std::string("C:/") : profile;
}

std::string TempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    return length == 0 || length > MAX_PATH ? std::string("C:/Windows/Temp/") : Utf8Folder(std::wstring(buffer, length));
}

}  // namespace mq::platform
