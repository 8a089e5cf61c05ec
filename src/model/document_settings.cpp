// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document_settings.h"

#include <stdexcept>

#include "model/conversions.h"

namespace mq {

namespace {

// The lambda returns the member's address, and the member's type (string, bool or int) picks the
// variant alternative that the row holds.
#define MQ_SETTING_ROW(id, member, element, storage, def, minimum, maximum, placeholder)                        \
    {SettingId::id, #id,     element,     SettingStorage::storage, def, minimum, maximum, placeholder, \
     [](Document& d) -> SettingRef { return &d.member; }},
// SettingId expands the same list in the same order, so an enum value is also the row's index in
// this array.
const DocumentSetting kSettings[] = {MQ_DOCUMENT_SETTINGS(MQ_SETTING_ROW)};
#undef MQ_SETTING_ROW

// Reads through a row's reference; nothing is written.
SettingRef Read(const DocumentSetting& setting, const Document& document) {
    // The const_cast is needed because a row's ref takes a non-const Document.
    return setting.ref(const_cast<Document&>(document));
}

}  // namespace

const DocumentSetting& DocumentSetting::Of(SettingId id) {
    const auto index = static_cast<std::size_t>(id);
    // An id past the table's end throws instead of reading outside the array.
    if (index >= std::size(kSettings)) throw std::logic_error("unknown setting");
    return kSettings[index];
}

const std::string& DocumentSetting::TextIn(const Document& document) const {
    // std::get throws std::bad_variant_access if the row does not hold a string, so call this only
    // for text rows.
    return *std::get<std::string*>(Read(*this, document));
}

bool DocumentSetting::BoolIn(const Document& document) const { return *std::get<bool*>(Read(*this, document)); }

int DocumentSetting::IntIn(const Document& document) const { return *std::get<int*>(Read(*this, document)); }

std::span<const DocumentSetting> DocumentSettings() { return kSettings; }

std::string SettingText(const DocumentSetting& setting, const Document& document) {
    const SettingRef ref = Read(setting, document);
    if (auto* b = std::get_if<bool*>(&ref)) return BoolToStr(**b);
    if (auto* i = std::get_if<int*>(&ref)) {
        // A mail format is held as an index but shown as its name; index 1 gives "plain" and index
        // 7 gives "html".
        if (setting.storage == SettingStorage::MailFormat) return document.MailFormatText();
        return std::to_string(**i);
    }
    return *std::get<std::string*>(ref);
}

}  // namespace mq
