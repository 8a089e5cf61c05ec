// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document.h"

#include <algorithm>
#include <vector>

namespace mq {

// The scan never stops early, so a later match replaces an earlier one. When a box inside a
// checkbox list matches, the result is the list's own position, not a position of the box.
int Document::GetFieldNr(const std::string& name) const {
    int result = -1;
    for (int i = 0; i < fields.Count(); ++i) {
        const FormField& f = fields[i];
        if (f.name == name) {
            result = i;
        } else if (auto* list = dynamic_cast<const CheckBoxListField*>(&f)) {
            for (const auto& box : list->ItemList) {
                if (box->name == name) {
                    result = i;
                    // This leaves only the loop over the boxes; the outer scan goes on to the
                    // later fields.
                    break;
                }
            }
        }
    }
    return result;
}

bool Document::ContainsCalendarField() const {
    for (const auto& f : fields)
        if (f->Kind() == fkCalendar) return true;
    return false;
}

const char* Document::MailFormatText() const {
    // Negative indexes and indexes of 3 or more both fall back to the first entry.
    if (mailFormat >= 0 && mailFormat < 3) return kMailFormats[mailFormat];
    return kMailFormats[0];
}

void GiveFreeNames(const Document& doc, FormField& field) {
    std::vector<std::string> taken;  // names given to this field's parts so far
    auto free = [&](const std::string& name) {
        // A name is free only if no field or box of the document has it and no earlier part of
        // this same field was given it in this call.
        return doc.GetFieldNr(name) == -1 && std::find(taken.begin(), taken.end(), name) == taken.end();
    };
    auto rename = [&](std::string& name) {
        // Empty names are kept as they are. For example, the document holds "Name" and a list
        // named "Name" has two boxes named "Name". The list becomes "Name2", the first box "Name3"
        // (because "Name2" is now taken) and the second box "Name4".
        if (!name.empty() && !free(name)) {
            // The loop has no upper bound; it ends at the first suffix that is free.
            for (int n = 2;; ++n) {
                const std::string candidate = name + std::to_string(n);
                if (free(candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        // The name is recorded even when unchanged, so later boxes of this field cannot reuse it.
        taken.push_back(name);
    };
    rename(field.name);
    if (auto* list = dynamic_cast<CheckBoxListField*>(&field))
        for (auto& box : list->ItemList) rename(box->name);
}

bool IsValidFieldName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // Only ASCII counts as a letter, so a leading digit such as "1a" and the bytes of a UTF-8
    // umlaut fail, while "_a1" passes.
    if (name.empty() || !letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// Unlike GetFieldNr, this looks only at the names of top-level fields.
bool ModelHelper::HasFieldWithName(const FieldList& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f->name == name) return true;
    return false;
}

}  // namespace mq
