// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where things lie on disk, and how resource text files are read.
//
// A AppFolders is a small value: the application folder (read-only resources
// beside the program) and the application data folder (the per-user files).
// Both are detected unless given explicitly, which is what tests and the
// command line's --app-folder / --data-folder do. Every folder ends with "/",
// so a file name is simply appended.
#include <string>
#include <string_view>

namespace mq {

class AppFolders {
public:
    // Detects both folders: the application folder from the running
    // executable, the data folder $XDG_CONFIG_HOME/mailquill/ (default
    // ~/.config/mailquill/; on Windows %APPDATA%/mailquill/). The system's
    // answers come from platform/folders.h.
    AppFolders();
    // Explicit folders; an empty text means "detect this one".
    AppFolders(std::string applicationFolder, std::string dataFolder);

    std::string GetApplicationFolder() const;
    std::string GetApplicationFolder(std::string_view name) const;
    // Not created here; CreateSettingFile and ConfigFile::Init create it.
    std::string GetApplicationDataFolder() const;
    std::string GetApplicationDataFolder(std::string_view name) const;

    static std::string GetHomeDir();
    // $TMPDIR, or /tmp when it is not set (on Windows: %TMP% or %TEMP%).
    static std::string GetTempFolder();
    static std::string GetTempFolder(std::string_view name);

    // The file's text with CR LF after every line, the last one included,
    // whatever line ends the file used (LF, CR LF or CR); an empty file gives
    // one CR LF. Other bytes are not touched. Raises FileAccessError naming the
    // file when it cannot be read.
    static std::string OpenTextFile(const std::string& path);
    std::string OpenTextFileFromAppPath(std::string_view name) const;

    // The default interface language.
    static std::string GetLanguage();

    // The application folder for an executable path: the executable's folder,
    // the bundle's resource folder for an executable inside "app/Contents/MacOS",
    // and <prefix>/share/mailquill/ for an installed <prefix>/bin program whose
    // folder holds no "lang.ini" while that share folder exists.
    static std::string ApplicationFolderForExecutable(const std::string& exePath);

    // A file (not a folder) exists at path.
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);

private:
    std::string applicationFolder_;
    std::string dataFolder_;
};

}  // namespace mq
