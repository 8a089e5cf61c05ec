// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties controls to the document's settings. Every edit of a control writes
// through to its setting at once; RefreshAll shows the document's values in
// every control (after a load or a new document) without writing anything back.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QUndoStack;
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

// Every edit goes through Change: with an undo stack it becomes an undoable
// step (text edits of one control merge into one step until the focus leaves
// the control), without one it is written at once.
class SettingBinder : public QObject {
    Q_OBJECT
public:
    explicit SettingBinder(QObject* parent = nullptr) : QObject(parent) {}

    void SetUndoStack(QUndoStack* stack) { stack_ = stack; }

    void Text(QLineEdit* edit, std::string* setting);
    void Text(QComboBox* editableList, std::string* setting);
    void Index(QComboBox* fixedList, int* setting);
    // Only shows `setting` in the list: whoever owns the list reports its changes through
    // Change, e.g. as part of a larger step.
    void ShowIndex(QComboBox* fixedList, int* setting);
    void Check(QAbstractButton* box, bool* setting);
    void Memo(QPlainTextEdit* memo, std::string* setting);
    // For a composite control that reports its edits through Change itself:
    // how to show the document's value of `setting`, and the widget whose
    // focus ends a run of merged edits.
    void Custom(const void* setting, QWidget* control, std::function<void()> refresh);
    // A composite control that shows a text setting through SetText and reports its edits
    // through `changed`.
    template <class Control>
    void Text(Control* control, void (Control::*changed)(const QString&), std::string* setting) {
        connect(control, changed, this, [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
        // The binder may outlive the panel that holds the control.
        Custom(setting, control, [self = QPointer<Control>(control), setting] {
            if (self) self->SetText(ToQString(*setting));
        });
    }

    // A control's new value for its setting.
    void Change(std::string* setting, const std::string& value, bool mergeable = true);
    void Change(int* setting, int value);
    void Change(bool* setting, bool value);

    void RefreshAll();
    // Shows the document's value of one setting in its controls (after undo or redo).
    void ShowSetting(const void* setting);
    bool Refreshing() const { return refreshing_; }
    // The name of a step that changes `setting`: "txtUndoChange|KEY", KEY being the
    // language key of the caption of the setting's control (its own text for a check
    // box, else the label that names it), or "txtUndoSetting" when it has none.
    QString StepName(const void* setting);
    // Edits since the last focus change of a bound control may merge.
    int MergeGeneration() const { return generation_; }

signals:
    // Undo or redo changed a setting the controls show.
    void SettingShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* control);
    // The control that shows a setting, for the caption of its steps.
    void Remember(const void* setting, QWidget* control);
    template <class T>
    void Push(T* setting, const T& value, bool mergeable);

    std::vector<std::pair<const void*, std::function<void()>>> refreshers_;
    std::map<const void*, QPointer<QWidget>> controls_;
    std::map<const void*, QString> stepNames_;  // found once a setting first changes
    bool refreshing_ = false;
    QUndoStack* stack_ = nullptr;
    int generation_ = 0;
};

}  // namespace mq::ui
