// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_kinds.h"

#include <stdexcept>
#include <string>

namespace mq {

namespace {

template <class Field>
std::unique_ptr<TFormField> Empty() {
    return std::make_unique<Field>();
}

// Menu order first; the number, the tag and the language key of a kind are
// fixed by the project files and language tables already written.
const FieldKindInfo kKinds[] = {
    {fkEinzField, "TEinzField", "TEinzField", 39, "Einzeiliges Textfeld", "field_einz", false, true,
     Empty<TEinzField>},
    {fkPassField, "TPassField", "TPassField", 40, "Password Textfeld", "field_pass", false, true,
     Empty<TPassField>},
    {fkMehrzField, "TMehrzField", "TMehrzField", 41, "Mehrzeiliges Textfeld", "field_mehrz", false, true,
     Empty<TMehrzField>},
    {fkDropDownField, "TDropDownField", "TDropDownField", 42, "Liste/Dropdown Feld", "field_dropdown", false, true,
     Empty<TDropDownField>},
    {fkCheckBoxField, "TCheckBoxField", "TCheckBoxField", 43, "CheckBox", "field_checkbox", false, true,
     Empty<TCheckBoxField>},
    {fkZwField, "TZwField", "TZwField", 44, "Zwischentext", "field_zw", false, false, Empty<TZwField>},
    {fkRadioField, "TRadioField", "TRadioField", 45, "RadioButtons", "field_radio", false, true,
     Empty<TRadioField>},
    {fkFileField, "TFileField", "TFileField", 46, "Datei-Upload Feld", "field_file", false, false,
     Empty<TFileField>},
    {fkCheckBoxList, "TCheckBoxList", "TCheckBoxList", 47, "Checkbox-Liste", "field_checkboxlist", false, false,
     Empty<TCheckBoxList>},
    {fkCalField, "TCalField", "TCalField", 48, "Kalender-Feld", "field_cal", false, true, Empty<TCalField>},
    {fkCheckBoxFieldSimple, "TCheckBoxFieldSimple", "TCheckBoxField", 43, "CheckBox", "field_checkbox", true, true,
     Empty<TCheckBoxFieldSimple>},
};

}  // namespace

std::span<const FieldKindInfo> FieldKinds() { return kKinds; }

const FieldKindInfo& FieldKindOf(TFieldKind kind) {
    for (const FieldKindInfo& info : kKinds)
        if (info.kind == kind) return info;
    throw std::invalid_argument("no field kind " + std::to_string(static_cast<int>(kind)));
}

const FieldKindInfo& ShownKindOf(TFieldKind kind) {
    const FieldKindInfo& info = FieldKindOf(kind);
    return info.inList ? *FieldKindForTyp(info.typ) : info;
}

const FieldKindInfo* FieldKindForTyp(std::string_view typ, bool insideCheckBoxList) {
    for (const FieldKindInfo& info : kKinds)
        if (info.typ == typ && info.inList == insideCheckBoxList) return &info;
    return nullptr;
}

std::unique_ptr<TFormField> CreateFieldForTyp(std::string_view typ, bool insideCheckBoxList) {
    const FieldKindInfo* info = FieldKindForTyp(typ, insideCheckBoxList);
    return info ? info->create() : nullptr;
}

const char* TFormField::ClassName() const { return FieldKindOf(Kind()).className; }

}  // namespace mq
