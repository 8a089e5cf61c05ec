// SPDX-License-Identifier: GPL-3.0-or-later
// The stored form-mailer addresses: whatever "formmailers.xml" holds either
// loads or raises one of the program's errors, and a list that loaded is saved
// and loaded back as the same list (line breaks as one LF, as every XML text
// the program writes), after which a second save writes the same bytes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "settings/app_folders.h"
#include "settings/form_mailers.h"

namespace {

std::string OneLineEnd(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string& folder = mq::fuzz::ProcessFolder();
    const mq::AppFolders platform(folder, folder);
    const std::string path = mq::FormMailerLinkStore::GetFileName(platform);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::vector<std::string> links;
    try {
        links = mq::FormMailerLinkStore::LoadFormMailers(platform);
    } catch (const mq::Exception&) {
        return 0;  // a broken file is refused with a message; anything else escapes and is a finding
    }
    mq::FormMailerLinkStore::SaveFormMailers(platform, links);
    const std::string firstSave = mq::ReadWholeFile(path);
    const std::vector<std::string> again = mq::FormMailerLinkStore::LoadFormMailers(platform);
    MQ_FUZZ_CHECK(again.size() == links.size());
    for (size_t i = 0; i < links.size(); ++i) MQ_FUZZ_CHECK(again[i] == OneLineEnd(links[i]));
    mq::FormMailerLinkStore::SaveFormMailers(platform, again);
    MQ_FUZZ_CHECK(mq::ReadWholeFile(path) == firstSave);
    return 0;
}
