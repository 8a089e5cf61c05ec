// SPDX-License-Identifier: GPL-3.0-or-later
// The stored field templates: whatever "vorlagen.xml" holds either loads or
// raises one of the program's errors; every template either becomes a field
// or raises; a position outside the list always raises; and a field added as
// a template comes back as the same field, then goes again on delete.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/errors.h"
#include "persistence/project_file.h"
#include "persistence/xml_helper.h"
#include "settings/app_folders.h"
#include "settings/field_templates.h"

namespace {

using Templates = mq::FieldTemplateStore;

// The field as a template element, which is what the store keeps of it.
std::string AsXml(const mq::FormField& field) {
    pugi::xml_document doc;
    mq::ProjectFile::FieldToElement(field, doc.append_child("feld"));
    mq::XmlWriter writer;
    writer.Node(doc.document_element());
    return writer.Take();
}

// Line breaks as the program reads texts back: CR LF, whichever break was written.
std::string CrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> CrLf(std::vector<std::string> texts) {
    for (std::string& t : texts) t = CrLf(t);
    return texts;
}

bool Raises(const mq::AppFolders& platform, int index) {
    try {
        Templates::GetField(platform, index);
    } catch (const mq::Exception&) {
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string& folder = mq::fuzz::ProcessFolder();
    const mq::AppFolders platform(folder, folder);
    {
        std::ofstream out(Templates::GetFileName(platform), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::vector<std::string> names;
    try {
        names = Templates::Load(platform);
    } catch (const mq::Exception&) {
        return 0;  // a broken file is refused with a message; anything else escapes and is a finding
    }
    const int count = static_cast<int>(names.size());
    MQ_FUZZ_CHECK(Raises(platform, -1));
    MQ_FUZZ_CHECK(Raises(platform, count));

    std::unique_ptr<mq::FormField> field;
    for (int i = 0; i < std::min(count, 16); ++i) {
        try {
            auto made = Templates::GetField(platform, i);
            MQ_FUZZ_CHECK(made != nullptr);
            if (!field) field = std::move(made);
        } catch (const mq::Exception&) {
        }
    }
    if (!field) return 0;

    Templates::AddField(platform, *field);
    const std::vector<std::string> added = Templates::Load(platform);
    // The whole file is written anew, so a line break held as a lone CR or LF
    // (from a character reference) comes back as CR LF, as in every text.
    MQ_FUZZ_CHECK(added.size() == names.size() + 1);
    const std::vector<std::string> before = CrLf(names);
    MQ_FUZZ_CHECK(std::equal(before.begin(), before.end(), added.begin()));
    MQ_FUZZ_CHECK(added.back() == CrLf(field->name));
    const auto back = Templates::GetField(platform, count);
    MQ_FUZZ_CHECK(AsXml(*back) == AsXml(*field));

    Templates::DeleteField(platform, count);
    MQ_FUZZ_CHECK(Templates::Load(platform) == std::vector<std::string>(added.begin(), added.end() - 1));
    MQ_FUZZ_CHECK(Raises(platform, count));
    return 0;
}
