// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user program settings in "ProgramSettings.ini" (interface language,
// first-start flag, the form mailer's scrambling key) and the first-use copies
// of the per-user data files.
//
// Every operation opens the settings file anew and, when it writes, replaces
// it atomically; nothing is cached, so a value changed on disk by someone else
// counts at the next call.
#include <memory>
#include <string>
#include <vector>

#include "model/reporter.h"
#include "settings/app_folders.h"

namespace mq {

// The byte that scrambles addresses and texts in the generated page; the form
// mailer on the server must use the same one.
inline constexpr int kDefaultFormMailerKey = 77;
// The largest page an export may make, in MB, unless Export/MaxPageMB says otherwise.
inline constexpr int kDefaultMaxPageMB = 64;

// A whole-number entry of ProgramSettings.ini: where it is kept, the value it
// has while the file or the key is missing, and the range outside which a
// stored value counts as missing too. Adding one is a row here and a control
// in the program settings dialog.
struct IntSetting {
    const char* section;
    const char* key;
    int def;
    int min;
    int max;
};

// How many recent projects the "Datei" menu lists.
inline constexpr IntSetting kRecentFilesShown{"LastUsed", "ShownNumber", 5, 1, 20};
// The byte that scrambles the page's addresses and texts.
inline constexpr IntSetting kFormMailerKey{"FormMailer", "Key", kDefaultFormMailerKey, 0, 255};
// The largest page an export may make, in MB.
inline constexpr IntSetting kMaxPageMB{"Export", "MaxPageMB", kDefaultMaxPageMB, 1, 4096};

// A text entry of ProgramSettings.ini: where it is kept and the value it has while
// the file or the key is missing (nullptr: the system's interface language).
struct TextSetting {
    const char* section;
    const char* key;
    const char* def;
};

// The interface language: a section name of "lang.ini" ("Deutsch").
inline constexpr TextSetting kLanguage{"Language", "lang", nullptr};
// "1" until the first start has asked for the language, then "0".
inline constexpr TextSetting kFirstStart{"Language", "first", "1"};

class ProgramSettings {
public:
    // Fixes the settings file path, creates the file when it is missing and
    // reads the offered languages (the section names of the application
    // folder's "lang.ini", in file order; none without that file). A table
    // that is there but cannot be read raises FileAccessError.
    ProgramSettings(const AppFolders& platform, Reporter& reporter);

    // The one settings object of the program run. When nobody installed one,
    // it is created with detected folders and a reporter that says nothing.
    static ProgramSettings& GetInstance();
    // The designer and the command line install theirs at start-up; tests
    // install their own and reset with nullptr.
    static void SetInstance(std::unique_ptr<ProgramSettings> instance);

    // A missing settings file is created (with its folder, one level deep)
    // holding the default language, the first-start flag and the scrambling
    // key. An existing file is left as it is. When the folder or the file
    // cannot be made, nothing is written and later reads behave as for a
    // missing file.
    void CreateSettingFile();

    // The value, "Error" when the key is missing. Without a settings file:
    // the message "Setting-file doesnt exist!" and "".
    std::string ReadSettingsIniFile(const std::string& section, const std::string& key);
    // Writes one value; does nothing without a settings file. A failed write
    // raises FileAccessError and leaves the file as it was.
    void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

    bool IsFirstStart();
    void SetInitialLanguage(const std::string& language);
    // An empty language stores "Deutsch".
    void SetLanguage(const std::string& language);
    // "de", "fr", "it" for Deutsch, Français, Italiano; "en" for every other.
    std::string LanguageShort();
    // The stored value of a whole-number setting; its default, without a
    // message, when the file or the key is missing or the value is not a whole
    // number in its range.
    int Read(const IntSetting& setting);
    // Stores the value as it is; does nothing without a settings file.
    void Write(const IntSetting& setting, int value);
    // The stored text, or the setting's default, without a message, when the file or the key is missing.
    std::string Read(const TextSetting& setting) const;
    // Stores the text; does nothing without a settings file.
    void Write(const TextSetting& setting, const std::string& value);
    // The recent projects, newest first (LastUsed/File1, File2, ...).
    std::vector<std::string> RecentFiles();
    // Puts a project at the top of the list, once, and keeps as many as kRecentFilesShown says.
    void AddRecentFile(const std::string& path);
    void RemoveRecentFile(const std::string& path);
    std::string GetHelpFormmailHtmFile();

    const std::vector<std::string>& Languages() const { return languages_; }

    const AppFolders& Platform() const { return platform_; }
    Reporter& GetReporter() const { return reporter_; }
    std::string SettingsFilePath() const { return settingsFile_; }

private:
    bool SettingsFileExists() const;
    void StoreRecentFiles(const std::vector<std::string>& files);
    // The stored value, or def when the file or the key is missing; no message.
    std::string ReadQuietly(const std::string& section, const std::string& key, const std::string& def) const;

    AppFolders platform_;
    Reporter& reporter_;
    std::string settingsFile_;
    std::vector<std::string> languages_;
};

// Shorthand for the one settings object.
inline ProgramSettings& ProgramSetting() { return ProgramSettings::GetInstance(); }

class ConfigFile {
public:
    // Creates the data folder when it is missing (one level), then copies
    // "formmailers.xml" and "vorlagen.xml" from the application folder for
    // each that the data folder does not hold yet; the field templates come
    // from "vorlagen_<languageShort>.xml" where the program has that language's
    // list. Files already there are never replaced. A failed copy is not
    // reported: reading that file later fails with a clear error.
    static void Init(const AppFolders& platform, const std::string& languageShort = "de");
};

}  // namespace mq
