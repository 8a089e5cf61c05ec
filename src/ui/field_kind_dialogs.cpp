// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_kind_dialogs.h"

#include "model/field_kinds.h"
#include "ui/choice_field_dialogs.h"
#include "ui/other_field_dialogs.h"
#include "ui/text_field_dialogs.h"

namespace mq::ui {

namespace {

template <class Dialog>
TFieldDialog* Make(Document& doc, QWidget* parent) {
    return new Dialog(doc, parent);
}

// The calendar dialog edits the form's calendar design along with the field.
TFieldDialog* MakeCalendar(Document& doc, QWidget* parent) {
    auto* calendar = new TfrmCalender(doc, parent);
    calendar->SetCalendarDesign(&doc.ExtSettings.CalendarDesign);
    return calendar;
}

const FieldKindDialog kDialogs[] = {
    {fkEinzField, false, Make<TfrmEinzField>},
    {fkPassField, false, Make<TfrmPassField>},
    {fkMehrzField, false, Make<TfrmMehrzField>},
    {fkDropDownField, false, Make<TfrmListBox>},
    {fkCheckBoxField, false, Make<TfrmCheckBox>},
    {fkZwField, false, Make<TfrmZwText>},
    {fkRadioField, false, Make<TfrmRadioButtons>},
    {fkFileField, false, Make<TfrmFileUpload>},
    {fkCheckBoxList, true, Make<TfrmCheckBoxList>},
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
