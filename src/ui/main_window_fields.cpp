// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's field commands on the "Felder" tab: adding a field of a
// kind through its dialog, editing, deleting and moving fields, and the field
// templates (insert, store, manage).
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

#include "model/field_kinds.h"
#include "settings/field_templates.h"
#include "settings/program_settings.h"
#include "ui/document_editor.h"
#include "ui/choice_field_dialogs.h"
#include "ui/field_kind_dialogs.h"
#include "ui/main_window.h"
#include "ui/templates_dialog.h"
#include "ui/translator.h"
#include "ui/ui_services.h"
#include "ui/program_icons.h"

namespace mq::ui {

// A box inside a checkbox list is named as a checkbox.
int MainWindow::FieldKindKey(FieldKind kind) { return KeyNumber(ShownKindOf(kind).captionKey); }

void MainWindow::ConnectFieldCommands() {
    fieldKindMenu_ = new QMenu(this);
    fieldKindMenu_->setObjectName("mnuFieldKinds");
    for (const FieldKindInfo& entry : FieldKinds()) {
        if (entry.inList) continue;
        auto* action = new QAction(QString::fromUtf8(entry.caption), fieldKindMenu_);
        // "actNewEinzField" for "TEinzField": tests and scripts find the entries by these names.
        action->setObjectName(QStringLiteral("actNew") + QString::fromLatin1(entry.className + 1));
        SetTag(action, entry.captionKey);
        action->setIcon(ProgramIcon(entry.icon));
        const FieldKind kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] { AddField(kind); });
        fieldKindMenu_->addAction(action);
    }
    connect(actTemplates_, &QAction::triggered, this, &MainWindow::ManageTemplates);
}

void MainWindow::ShowFieldKindMenu() { fieldKindMenu_->popup(QCursor::pos()); }

int MainWindow::SelectedField() const {
    const QList<QTreeWidgetItem*> selected = itemList_->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = itemList_->indexOfTopLevelItem(selected.first());
    return row < Doc().fields.Count() ? row : -1;
}

FieldDialog* MainWindow::LifetimeFieldDialog(FieldKind kind) {
    const FieldKindDialog* entry = DialogOfKind(kind);
    if (!entry || entry->perUse) return nullptr;
    FieldDialog*& dialog = fieldDialogs_[entry->kind];
    if (!dialog) dialog = entry->make(Doc(), this);
    return dialog;
}

FieldDialog* MainWindow::FieldDialogFor(FieldKind kind, bool newField, std::unique_ptr<FieldDialog>& perUse) {
    const FieldKindDialog* entry = DialogOfKind(kind);
    if (!entry) return nullptr;
    // The calendar and the checkbox list get a new dialog for each use; it goes away with `perUse`.
    if (entry->perUse) {
        perUse.reset(entry->make(Doc(), this));
        return perUse.get();
    }
    FieldDialog* dialog = LifetimeFieldDialog(kind);
    if (!dialog) return nullptr;
    auto* box = qobject_cast<CheckBoxFieldDialog*>(dialog);
    if (box) box->SetListItemMode(false);
    // A new field starts empty; what the last use left must not show through an edited box either.
    if (newField || box) dialog->ClearAll();
    return dialog;
}

void MainWindow::AddField(FieldKind kind) {
    RunCommand([this, kind] {
        std::unique_ptr<FieldDialog> perUse;
        FieldDialog* dialog = FieldDialogFor(kind, true, perUse);
        if (!dialog) return;
        // The calendar dialog edits the form's calendar design along with the field.
        if (Ui().Exec(*dialog) == QDialog::Accepted) {
            // A new field of the kind, with its class's defaults.
            std::unique_ptr<FormField> field = FieldKindOf(kind).create();
            dialog->SaveToObject(*field);
            const QString text = QStringLiteral("txtUndoAddField");
            // One step: the field and the calendar design its dialog changed.
            editor_->BeginStep(text);
            if (const CalendarStyle* design = dialog->CalendarDesign()) {
                ExtraSettings edited = Doc().extra;
                edited.calendarStyle = *design;
                editor_->ChangeExtraSettings(edited, text);
            }
            editor_->InsertField(Doc().fields.Count(), std::move(field), text);
            editor_->EndStep();
        }
    });
}

void MainWindow::EditField() {
    RunCommand([this] {
        const int index = SelectedField();
        if (index < 0) return;
        const FormField* field = &Doc().fields[index];

        std::unique_ptr<FieldDialog> perUse;
        FieldDialog* dialog = FieldDialogFor(field->Kind(), false, perUse);
        if (!dialog) return;
        dialog->EditIndex = index;
        dialog->LoadFromObject(*field);
        const int result = Ui().Exec(*dialog);
        // The field is written only if it is still the one the dialog was filled from.
        if (result == QDialog::Accepted && index < Doc().fields.Count() && &Doc().fields[index] == field) {
            std::unique_ptr<FormField> edited = field->Clone();
            dialog->SaveToObject(*edited);
            const CalendarStyle* design = dialog->CalendarDesign();
            editor_->ReplaceField(index, std::move(edited), design ? *design : Doc().extra.calendarStyle,
                                  QStringLiteral("txtUndoEditField"));
        }
    });
}

void MainWindow::DeleteField() {
    RunCommand([this] {
        const int index = SelectedField();
        if (index < 0) return;
        const Answer answer = Ui().Ask(this, QuestionKind::Information, LanguageText("MsgInformation"),
                                       LanguageText("txtMainFrmDelete"), false);
        if (answer == Answer::Yes && index < Doc().fields.Count())
            editor_->RemoveField(index, QStringLiteral("txtUndoDeleteField"));
    });
}

void MainWindow::MoveFieldUp() { MoveField(SelectedField(), SelectedField() - 1); }

void MainWindow::MoveFieldDown() { MoveField(SelectedField(), SelectedField() + 1); }

void MainWindow::MoveField(int from, int to) {
    RunCommand([this, from, to] {
        const int count = Doc().fields.Count();
        if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
        editor_->MoveField(from, to, QStringLiteral("txtUndoMoveField"));
    });
}

void MainWindow::InsertTemplate() {
    RunCommand([this] {
        const int k = templateList_->currentIndex();
        if (k < 0) return;
        // Built completely before it joins the form, so a broken template adds nothing.
        std::unique_ptr<FormField> field = FieldTemplateStore::GetField(ProgramSetting().Platform(), k);
        editor_->InsertCopy(Doc().fields.Count(), std::move(field), QStringLiteral("txtUndoInsertTemplate"));
    });
}

void MainWindow::DuplicateField() {
    RunCommand([this] {
        const int index = SelectedField();
        if (index < 0) return;
        editor_->InsertCopy(index + 1, Doc().fields[index].Clone(), QStringLiteral("txtUndoDuplicateField"));
    });
}

void MainWindow::FieldAsTemplate() {
    RunCommand([this] {
        const int index = SelectedField();
        if (index < 0) return;
        FieldTemplateStore::AddField(ProgramSetting().Platform(), Doc().fields[index]);
        SetTemplates();
    });
}

void MainWindow::ManageTemplates() {
    RunCommand([this] {
        {
            FieldTemplatesDialog dialog(this);
            Ui().Exec(dialog);
        }
        SetTemplates();
    });
}

}  // namespace mq::ui
