// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of the undo stack: every change the designer makes to the
// document is one of these commands, pushed onto the window's QUndoStack.
// A step's text is the language key of its name; the window translates it.
// Pushing applies the change; undo and redo swap it back and forth and let
// the window show the document again.
#include <QString>
#include <QUndoCommand>

#include <memory>

#include "model/document.h"

namespace mq::ui {

// What the commands need from the window that shows the document.
class DocumentEditor {
public:
    virtual ~DocumentEditor() = default;
    virtual mq::Document& EditedDocument() = 0;
    // One field of the list changed; each shows the changed row selected.
    virtual void FieldInserted(int row) = 0;
    // The field at `row` left the list: its neighbour is selected, none in an empty list.
    virtual void FieldRemoved(int row) = 0;
    // The field at `row` is another version of itself.
    virtual void FieldReplaced(int row) = 0;
    virtual void FieldMoved(int from, int to) = 0;
    // Settings without controls of their own changed (dialogs): show the document again.
    virtual void SettingsChanged() = 0;
};

// A new field at `row`: added, inserted from a template, duplicated.
class InsertFieldCommand : public QUndoCommand {
public:
    InsertFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> field, const QString& text);
    void redo() override;
    void undo() override;

private:
    DocumentEditor& editor_;
    int row_;
    std::unique_ptr<mq::FormField> field_;  // held while the field is out of the form
};

class RemoveFieldCommand : public QUndoCommand {
public:
    RemoveFieldCommand(DocumentEditor& editor, int row, const QString& text);
    void redo() override;
    void undo() override;

private:
    DocumentEditor& editor_;
    int row_;
    std::unique_ptr<mq::FormField> field_;
};

// A field's dialog confirmed: the field as it was and as it is now, and the
// form's calendar design, which the calendar dialog edits with it.
class ReplaceFieldCommand : public QUndoCommand {
public:
    ReplaceFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> after,
                        const mq::CalendarStyle& designAfter, const QString& text);
    void redo() override;
    void undo() override;

private:
    void Swap();
    DocumentEditor& editor_;
    int row_;
    std::unique_ptr<mq::FormField> other_;  // the version not in the form
    mq::CalendarStyle otherDesign_;
};

// Up, down, or dropped elsewhere in the list.
class MoveFieldCommand : public QUndoCommand {
public:
    MoveFieldCommand(DocumentEditor& editor, int from, int to, const QString& text);
    void redo() override;
    void undo() override;

private:
    DocumentEditor& editor_;
    int from_;
    int to_;
};

// The extended settings or the project properties confirmed.
class ExtSettingsCommand : public QUndoCommand {
public:
    ExtSettingsCommand(DocumentEditor& editor, const mq::ExtraSettings& after, const QString& text);
    void redo() override;
    void undo() override;

private:
    void Swap();
    DocumentEditor& editor_;
    mq::ExtraSettings other_;
};

}  // namespace mq::ui
