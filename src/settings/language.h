// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language table "lang.ini" in the application folder: one section per
// interface language, named as the user sees it ("Deutsch", "Français" in
// UTF-8), each key one line of text. Section names are compared byte for
// byte; keys are matched the INI way, ignoring ASCII letter case, and the same
// way by both ways of looking a text up.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/reporter.h"
#include "settings/app_folders.h"

namespace mq {

// The text of key in the section of language, "error" when the key or the
// section is missing. Without "lang.ini" in the application folder it shows
// "Language-file doesnt exist!" and returns "". Reads the file on every call,
// so a changed table counts at the next lookup (it is parsed again only when
// its bytes changed).
std::string ReadLanguageIniFile(const AppFolders& platform, Reporter& reporter, const std::string& language,
                                const std::string& key);

// The two-letter code of an interface language: "de", "fr", "it" for
// Deutsch, Français, Italiano; "en" for every other.
std::string LanguageCode(const std::string& language);

// The whole table read once, for callers that look up many keys in one go
// (translating a window, exporting a page).
class LanguageTable {
public:
    // The application folder's "lang.ini"; when it is missing, reports
    // "Language-file doesnt exist!" once and the table is empty.
    static LanguageTable Load(const AppFolders& platform, Reporter& reporter);
    // Any file, without a message; a missing file gives an empty table.
    // A file that is there but cannot be read raises FileAccessError.
    static LanguageTable LoadFile(const std::string& path);
    // The table of a file's bytes (the path names the file in an error): the one parsed
    // last while the bytes are the same, shared rather than copied.
    static std::shared_ptr<const LanguageTable> Parsed(const std::string& path, const std::string& bytes);

    bool Exists() const { return exists_; }
    // The section names in file order.
    std::vector<std::string> Sections() const { return sections_; }
    std::string Text(const std::string& language, const std::string& key, const std::string& def = "error") const;

private:
    static LanguageTable Parse(const std::string& path, const std::string& bytes);

    using KeyTexts = std::unordered_map<std::string, std::string>;  // key folded to lower case -> text
    bool exists_ = false;
    std::vector<std::string> sections_;
    std::unordered_map<std::string, KeyTexts> texts_;
};

}  // namespace mq
