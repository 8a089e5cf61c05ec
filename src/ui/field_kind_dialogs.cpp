// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_kind_dialogs.h"

#include "model/field_kinds.h"
#include "ui/choice_field_dialogs.h"
#include "ui/other_field_dialogs.h"
#include "ui/text_field_dialogs.h"

namespace mq::ui {

namespace {

template <class Dialog>
FieldDialog* Make(Document& doc, QWidget* parent) {
    return new Dialog(doc, parent);
}

// The calendar dialog edits the form's calendar design along with the field.
FieldDialog* MakeCalendar(Document& doc, QWidget* parent) {
    auto* calendar = new CalendarFieldDialog(doc, parent);
    calendar->SetCalendarDesign(&doc.ExtSettings.CalendarDesign);
    return calendar;
}

const FieldKindDialog kDialogs[] = {
    {fkEinzField, false, Make<SingleLineFieldDialog>},
    {fkPassField, false, Make<PasswordFieldDialog>},
    {fkMehrzField, false, Make<MultiLineFieldDialog>},
    {fkDropDownField, false, Make<DropDownFieldDialog>},
    {fkCheckBoxField, false, Make<CheckBoxFieldDialog>},
    {fkZwField, false, Make<TextBlockFieldDialog>},
    {fkRadioField, false, Make<RadioFieldDialog>},
    {fkFileField, false, Make<FileUploadFieldDialog>},
    {fkCheckBoxList, true, Make<CheckBoxListDialog>},
    {fkCalField, true, MakeCalendar},
};

}  // namespace

const FieldKindDialog* DialogOfKind(TFieldKind kind) {
    const TFieldKind shown = ShownKindOf(kind).kind;
    for (const FieldKindDialog& dialog : kDialogs)
        if (dialog.kind == shown) return &dialog;
    return nullptr;
}

}  // namespace mq::ui
