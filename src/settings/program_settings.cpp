// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/program_settings.h"

#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <system_error>

#include "model/conversions.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "platform/files.h"
#include "settings/language.h"

namespace mq {

namespace {

constexpr const char* kSettingsFile = "ProgramSettings.ini";
constexpr const char* kMissingSettingsFile = "Setting-file doesnt exist!";
// ReadSettingsIniFile returns this for a missing key, and IsFirstStart counts it as a first start.
constexpr const char* kMissingValue = "Error";

// The slot is a function-local static, so it exists at its first use. GetInstance and SetInstance
// share it.
std::unique_ptr<ProgramSettings>& InstanceSlot() {
    static std::unique_ptr<ProgramSettings> instance;
    return instance;
}

void ConfigureIni(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetSpaces(false);  // "lang=Deutsch", the way INI files are usually written by hand
}

void LoadIni(const std::string& path, CSimpleIniA& ini) {
    ConfigureIni(ini);
    if (ini.LoadData(ReadWholeFile(path)) < 0) throw FileAccessError("Cannot read settings file \"" + path + "\"");
}

// Serialise and replace the file atomically, so a failed write never leaves a
// truncated settings file behind.
void SaveIni(const CSimpleIniA& ini, const std::string& path) {
    std::string text;
    if (ini.Save(text) < 0) throw FileAccessError("Cannot write settings file \"" + path + "\"");
    // The text is written only after Save has succeeded, so a serialising failure touches no file.
    WriteFileAtomically(path, text);
}

// One level only: a missing parent folder is not created.
// Creates the folder and any missing parents (a fresh account may have no
// ~/.config yet), each private to the user as the XDG base-directory rules ask.
bool EnsureFolder(const std::string& folder) {
    // The path is walked piece by piece. For "/home/u/.config/mailquill/" the pieces are "/",
    // "home", "u", ".config", "mailquill" and a final empty one from the trailing slash, which is
    // skipped. Each missing prefix is created in turn.
    if (AppFolders::DirectoryExists(folder)) return true;
    std::filesystem::path partial;
    for (const auto& part : platform::PathFromUtf8(folder)) {
        partial /= part;
        const std::string name = platform::Utf8FromPath(partial);
        if (part.empty() || AppFolders::DirectoryExists(name)) continue;
        // EEXIST counts as success, because the folder may appear between the existence check and
        // the creation.
        if (const int error = platform::CreatePrivateFolder(name); error != 0 && error != EEXIST) return false;
    }
    return AppFolders::DirectoryExists(folder);
}

}  // namespace

ProgramSettings::ProgramSettings(const AppFolders& platform, Reporter& reporter)
    : platform_(platform), reporter_(reporter), settingsFile_(platform.GetApplicationDataFolder(kSettingsFile)) {
    // The settings file is handled first. A missing lang.ini then gives an empty table, so
    // languages_ ends up empty rather than raising.
    CreateSettingFile();
    languages_ = LanguageTable::LoadFile(platform_.GetApplicationFolder("lang.ini")).Sections();
}

ProgramSettings& ProgramSettings::GetInstance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        // The silent reporter is static, so the reference that the lazily made instance holds
        // stays valid for the whole run.
        static SilentReporter silent;
        slot = std::make_unique<ProgramSettings>(AppFolders(), silent);
    }
    return *slot;
}

// This destroys the previous instance, so callers must not keep a reference from GetInstance
// across this call.
void ProgramSettings::SetInstance(std::unique_ptr<ProgramSettings> instance) { InstanceSlot() = std::move(instance); }

bool ProgramSettings::SettingsFileExists() const { return AppFolders::FileExists(settingsFile_); }

void ProgramSettings::CreateSettingFile() {
    if (SettingsFileExists()) return;
    // When the folder cannot be made, nothing is written, and the settings file stays missing.
    if (!EnsureFolder(platform_.GetApplicationDataFolder())) return;

    CSimpleIniA ini;
    ConfigureIni(ini);
    // The new file takes the detected system language, not a fixed one.
    ini.SetValue(kLanguage.section, kLanguage.key, AppFolders::GetLanguage().c_str());
    ini.SetValue(kFirstStart.section, kFirstStart.key, kFirstStart.def);
    // Written into every new file so that the user can find and change it.
    ini.SetValue(kFormMailerKey.section, kFormMailerKey.key, std::to_string(kFormMailerKey.def).c_str());
    try {
        SaveIni(ini, settingsFile_);
    } catch (const FileAccessError&) {
        // Not written; every later read then says that the file is missing.
    }
}

std::string ProgramSettings::ReadSettingsIniFile(const std::string& section, const std::string& key) {
    // Only this read reports a missing file; ReadQuietly and both Read overloads return their
    // default silently.
    if (!SettingsFileExists()) {
        reporter_.ShowMessage(kMissingSettingsFile);
        return "";
    }
    return ReadQuietly(section, key, kMissingValue);
}

std::string ProgramSettings::ReadQuietly(const std::string& section, const std::string& key,
                                         const std::string& def) const {
    if (!SettingsFileExists()) return def;
    CSimpleIniA ini;
    LoadIni(settingsFile_, ini);
    return ini.GetValue(section.c_str(), key.c_str(), def.c_str());
}

void ProgramSettings::WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
    if (!SettingsFileExists()) return;
    CSimpleIniA ini;
    LoadIni(settingsFile_, ini);
    ini.SetValue(section.c_str(), key.c_str(), value.c_str());
    SaveIni(ini, settingsFile_);
}

bool ProgramSettings::IsFirstStart() {
    const std::string first = ReadSettingsIniFile(kFirstStart.section, kFirstStart.key);
    // A missing key reads as "Error" and counts as a first start. A missing file reads as "",
    // after the message, and does not count.
    return first == "1" || first == kMissingValue;
}

void ProgramSettings::SetInitialLanguage(const std::string& language) {
    SetLanguage(language);
    // The language is written before the flag. If that first write throws, the flag stays "1" and
    // the next start asks again.
    Write(kFirstStart, "0");
}

void ProgramSettings::SetLanguage(const std::string& language) {
    // Empty text stores the detected system language.
    Write(kLanguage, language.empty() ? AppFolders::GetLanguage() : language);
}

std::string ProgramSettings::Read(const TextSetting& setting) const {
    // A nullptr default is resolved to the system language on every call.
    return ReadQuietly(setting.section, setting.key, setting.def ? setting.def : AppFolders::GetLanguage());
}

void ProgramSettings::Write(const TextSetting& setting, const std::string& value) {
    WriteSetting(setting.section, setting.key, value);
}

std::string ProgramSettings::LanguageShort() { return LanguageCode(Read(kLanguage)); }

namespace {

int ReadFrom(const CSimpleIniA& ini, const IntSetting& setting) {
    int value = 0;
    // Empty, non-numeric and out-of-range values all give the default. For kRecentFilesShown, "30"
    // and "0" give 5, while "12" gives 12.
    if (!TryStrToInt(ini.GetValue(setting.section, setting.key, ""), value) || value < setting.min ||
        value > setting.max)
        return setting.def;
    return value;
}

}  // namespace

int ProgramSettings::Read(const IntSetting& setting) {
    if (!SettingsFileExists()) return setting.def;
    CSimpleIniA ini;
    LoadIni(settingsFile_, ini);
    return ReadFrom(ini, setting);
}

void ProgramSettings::Write(const IntSetting& setting, int value) {
    WriteSetting(setting.section, setting.key, std::to_string(value));
}

std::vector<std::string> ProgramSettings::RecentFiles() {
    std::vector<std::string> files;
    if (!SettingsFileExists()) return files;
    // One read of the file for the whole list.
    CSimpleIniA ini;
    LoadIni(settingsFile_, ini);
    // Only File1 to File<shown> are read, and empty and repeated paths are skipped. For example,
    // File1=a, File2="", File3=a, File4=b gives [a, b].
    const int shown = ReadFrom(ini, kRecentFilesShown);
    for (int i = 1; i <= shown; ++i) {
        const std::string path = ini.GetValue("LastUsed", ("File" + std::to_string(i)).c_str(), "");
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    return files;
}

void ProgramSettings::StoreRecentFiles(const std::vector<std::string>& files) {
    if (!SettingsFileExists()) return;
    // One write of the file for the whole list.
    CSimpleIniA ini;
    LoadIni(settingsFile_, ini);
    // 20 matches kRecentFilesShown's maximum. Keys past the list are deleted, so a shorter list
    // leaves no stale entries; three files set File1 to File3 and delete File4 to File20.
    for (int i = 1; i <= 20; ++i) {
        const std::string key = "File" + std::to_string(i);
        if (i <= static_cast<int>(files.size()))
            ini.SetValue("LastUsed", key.c_str(), files[static_cast<size_t>(i - 1)].c_str());
        else
            ini.Delete("LastUsed", key.c_str());
    }
    SaveIni(ini, settingsFile_);
}

void ProgramSettings::AddRecentFile(const std::string& path) {
    std::vector<std::string> files = RecentFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    // For example, with [b, a, c] and three shown, adding a gives [a, b, c]. Adding d then gives
    // [d, a, b, c], cut back to [d, a, b].
    const auto shown = static_cast<size_t>(Read(kRecentFilesShown));
    if (files.size() > shown) files.resize(shown);
    StoreRecentFiles(files);
}

void ProgramSettings::RemoveRecentFile(const std::string& path) {
    std::vector<std::string> files = RecentFiles();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    StoreRecentFiles(files);
}

// For example, "Deutsch" gives "de_formmailer.htm", and an unlisted language gives
// "en_formmailer.htm".
std::string ProgramSettings::GetHelpFormmailHtmFile() { return LanguageShort() + "_formmailer.htm"; }

void ConfigFile::Init(const AppFolders& platform, const std::string& languageShort) {
    // The result is ignored; a folder that could not be made shows up as a failed copy below,
    // which is swallowed.
    EnsureFolder(platform.GetApplicationDataFolder());
    for (const std::string name : {"formmailers.xml", "vorlagen.xml"}) {
        const std::string target = platform.GetApplicationDataFolder(name);
        if (AppFolders::FileExists(target)) continue;
        std::string source = platform.GetApplicationFolder(name);
        if (name == "vorlagen.xml") {
            // For example, "fr" uses "vorlagen_fr.xml" when it exists, and otherwise the plain
            // "vorlagen.xml".
            const std::string own = platform.GetApplicationFolder("vorlagen_" + languageShort + ".xml");
            if (AppFolders::FileExists(own)) source = own;
        }
        try {
            // The source bytes are copied unchanged, and the target is replaced atomically.
            WriteFileAtomically(target, ReadWholeFile(source));
        } catch (const FileAccessError&) {
            // Reading the missing copy later raises a clear error; nothing to say now.
        }
    }
}

}  // namespace mq
