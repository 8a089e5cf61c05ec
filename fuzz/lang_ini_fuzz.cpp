// SPDX-License-Identifier: GPL-3.0-or-later
// The language table "lang.ini": any file content loads without an exception,
// and both ways of looking a text up (the table read once, the file read per
// lookup) give the same text, whatever the letter case of the key.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "model/reporter.h"
#include "model/text_keys.h"
#include "settings/app_folders.h"
#include "settings/language.h"

namespace {

// Neither can come out of an INI file, whose names end at a zero byte (a line
// break is not enough: a section name may run over several lines).
const std::string kNoKey("no such\0key", 11);
const std::string kNoLanguage("no such\0language", 16);

std::string WithCase(std::string text, int (*change)(int)) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}

// The keys worth asking for: what stands before "=" on the input's lines,
// as it stands and without the blanks around it, then a key of the program
// and a key nobody wrote.
std::vector<std::string> CandidateKeys(std::string_view text) {
    std::vector<std::string> keys;
    size_t from = 0;
    while (from < text.size() && keys.size() < 22) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            std::string key(line.substr(0, eq));
            keys.push_back(key);
            const size_t first = key.find_first_not_of(" \t");
            const size_t last = key.find_last_not_of(" \t");
            if (first != std::string::npos) keys.push_back(key.substr(first, last - first + 1));
        }
        from = end + 1;
    }
    keys.push_back(mq::KeyText(mq::TextKey::CaptchaMessage));
    keys.push_back(kNoKey);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string& folder = mq::fuzz::ProcessFolder();
    const std::string path = folder + "lang.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const mq::AppFolders platform(folder, folder + "data/");
    mq::RecordingReporter reporter;

    const mq::LanguageTable table = mq::LanguageTable::LoadFile(path);
    MQ_FUZZ_CHECK(table.Exists());
    const std::vector<std::string> sections = table.Sections();
    const std::vector<std::string> keys = CandidateKeys(mq::fuzz::AsText(data, size));

    std::vector<std::string> languages(sections.begin(), sections.begin() + std::min<size_t>(sections.size(), 3));
    languages.push_back(kNoLanguage);
    for (const std::string& language : languages) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string& key = keys[k];
            const std::string text = table.Text(language, key);
            // The file is read anew for each of these lookups, so only for a few:
            // two keys of the input and the two fixed ones, in the first language
            // and in one that is missing.
            const bool fileToo = (&language == &languages.front() || &language == &languages.back()) &&
                                 (k < 2 || k + 2 >= keys.size());
            if (fileToo) MQ_FUZZ_CHECK(text == mq::ReadLanguageIniFile(platform, reporter, language, key));
            MQ_FUZZ_CHECK(text == table.Text(language, WithCase(key, std::toupper)));
            MQ_FUZZ_CHECK(text == table.Text(language, WithCase(key, std::tolower)));
        }
        MQ_FUZZ_CHECK(table.Text(language, kNoKey, "default") == "default");
    }
    MQ_FUZZ_CHECK(table.Text(kNoLanguage, mq::KeyText(mq::TextKey::CaptchaMessage)) == "error");
    MQ_FUZZ_CHECK(reporter.messages.empty());  // the file is there, so nothing to tell
    return 0;
}
