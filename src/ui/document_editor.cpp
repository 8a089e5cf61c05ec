// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/document_editor.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <memory>
#include <utility>
#include <variant>

#include "persistence/project_file.h"
#include "settings/open_project.h"

namespace mq::ui {

// The steps of the history. A step's text is the language key of its name; the
// window translates it. Pushing applies the change; undo and redo swap it back and
// forth, and the editor tells who shows the document.

// What every step shares: the editor whose document it changes, and the two halves
// of a field joining and leaving the list.
class DocumentStep : public QUndoCommand {
protected:
    DocumentStep(DocumentEditor& editor, const QString& text) : QUndoCommand(text), editor_(editor) {}
    mq::Document& Edited() { return editor_.document_; }
    void PutField(int row, std::unique_ptr<mq::FormField> field) {
        Edited().fields.Insert(row, std::move(field));
        emit editor_.FieldInserted(row);
    }
    std::unique_ptr<mq::FormField> TakeField(int row) {
        std::unique_ptr<mq::FormField> field = Edited().fields.Take(row);
        emit editor_.FieldRemoved(row);
        return field;
    }
    DocumentEditor& editor_;
};

namespace {

// A new field at `row`: added, inserted from a template, duplicated.
class InsertFieldCommand : public DocumentStep {
public:
    InsertFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> field, const QString& text)
        : DocumentStep(editor, text), row_(row), field_(std::move(field)) {}
    void redo() override { PutField(row_, std::move(field_)); }
    void undo() override { field_ = TakeField(row_); }

private:
    int row_;
    std::unique_ptr<mq::FormField> field_;  // held while the field is out of the form
};

class RemoveFieldCommand : public DocumentStep {
public:
    RemoveFieldCommand(DocumentEditor& editor, int row, const QString& text) : DocumentStep(editor, text), row_(row) {}
    void redo() override { field_ = TakeField(row_); }
    void undo() override { PutField(row_, std::move(field_)); }

private:
    int row_;
    std::unique_ptr<mq::FormField> field_;
};

// A step whose undo and redo are one exchange of what the document holds and what the step holds.
class SwapStep : public DocumentStep {
public:
    using DocumentStep::DocumentStep;
    void redo() override { Swap(); }
    void undo() override { Swap(); }

protected:
    virtual void Swap() = 0;
};

// A field's dialog confirmed: the field as it was and as it is now, and the
// form's calendar design, which the calendar dialog edits with it.
class ReplaceFieldCommand : public SwapStep {
public:
    ReplaceFieldCommand(DocumentEditor& editor, int row, std::unique_ptr<mq::FormField> after,
                        const mq::CalendarStyle& designAfter, const QString& text)
        : SwapStep(editor, text), row_(row), other_(std::move(after)), otherDesign_(designAfter) {}

private:
    void Swap() override {
        mq::Document& doc = Edited();
        std::unique_ptr<mq::FormField> current = doc.fields.Take(row_);
        doc.fields.Insert(row_, std::move(other_));
        other_ = std::move(current);
        std::swap(doc.extra.calendarStyle, otherDesign_);
        emit editor_.FieldReplaced(row_);
    }
    int row_;
    std::unique_ptr<mq::FormField> other_;  // the version not in the form
    mq::CalendarStyle otherDesign_;
};

// The extended settings, the project properties or a calendar field's design confirmed.
class ExtSettingsCommand : public SwapStep {
public:
    ExtSettingsCommand(DocumentEditor& editor, const mq::ExtraSettings& after, const QString& text)
        : SwapStep(editor, text), other_(after) {}

private:
    void Swap() override {
        std::swap(Edited().extra, other_);
        emit editor_.ExtraSettingsChanged();
    }
    mq::ExtraSettings other_;
};

// Where the project is published to: nothing of the window shows it.
class PublishTargetCommand : public SwapStep {
public:
    PublishTargetCommand(DocumentEditor& editor, const mq::PublishTarget& after, const QString& text)
        : SwapStep(editor, text), other_(after) {}

private:
    void Swap() override { std::swap(Edited().publishTarget, other_); }
    mq::PublishTarget other_;
};

// Up, down, or dropped elsewhere in the list.
class MoveFieldCommand : public DocumentStep {
public:
    MoveFieldCommand(DocumentEditor& editor, int from, int to, const QString& text)
        : DocumentStep(editor, text), from_(from), to_(to) {}
    void redo() override { Move(from_, to_); }
    void undo() override { Move(to_, from_); }

private:
    void Move(int from, int to) {
        Edited().fields.Move(from, to);
        emit editor_.FieldMoved(from, to);
    }
    int from_;
    int to_;
};

// One edit of one setting of the table. Pushing applies it; the control that made
// it shows the new value already, so only undo and redo say so.
template <class T>
class SettingCommand : public DocumentStep {
public:
    SettingCommand(DocumentEditor& editor, mq::SettingId setting, T before, T after, const QString& text, int run)
        : DocumentStep(editor, text), setting_(setting), before_(std::move(before)), after_(std::move(after)),
          run_(run) {}

    void redo() override {
        Set(after_);
        if (!first_) emit editor_.SettingChanged(setting_);
        first_ = false;
    }
    void undo() override {
        Set(before_);
        emit editor_.SettingChanged(setting_);
    }
    int id() const override { return run_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        auto* next = dynamic_cast<const SettingCommand<T>*>(other);
        if (!next || next->setting_ != setting_ || next->run_ != run_) return false;
        after_ = next->after_;
        // Typed back to where it started: no step at all.
        setObsolete(after_ == before_);
        return true;
    }

private:
    void Set(const T& value) { *std::get<T*>(mq::DocumentSetting::Of(setting_).In(Edited())) = value; }

    mq::SettingId setting_;
    T before_;
    T after_;
    int run_;
    bool first_ = true;
};

}  // namespace

DocumentEditor::DocumentEditor(QObject* parent) : QObject(parent), history_(new QUndoStack(this)) {}

DocumentEditor::~DocumentEditor() {
    // The steps go with the stack; their last signals must not reach anyone.
    history_->disconnect();
    disconnect();
}

bool DocumentEditor::IsModified() const { return !history_->isClean(); }

void DocumentEditor::MarkSaved() { history_->setClean(); }

void DocumentEditor::MarkUnsaved() { history_->resetClean(); }

void DocumentEditor::Replace(mq::Document document) {
    document_ = std::move(document);
    history_->clear();
    emit Replaced();
}

void DocumentEditor::ClearHistory() { history_->clear(); }

void DocumentEditor::Open(const std::string& fileName, const std::function<std::string()>& firstFormMailerLink) {
    mq::Document loaded = SettingsCopy();
    mq::OpenProject(loaded, fileName, firstFormMailerLink);
    Replace(std::move(loaded));
}

mq::Document DocumentEditor::SettingsCopy() {
    // The fields are left out: a load replaces them all, and a large form would be copied
    // for nothing (the settings a file leaves out stay as the open document holds them).
    // They step aside for the copy and come back whatever happens.
    struct Aside {
        mq::FieldList& place;
        mq::FieldList fields;
        ~Aside() { place = std::move(fields); }
    } aside{document_.fields, std::move(document_.fields)};
    return document_;
}

void DocumentEditor::Save(const std::string& fileName) {
    mq::ProjectFile::Write(document_, fileName);
    MarkSaved();
}

template <class T>
void DocumentEditor::Change(mq::SettingId setting, const T& value, const QString& step, int run) {
    const T current = *std::get<T*>(mq::DocumentSetting::Of(setting).In(document_));
    if (current == value) return;
    history_->push(new SettingCommand<T>(*this, setting, current, value, step, run));
}

void DocumentEditor::ChangeText(mq::SettingId setting, const std::string& value, const QString& step, int run) {
    Change(setting, value, step, run);
}

void DocumentEditor::ChangeIndex(mq::SettingId setting, int value, const QString& step) {
    Change(setting, value, step, -1);
}

void DocumentEditor::ChangeCheck(mq::SettingId setting, bool value, const QString& step) {
    Change(setting, value, step, -1);
}

void DocumentEditor::InsertField(int row, std::unique_ptr<mq::FormField> field, const QString& step) {
    history_->push(new InsertFieldCommand(*this, row, std::move(field), step));
}

void DocumentEditor::InsertCopy(int row, std::unique_ptr<mq::FormField> field, const QString& step) {
    // Two inputs of one name would break the page's checks.
    mq::GiveFreeNames(document_, *field);
    InsertField(row, std::move(field), step);
}

void DocumentEditor::RemoveField(int row, const QString& step) {
    history_->push(new RemoveFieldCommand(*this, row, step));
}

void DocumentEditor::ReplaceField(int row, std::unique_ptr<mq::FormField> field,
                                  const mq::CalendarStyle& calendarStyle, const QString& step) {
    history_->push(new ReplaceFieldCommand(*this, row, std::move(field), calendarStyle, step));
}

void DocumentEditor::MoveField(int from, int to, const QString& step) {
    history_->push(new MoveFieldCommand(*this, from, to, step));
}

void DocumentEditor::ChangeExtraSettings(const mq::ExtraSettings& settings, const QString& step) {
    history_->push(new ExtSettingsCommand(*this, settings, step));
}

void DocumentEditor::ChangePublishTarget(const mq::PublishTarget& target, const QString& step) {
    if (target == document_.publishTarget) return;
    history_->push(new PublishTargetCommand(*this, target, step));
}

void DocumentEditor::BeginStep(const QString& step) { history_->beginMacro(step); }

void DocumentEditor::EndStep() { history_->endMacro(); }

}  // namespace mq::ui
