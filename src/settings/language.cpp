// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/language.h"

#include <SimpleIni.h>

#include <list>
#include <mutex>

#include "model/errors.h"
#include "persistence/file_io.h"

namespace mq {

namespace {

constexpr const char* kLanguageFile = "lang.ini";
constexpr const char* kMissingLanguageFile = "Language-file doesnt exist!";

// Keys ignore ASCII letter case, as SimpleIni's own case-insensitive mode does.
std::string FoldKey(const std::string& key) {
    std::string folded = key;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace

LanguageTable LanguageTable::LoadFile(const std::string& path) {
    if (!AppFolders::FileExists(path)) return LanguageTable();
    return *Parsed(path, ReadWholeFile(path));
}

std::shared_ptr<const LanguageTable> LanguageTable::Parsed(const std::string& path, const std::string& bytes) {
    // Every step's name and many captions are looked up one by one: reading the file is
    // cheap, parsing it is not.
    static std::mutex mutex;
    static std::string lastPath, lastBytes;
    static std::shared_ptr<const LanguageTable> last;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!last || path != lastPath || bytes != lastBytes) {
        last = std::make_shared<const LanguageTable>(Parse(path, bytes));
        lastPath = path;
        lastBytes = bytes;
    }
    return last;
}

LanguageTable LanguageTable::Parse(const std::string& path, const std::string& bytes) {
    LanguageTable table;
    // Case-sensitive parsing keeps "Deutsch" and "deutsch" apart as sections;
    // the keys are folded below.
    CSimpleIniCaseA ini;
    ini.SetUnicode(true);
    if (ini.LoadData(bytes) < 0) throw FileAccessError("Cannot read language file \"" + path + "\"");

    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
    for (const auto& section : sections) {
        const std::string name = section.pItem;
        if (name.empty()) continue;  // lines before the first section belong to no language
        table.sections_.push_back(name);
        KeyTexts& texts = table.texts_[name];

        CSimpleIniCaseA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniCaseA::Entry::LoadOrder());
        // SimpleIni keeps the last value of a key written twice; of two
        // spellings that differ only in letter case, the later one counts.
        for (const auto& key : keys) texts[FoldKey(key.pItem)] = ini.GetValue(section.pItem, key.pItem, "");
    }
    table.exists_ = true;
    return table;
}

LanguageTable LanguageTable::Load(const AppFolders& platform, Reporter& reporter) {
    const std::string path = platform.GetApplicationFolder(kLanguageFile);
    if (!AppFolders::FileExists(path)) {
        reporter.ShowMessage(kMissingLanguageFile);
        return LanguageTable();
    }
    return LoadFile(path);
}

std::string LanguageTable::Text(const std::string& language, const std::string& key, const std::string& def) const {
    const auto section = texts_.find(language);
    if (section == texts_.end()) return def;
    const auto text = section->second.find(FoldKey(key));
    return text == section->second.end() ? def : text->second;
}

std::string LanguageCode(const std::string& language) {
    if (language == "Deutsch") return "de";
    if (language == "Fran\xC3\xA7" "ais") return "fr";
    if (language == "Italiano") return "it";
    return "en";
}

std::string ReadLanguageIniFile(const AppFolders& platform, Reporter& reporter, const std::string& language,
                                const std::string& key) {
    const std::string path = platform.GetApplicationFolder(kLanguageFile);
    if (!AppFolders::FileExists(path)) {
        reporter.ShowMessage(kMissingLanguageFile);
        return "";
    }
    return LanguageTable::Parsed(path, ReadWholeFile(path))->Text(language, key);
}

}  // namespace mq
