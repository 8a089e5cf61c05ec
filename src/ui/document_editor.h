// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open document and its history. Every change to the document is a step on
// the editor's undo stack, made through one of its methods; whoever shows the
// document reads it here and follows the signals. No one else can write to it.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "model/document.h"
#include "model/document_settings.h"

class QUndoStack;

namespace mq::ui {

class DocumentStep;

class DocumentEditor : public QObject {
    Q_OBJECT
public:
    explicit DocumentEditor(QObject* parent = nullptr);
    ~DocumentEditor() override;

    const mq::Document& Doc() const { return document_; }
    // Undo and redo go through the stack; the window reads it for the actions' texts.
    QUndoStack& History() { return *history_; }

    // The document differs from its saved state (or, unnamed, from the new document it was).
    bool IsModified() const;
    // The document is what its file now holds.
    void MarkSaved();
    // The document holds changes no file holds (a restored recovery copy).
    void MarkUnsaved();

    // Another document in place of the open one (a load, a new document): its history
    // starts afresh and it counts as unmodified.
    void Replace(mq::Document document);
    // Opens a project file in place of the document, all or nothing: the file is read
    // into a copy, which keeps what the file leaves out (the page templates, an unknown
    // mail format) as the open document holds it, and replaces the document only once
    // the whole file has been read. A failure raises and changes nothing.
    // `firstFormMailerLink` fills an empty form-mailer address.
    void Open(const std::string& fileName, const std::function<std::string()>& firstFormMailerLink);
    // A copy of the document without its fields, for a load to fill: what the file leaves
    // out stays as the open document holds it, and a large form is not copied for nothing.
    mq::Document SettingsCopy();
    // Writes the document to `fileName`, which then holds its saved state. A failed
    // write raises and leaves the file and the modified state as they were.
    void Save(const std::string& fileName);
    // The steps so far cannot be taken back any more; the document stays.
    void ClearHistory();

    // A setting's new value as one step named `step`. Text steps of the same setting and
    // the same `run` merge into one (typing); a run of -1 never merges. An unchanged
    // value makes no step.
    void ChangeText(mq::SettingId setting, const std::string& value, const QString& step, int run = -1);
    void ChangeIndex(mq::SettingId setting, int value, const QString& step);
    void ChangeCheck(mq::SettingId setting, bool value, const QString& step);

    // The field steps; each names the step `step`.
    void InsertField(int row, std::unique_ptr<mq::FormField> field, const QString& step);
    // A copy of a field (a duplicate, a stored template) at `row`, under names no field
    // of the form uses yet.
    void InsertCopy(int row, std::unique_ptr<mq::FormField> field, const QString& step);
    void RemoveField(int row, const QString& step);
    // A field's dialog confirmed: the field's new version and the form's calendar design
    // as the dialog left it (the calendar dialog edits both).
    void ReplaceField(int row, std::unique_ptr<mq::FormField> field, const mq::CalendarStyle& calendarStyle,
                      const QString& step);
    void MoveField(int from, int to, const QString& step);
    // The extended settings, the project properties or the calendar design confirmed.
    void ChangeExtraSettings(const mq::ExtraSettings& settings, const QString& step);
    // The publish target's dialog confirmed; an unchanged target makes no step.
    void ChangePublishTarget(const mq::PublishTarget& target, const QString& step);

    // Steps between these two are taken back and done again as one, named `step`.
    void BeginStep(const QString& step);
    void EndStep();

signals:
    // A field joined the list at `row`, left it, is another version of itself, or moved.
    void FieldInserted(int row);
    void FieldRemoved(int row);
    void FieldReplaced(int row);
    void FieldMoved(int from, int to);
    // Settings without controls of their own changed (the dialogs' settings).
    void ExtraSettingsChanged();
    // Undo or redo changed a setting its control shows (the first doing of a step does not
    // say so: the control that made it shows the value already).
    void SettingChanged(mq::SettingId setting);
    // A whole other document is open.
    void Replaced();

private:
    friend class DocumentStep;
    template <class T>
    void Change(mq::SettingId setting, const T& value, const QString& step, int run);

    mq::Document document_;
    QUndoStack* history_ = nullptr;
};

}  // namespace mq::ui
