// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/app_folders.h"

#include <filesystem>
#include <system_error>

#include "persistence/file_io.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace mq {

namespace fs = std::filesystem;

namespace {

// An empty folder becomes "/"; a folder that already ends in "/" is unchanged.
std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string DetectApplicationFolder() {
    const std::string exe = platform::ExecutablePath();
    // When neither the executable's path nor the working folder can be had, "./" is used.
    if (exe.empty()) {
        // When the system does not say, there is nothing better than the working folder.
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        return WithTrailingSlash(ec ? std::string(".") : platform::Utf8FromPath(cwd));
    }
    return AppFolders::ApplicationFolderForExecutable(exe);
}

std::string DetectDataFolder() { return platform::UserSettingsFolder() + "mailquill/"; }

}  // namespace

AppFolders::AppFolders() : AppFolders(std::string(), std::string()) {}

// An empty argument means detect it. A given folder gets a trailing "/" so that a file name can be
// appended directly, as the name-taking getters do.
AppFolders::AppFolders(std::string applicationFolder, std::string dataFolder)
    : applicationFolder_(applicationFolder.empty() ? DetectApplicationFolder()
                                                   : WithTrailingSlash(std::move(applicationFolder))),
      dataFolder_(dataFolder.empty() ? DetectDataFolder() : WithTrailingSlash(std::move(dataFolder))) {}

std::string AppFolders::GetApplicationFolder() const { return applicationFolder_; }

std::string AppFolders::GetApplicationFolder(std::string_view name) const {
    return applicationFolder_ + std::string(name);
}

std::string AppFolders::GetApplicationDataFolder() const { return dataFolder_; }

std::string AppFolders::GetApplicationDataFolder(std::string_view name) const {
    return dataFolder_ + std::string(name);
}

std::string AppFolders::GetHomeDir() { return platform::HomeFolder(); }

std::string AppFolders::GetTempFolder() { return platform::TempFolder(); }

std::string AppFolders::GetTempFolder(std::string_view name) { return GetTempFolder() + std::string(name); }

std::string AppFolders::OpenTextFile(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    // Line by line: a line ends at LF, CR LF or a lone CR; a break at the very
    // end does not open another line, and an empty file is one empty line.
    std::string out;
    // Room for the bytes plus a guess at the added CRs, so most files need no regrowth.
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    size_t i = 0;
    const size_t n = bytes.size();
    // A do-loop so that an empty file still yields one line, "\r\n". Example: "a\nb" gives
    // "a\r\nb\r\n", and "a\n\n" gives "a\r\n\r\n".
    do {
        size_t end = i;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        out.append(bytes, i, end - i);
        out += "\r\n";
        // A CR directly followed by LF is one break, not two lines.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
        i = end + 1;
    } while (i < n);
    return out;
}

std::string AppFolders::OpenTextFileFromAppPath(std::string_view name) const {
    return OpenTextFile(GetApplicationFolder(name));
}

// Always "Deutsch"; nothing is read from the system or the settings.
std::string AppFolders::GetLanguage() { return "Deutsch"; }

std::string AppFolders::ApplicationFolderForExecutable(const std::string& exePath) {
    std::string folder = exePath;
    const auto slash = folder.rfind('/');
    // A bare file name without a folder gives "./".
    folder = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);

    static constexpr std::string_view kBundleExe = "app/Contents/MacOS";
    static constexpr std::string_view kBundleRes = "app/Contents/Resources";
    // Inside a macOS bundle the resources lie in Contents/Resources:
    // ".../Mailquill.app/Contents/MacOS/" becomes ".../Mailquill.app/Contents/Resources/".
    if (const auto pos = folder.find(kBundleExe); pos != std::string::npos) {
        folder.replace(pos, kBundleExe.size(), kBundleRes);
        return folder;
    }

    // An installed program keeps its resources in <prefix>/share/mailquill/;
    // a program run in place (the build folder) has them beside itself.
    const fs::path dir = platform::PathFromUtf8(folder).parent_path();  // without the trailing "/"
    // lang.ini beside the program marks a run in place. Without it, "/usr/bin/" leads to
    // "/usr/share/mailquill/" when that folder exists; otherwise the executable's own folder
    // stays.
    if (dir.filename() == "bin" && !FileExists(folder + "lang.ini")) {
        const std::string share = WithTrailingSlash(platform::Utf8FromPath(dir.parent_path())) + "share/mailquill/";
        if (DirectoryExists(share)) return share;
    }
    return folder;
}

bool AppFolders::FileExists(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(platform::PathFromUtf8(path), ec);
    // An error, a missing path or a folder all give false.
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool AppFolders::DirectoryExists(const std::string& path) {
    std::error_code ec;
    // The error_code form returns false instead of throwing when the status cannot be read.
    return fs::is_directory(platform::PathFromUtf8(path), ec);
}

}  // namespace mq
