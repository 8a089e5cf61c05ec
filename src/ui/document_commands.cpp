// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/document_commands.h"

#include <algorithm>
#include <utility>

namespace mq::ui {

InsertFieldCommand::InsertFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::TFormField> field,
                                       const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row), field_(std::move(field)) {}

void InsertFieldCommand::redo() {
    editor_.EditedDocument().fields.Insert(row_, std::move(field_));
    editor_.FieldsChanged(row_);
}

void InsertFieldCommand::undo() {
    field_ = editor_.EditedDocument().fields.Take(row_);
    const int count = editor_.EditedDocument().fields.Count();
    editor_.FieldsChanged(count == 0 ? -1 : std::min(row_, count - 1));
}

RemoveFieldCommand::RemoveFieldCommand(DocumentEditor& editor, int row, const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row) {}

void RemoveFieldCommand::redo() {
    field_ = editor_.EditedDocument().fields.Take(row_);
    const int count = editor_.EditedDocument().fields.Count();
    editor_.FieldsChanged(count == 0 ? -1 : std::min(row_, count - 1));
}

void RemoveFieldCommand::undo() {
    editor_.EditedDocument().fields.Insert(row_, std::move(field_));
    editor_.FieldsChanged(row_);
}

ReplaceFieldCommand::ReplaceFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::TFormField> after,
                                         const mq::TCalendarDesign& designAfter, const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row), other_(std::move(after)), otherDesign_(designAfter) {}

void ReplaceFieldCommand::Swap() {
    mq::Document& doc = editor_.EditedDocument();
    std::unique_ptr<mq::TFormField> current = doc.fields.Take(row_);
    doc.fields.Insert(row_, std::move(other_));
    other_ = std::move(current);
    std::swap(doc.ExtSettings.CalendarDesign, otherDesign_);
    editor_.FieldsChanged(row_);
}

void ReplaceFieldCommand::redo() { Swap(); }
void ReplaceFieldCommand::undo() { Swap(); }

MoveFieldCommand::MoveFieldCommand(DocumentEditor& editor, int from, int to, const QString& text)
    : QUndoCommand(text), editor_(editor), from_(from), to_(to) {}

void MoveFieldCommand::redo() {
    editor_.EditedDocument().fields.Move(from_, to_);
    editor_.FieldsChanged(to_);
}

void MoveFieldCommand::undo() {
    editor_.EditedDocument().fields.Move(to_, from_);
    editor_.FieldsChanged(from_);
}

ExtSettingsCommand::ExtSettingsCommand(DocumentEditor& editor, const mq::TExtSettings& after, const QString& text)
    : QUndoCommand(text), editor_(editor), other_(after) {}

void ExtSettingsCommand::Swap() {
    std::swap(editor_.EditedDocument().ExtSettings, other_);
    editor_.SettingsChanged();
}

void ExtSettingsCommand::redo() { Swap(); }
void ExtSettingsCommand::undo() { Swap(); }

}  // namespace mq::ui
