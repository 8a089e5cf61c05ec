// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_kind_dialogs.h"

#include "model/field_kinds.h"
#include "ui/choice_field_dialogs.h"
#include "ui/other_field_dialogs.h"
#include "ui/text_field_dialogs.h"

namespace mq::ui {

namespace {

// One factory per dialog class, instantiated in the table below, so every row holds a plain
// function of the type that FieldKindDialog::make expects.
template <class Dialog>
FieldDialog* Make(const Document& doc, QWidget* parent) {
    return new Dialog(doc, parent);
}

// The calendar dialog edits the form's calendar design along with the field.
FieldDialog* MakeCalendar(const Document& doc, QWidget* parent) {
    auto* calendar = new CalendarFieldDialog(doc, parent);
    // The new dialog starts from the document's current calendar design.
    calendar->SetCalendarDesign(doc.extra.calendarStyle);
    return calendar;
}

// Only the checkbox list and the calendar are made anew for each use.
const FieldKindDialog kDialogs[] = {
    {fkSingleLine, false, Make<SingleLineFieldDialog>},
    {fkPassword, false, Make<PasswordFieldDialog>},
    {fkMultiLine, false, Make<MultiLineFieldDialog>},
    {fkDropDown, false, Make<DropDownFieldDialog>},
    {fkCheckBox, false, Make<CheckBoxFieldDialog>},
    {fkTextBlock, false, Make<TextBlockFieldDialog>},
    {fkRadio, false, Make<RadioFieldDialog>},
    {fkFileUpload, false, Make<FileUploadFieldDialog>},
    {fkCheckBoxList, true, Make<CheckBoxListDialog>},
    {fkCalendar, true, MakeCalendar},
};

}  // namespace

const FieldKindDialog* DialogOfKind(FieldKind kind) {
    // The kind is first mapped to the kind it is edited as, then looked up row by row; a kind with
    // no row gives nullptr.
    const FieldKind shown = ShownKindOf(kind).kind;
    for (const FieldKindDialog& dialog : kDialogs)
        if (dialog.kind == shown) return &dialog;
    return nullptr;
}

}  // namespace mq::ui
