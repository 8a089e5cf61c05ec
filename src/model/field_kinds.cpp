// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_kinds.h"

#include <stdexcept>
#include <string>

namespace mq {

namespace {

// Each table row stores this as its create function, so a row can build an empty field of its own
// class.
template <class Field>
std::unique_ptr<FormField> Empty() {
    return std::make_unique<Field>();
}

// Menu order first; the number, the tag and the language key of a kind are
// fixed by the project files and language tables already written.
const FieldKindInfo kKinds[] = {
    {fkSingleLine, "TEinzField", "TEinzField", TextKey::KindSingleLine, "Einzeiliges Textfeld", "field_einz", false,
     true, Empty<SingleLineField>},
    {fkPassword, "TPassField", "TPassField", TextKey::KindPassword, "Password Textfeld", "field_pass", false, true,
     Empty<PasswordField>},
    {fkMultiLine, "TMehrzField", "TMehrzField", TextKey::KindMultiLine, "Mehrzeiliges Textfeld", "field_mehrz", false,
     true, Empty<MultiLineField>},
    {fkDropDown, "TDropDownField", "TDropDownField", TextKey::KindDropDown, "Liste/Dropdown Feld", "field_dropdown",
     false, true, Empty<DropDownField>},
    {fkCheckBox, "TCheckBoxField", "TCheckBoxField", TextKey::KindCheckBox, "CheckBox", "field_checkbox", false, true,
     Empty<CheckBoxField>},
    {fkTextBlock, "TZwField", "TZwField", TextKey::KindTextBlock, "Zwischentext", "field_zw", false, false,
     Empty<TextBlockField>},
    {fkRadio, "TRadioField", "TRadioField", TextKey::KindRadio, "RadioButtons", "field_radio", false, true,
     Empty<RadioField>},
    {fkFileUpload, "TFileField", "TFileField", TextKey::KindFileUpload, "Datei-Upload Feld", "field_file", false, false,
     Empty<FileUploadField>},
    {fkCheckBoxList, "TCheckBoxList", "TCheckBoxList", TextKey::KindCheckBoxList, "Checkbox-Liste",
     "field_checkboxlist", false, false, Empty<CheckBoxListField>},
    {fkCalendar, "TCalField", "TCalField", TextKey::KindCalendar, "Kalender-Feld", "field_cal", false, true,
     Empty<CalendarField>},
    {fkCheckBoxListItem, "TCheckBoxFieldSimple", "TCheckBoxField", TextKey::KindCheckBox, "CheckBox", "field_checkbox",
     true, true, Empty<CheckBoxListItem>},
};

}  // namespace

// The span covers the whole table in its declared order.
std::span<const FieldKindInfo> FieldKinds() { return kKinds; }

const FieldKindInfo& FieldKindOf(FieldKind kind) {
    // A linear search over the table; a kind with no row throws std::invalid_argument naming the
    // kind's number.
    for (const FieldKindInfo& info : kKinds)
        if (info.kind == kind) return info;
    throw std::invalid_argument("no field kind " + std::to_string(static_cast<int>(kind)));
}

const FieldKindInfo& ShownKindOf(FieldKind kind) {
    const FieldKindInfo& info = FieldKindOf(kind);
    // A row marked as inside a list is replaced by the row with the same typ that is not inside a
    // list, so an item of a checkbox list is shown as that standalone kind.
    return info.inList ? *FieldKindForTyp(info.typ) : info;
}

const FieldKindInfo* FieldKindForTyp(std::string_view typ, bool insideCheckBoxList) {
    // Both the typ and the placement must match, so one typ can name a different row at top level
    // than inside a checkbox list.
    for (const FieldKindInfo& info : kKinds)
        if (info.typ == typ && info.inList == insideCheckBoxList) return &info;
    // A typ that is unknown, or known only for the other placement, gives nullptr.
    return nullptr;
}

std::unique_ptr<FormField> CreateFieldForTyp(std::string_view typ, bool insideCheckBoxList) {
    const FieldKindInfo* info = FieldKindForTyp(typ, insideCheckBoxList);
    // No matching row gives nullptr rather than throwing.
    return info ? info->create() : nullptr;
}

// The class name comes from the row for Kind(), so a kind with no row throws here through
// FieldKindOf.
const char* FormField::ClassName() const { return FieldKindOf(Kind()).className; }

}  // namespace mq
