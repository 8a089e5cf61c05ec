// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties controls to the document's settings. Every edit of a control writes
// through to its setting at once; RefreshAll shows the document's values in
// every control without writing anything back.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/document_settings.h"
#include "ui/document_editor.h"

class QAbstractButton;
class QWidget;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace mq::ui {

QString ToQString(const std::string& utf8);
std::string ToUtf8(const QString& text);
// The document keeps CR LF line breaks; the editors use LF.
QString FromDocumentText(const std::string& utf8);
std::string ToDocumentText(const QString& text);

// Ties each control to its setting of the table (model/document_settings.h) in the
// editor's document. Binding shows the setting's value in the control at once, and
// writes nothing. Every edit goes through Change and becomes an undoable step of
// the editor (text edits of one control merge into one step until the focus leaves
// the control); undo, redo and a new document show the values in the controls again.
class SettingBinder : public QObject {
    Q_OBJECT
public:
    explicit SettingBinder(DocumentEditor& editor, QObject* parent = nullptr);

    const mq::Document& Doc() const { return editor_.Doc(); }

    void Text(QLineEdit* edit, mq::SettingId setting);
    void Text(QComboBox* editableList, mq::SettingId setting);
    void Index(QComboBox* fixedList, mq::SettingId setting);
    // Only shows `setting` in the list: whoever owns the list reports its changes through
    // Change, e.g. as part of a larger step.
    void ShowIndex(QComboBox* fixedList, mq::SettingId setting);
    void Check(QAbstractButton* box, mq::SettingId setting);
    void Memo(QPlainTextEdit* memo, mq::SettingId setting);
    // For a composite control that reports its edits through Change itself:
    // how to show the document's value of `setting`, and the widget whose
    // focus ends a run of merged edits.
    void Custom(mq::SettingId setting, QWidget* control, std::function<void()> refresh);
    // A composite control that shows a text setting through SetText and reports its edits
    // through `changed`.
    template <class Control>
    void Text(Control* control, void (Control::*changed)(const QString&), mq::SettingId setting) {
        connect(control, changed, this, [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
        // The binder may outlive the panel that holds the control.
        Custom(setting, control, [this, self = QPointer<Control>(control), setting] {
            if (self) self->SetText(ToQString(mq::DocumentSetting::Of(setting).TextIn(Doc())));
        });
    }

    // A control's new value for its setting.
    void Change(mq::SettingId setting, const std::string& value, bool mergeable = true);
    void Change(mq::SettingId setting, int value);
    void Change(mq::SettingId setting, bool value);

    void RefreshAll();
    // Shows the document's value of one setting in its controls (after undo or redo).
    void ShowSetting(mq::SettingId setting);
    bool Refreshing() const { return refreshing_; }
    // Whether a control shows `setting` (the dialogs' settings have none here).
    bool Shows(mq::SettingId setting) const { return controls_.count(setting) != 0; }
    // The name of a step that changes `setting`: "txtUndoChange|KEY", KEY being the
    // language key of the caption of the setting's control (the keys of its name, joined
    // by "+", for a control no label names; its own text for a check box; else the label
    // that names it), or "txtUndoSetting" when it has none.
    QString StepName(mq::SettingId setting);
    // Edits since the last focus change of a bound control may merge.
    int MergeGeneration() const { return generation_; }

signals:
    // Undo or redo changed a setting the controls show.
    void SettingShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* control);
    // Keeps how `control` shows `setting` (and the control, for the caption of its steps)
    // and shows the document's value in it now.
    void Show(mq::SettingId setting, QWidget* control, std::function<void()> refresh);
    const std::string& TextOf(mq::SettingId setting) const { return mq::DocumentSetting::Of(setting).TextIn(Doc()); }

    DocumentEditor& editor_;
    std::vector<std::pair<mq::SettingId, std::function<void()>>> refreshers_;
    std::map<mq::SettingId, QPointer<QWidget>> controls_;
    std::map<mq::SettingId, QString> stepNames_;  // found once a setting first changes
    // Text boxes off screen whose long text comes when they are shown.
    static constexpr size_t kLongText = 256 * 1024;
    std::map<QPlainTextEdit*, mq::SettingId> waitingMemos_;
    bool refreshing_ = false;
    int generation_ = 0;
};

}  // namespace mq::ui
