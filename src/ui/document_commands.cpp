// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/document_commands.h"

#include <utility>

namespace mq::ui {

namespace {

// The two halves of inserting and removing a field.
void PutField(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> field) {
    // The document gets the field before the editor is told, so the editor shows and selects a row
    // that already exists.
    editor.EditedDocument().fields.Insert(row, std::move(field));
    editor.FieldInserted(row);
}

std::unique_ptr<mq::FormField> TakeField(DocumentEditor& editor, int row) {
    // Ownership passes to the caller; the commands keep the field in their member until the next
    // undo or redo puts it back.
    std::unique_ptr<mq::FormField> field = editor.EditedDocument().fields.Take(row);
    editor.FieldRemoved(row);
    return field;
}

}  // namespace

InsertFieldCommand::InsertFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> field,
                                       const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row), field_(std::move(field)) {}

// Moving leaves field_ empty while the field is in the form; undo refills it from the same row.
void InsertFieldCommand::redo() { PutField(editor_, row_, std::move(field_)); }
void InsertFieldCommand::undo() { field_ = TakeField(editor_, row_); }

RemoveFieldCommand::RemoveFieldCommand(DocumentEditor& editor, int row, const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row) {}

// The first redo runs when the command is pushed, so the field is taken out at once.
void RemoveFieldCommand::redo() { field_ = TakeField(editor_, row_); }
void RemoveFieldCommand::undo() { PutField(editor_, row_, std::move(field_)); }

ReplaceFieldCommand::ReplaceFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> after,
                                         const mq::CalendarStyle& designAfter, const QString& text)
    : QUndoCommand(text), editor_(editor), row_(row), other_(std::move(after)), otherDesign_(designAfter) {}

// One exchange serves both directions: with A in the form and B held, a call leaves B in the form
// and A held, and a second call restores A.
void ReplaceFieldCommand::Swap() {
    mq::Document& doc = editor_.EditedDocument();
    std::unique_ptr<mq::FormField> current = doc.fields.Take(row_);
    doc.fields.Insert(row_, std::move(other_));
    other_ = std::move(current);
    // The calendar design travels with the field, so undoing the dialog also undoes its design
    // edits.
    std::swap(doc.extra.calendarStyle, otherDesign_);
    editor_.FieldReplaced(row_);
}

void ReplaceFieldCommand::redo() { Swap(); }
void ReplaceFieldCommand::undo() { Swap(); }

MoveFieldCommand::MoveFieldCommand(DocumentEditor& editor, int from, int to, const QString& text)
    : QUndoCommand(text), editor_(editor), from_(from), to_(to) {}

void MoveFieldCommand::redo() {
    editor_.EditedDocument().fields.Move(from_, to_);
    editor_.FieldMoved(from_, to_);
}

// Reverses redo by moving from to_ back to from_.
void MoveFieldCommand::undo() {
    editor_.EditedDocument().fields.Move(to_, from_);
    editor_.FieldMoved(to_, from_);
}

ExtSettingsCommand::ExtSettingsCommand(DocumentEditor& editor, const mq::ExtraSettings& after, const QString& text)
    : QUndoCommand(text), editor_(editor), other_(after) {}

void ExtSettingsCommand::Swap() {
    // The whole settings block is exchanged, so undo and redo are the same call.
    std::swap(editor_.EditedDocument().extra, other_);
    editor_.SettingsChanged();
}

void ExtSettingsCommand::redo() { Swap(); }
void ExtSettingsCommand::undo() { Swap(); }

}  // namespace mq::ui
