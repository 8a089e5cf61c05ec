// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/setting_binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/translator.h"

namespace mq::ui {

QString ToQString(const std::string& utf8) {
    // The size is passed, so the whole string is converted, embedded NUL bytes included, without
    // scanning for an end.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Only CR LF pairs become LF; a lone CR stays as it is.
QString FromDocumentText(const std::string& utf8) { return ToQString(utf8).replace("\r\n", "\n"); }

std::string ToDocumentText(const QString& text) {
    QString crlf = text;
    // Every break form is first made LF, then each LF becomes CR LF: "a\r\nb\rc\nd" becomes
    // "a\nb\nc\nd", then "a\r\nb\r\nc\r\nd". Without the first two steps an existing CR LF would
    // turn into CR CR LF.
    crlf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return ToUtf8(crlf);
}

SettingBinder::SettingBinder(DocumentEditor& editor, QObject* parent) : QObject(parent), editor_(editor) {
    // Undo or redo of one setting refreshes only that setting's controls; a replaced document
    // refreshes every control.
    connect(&editor_, &DocumentEditor::SettingChanged, this, &SettingBinder::ShowSetting);
    connect(&editor_, &DocumentEditor::Replaced, this, &SettingBinder::RefreshAll);
}

void SettingBinder::Change(mq::SettingId setting, const std::string& value, bool mergeable) {
    // The textChanged a control emits while it is being refreshed lands here and is dropped, so
    // showing a value never becomes an undo step.
    if (refreshing_) return;
    // An unchanged value asks no caption.
    if (TextOf(setting) == value) return;
    // mergeable edits carry the current generation, which a focus change bumps; -1 is passed when
    // the caller asks for a step of its own.
    editor_.ChangeText(setting, value, StepName(setting), mergeable ? generation_ : -1);
}

void SettingBinder::Change(mq::SettingId setting, int value) {
    // The same two guards as for text: a refresh writes nothing, and choosing the index the
    // document already holds makes no step.
    if (refreshing_ || mq::DocumentSetting::Of(setting).IntIn(Doc()) == value) return;
    editor_.ChangeIndex(setting, value, StepName(setting));
}

void SettingBinder::Change(mq::SettingId setting, bool value) {
    if (refreshing_ || mq::DocumentSetting::Of(setting).BoolIn(Doc()) == value) return;
    editor_.ChangeCheck(setting, value, StepName(setting));
}

void SettingBinder::Watch(QWidget* control) { control->installEventFilter(this); }

// The name is worked out once per setting and kept in stepNames_, the fallback "txtUndoSetting"
// included.
QString SettingBinder::StepName(mq::SettingId setting) {
    if (const auto known = stepNames_.find(setting); known != stepNames_.end()) return known->second;
    QStringList keys;
    const auto found = controls_.find(setting);
    // controls_ holds a QPointer, so a control that has been destroyed reads as null here and the
    // setting gets the fallback name.
    if (QWidget* control = found != controls_.end() ? found->second.data() : nullptr) {
        // A control without a label of its own has the name a screen reader reads; a check box
        // says itself what it sets; other controls are named by their label.
        for (int key : NameKeys(control)) keys << QString::number(key);
        // A button's own tag is used only when no name keys were found for it.
        if (keys.isEmpty() && qobject_cast<QAbstractButton*>(control) && Tag(control) != 0)
            keys << QString::number(Tag(control));
        // Every label of the control's window is searched; the check at the top of the loop stops
        // it at the first label that gave a key.
        for (const QLabel* label : control->window()->findChildren<QLabel*>()) {
            if (!keys.isEmpty()) break;
            // The label's buddy: the control, a part of it, or a pair that hands it the focus.
            const QWidget* buddy = label->buddy();
            if (buddy && (control->isAncestorOf(buddy) || buddy->focusProxy() == control) && Tag(label) != 0)
                keys << QString::number(Tag(label));
        }
    }
    // Example: name keys 12 and 34 give "txtUndoChange|12+34"; a check box tagged 7 gives
    // "txtUndoChange|7".
    const QString name = !keys.isEmpty() ? "txtUndoChange|" + keys.join('+') : QStringLiteral("txtUndoSetting");
    stepNames_[setting] = name;
    return name;
}

bool SettingBinder::eventFilter(QObject* watched, QEvent* event) {
    // Any focus change of a watched control starts a new generation, so typing in a box, leaving
    // it and coming back makes two undo steps.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) ++generation_;
    if (auto* shown = qobject_cast<QPlainTextEdit*>(watched); shown && event->type() == QEvent::Show) {
        const auto waiting = waitingMemos_.find(shown);
        if (waiting != waitingMemos_.end()) {
            QPlainTextEdit* memo = waiting->first;
            const mq::SettingId setting = waiting->second;
            waitingMemos_.erase(waiting);
            // The flag is saved and restored rather than cleared, so a refresh already running
            // stays marked, and the text set here is never read back as an edit.
            const bool wasRefreshing = refreshing_;
            refreshing_ = true;
            memo->setPlainText(FromDocumentText(TextOf(setting)));
            refreshing_ = wasRefreshing;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SettingBinder::Text(QLineEdit* edit, mq::SettingId setting) {
    connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
    Watch(edit);
    // Watched so that its focus changes end a run of merged text edits.
    Show(setting, edit, [this, edit, setting] { edit->setText(ToQString(TextOf(setting))); });
}

void SettingBinder::Text(QComboBox* list, mq::SettingId setting) {
    connect(list, &QComboBox::currentTextChanged, this,
            [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
    Watch(list);
    Show(setting, list, [this, list, setting] {
        const QString text = ToQString(TextOf(setting));
        const int index = list->findText(text);
        // A matching item is chosen first; setEditText then shows the text even when no item
        // matches it.
        if (index >= 0) list->setCurrentIndex(index);
        list->setEditText(text);
    });
}

void SettingBinder::Index(QComboBox* list, mq::SettingId setting) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int index) {
        // -1 comes while the list is cleared or has no choice, and is not written to the document.
        if (index >= 0) Change(setting, index);
    });
    ShowIndex(list, setting);
}

void SettingBinder::ShowIndex(QComboBox* list, mq::SettingId setting) {
    Show(setting, list, [this, list, setting] {
        const int index = mq::DocumentSetting::Of(setting).IntIn(Doc());
        // An index past the list's items shows no choice rather than an item of another meaning.
        list->setCurrentIndex(index < list->count() ? index : -1);
    });
}

void SettingBinder::Check(QAbstractButton* box, mq::SettingId setting) {
    // Check boxes are not watched: a bool change passes no generation and never merges.
    connect(box, &QAbstractButton::toggled, this, [this, setting](bool on) { Change(setting, on); });
    Show(setting, box, [this, box, setting] { box->setChecked(mq::DocumentSetting::Of(setting).BoolIn(Doc())); });
}

void SettingBinder::Memo(QPlainTextEdit* memo, mq::SettingId setting) {
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, setting] {
        // Showing a value is no edit: its text is not even read back.
        if (!refreshing_) Change(setting, ToDocumentText(memo->toPlainText()));
    });
    Watch(memo);
    Show(setting, memo, [this, memo, setting] {
        // A long text costs the text box time and memory by the line: a box that is not on
        // screen gets it when it comes up (its tab is chosen), not with every load.
        if (TextOf(setting).size() > kLongText && !memo->isVisible()) {
            // Remembered; the event filter Watch installs fills the box from the document when its
            // Show event comes.
            waitingMemos_[memo] = setting;
            return;
        }
        // A value shown now drops any fill still waiting, so a later Show event does not set the
        // text a second time.
        waitingMemos_.erase(memo);
        memo->setPlainText(FromDocumentText(TextOf(setting)));
    });
}

void SettingBinder::Custom(mq::SettingId setting, QWidget* control, std::function<void()> refresh) {
    if (control) Watch(control);
    Show(setting, control, std::move(refresh));
}

void SettingBinder::Show(mq::SettingId setting, QWidget* control, std::function<void()> refresh) {
    // emplace keeps the first control bound to a setting; a later binding of the same setting adds
    // its refresher but does not change the control that names the setting's steps.
    if (control) controls_.emplace(setting, control);
    refreshers_.emplace_back(setting, std::move(refresh));
    // The control shows the document's value from the start; showing it writes nothing back.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    // Runs the refresher that was just added, under the refreshing flag, so the control's change
    // signal writes nothing.
    refreshers_.back().second();
    refreshing_ = wasRefreshing;
}

void SettingBinder::RefreshAll() {
    refreshing_ = true;
    // Every refresher runs, in the order of binding.
    for (const auto& [setting, refresh] : refreshers_) refresh();
    refreshing_ = false;
}

void SettingBinder::ShowSetting(mq::SettingId setting) {
    refreshing_ = true;
    for (const auto& [bound, refresh] : refreshers_)
        if (bound == setting) refresh();
    refreshing_ = false;
    ++generation_;  // what comes next is a new step
    // Emitted after every control of the setting shows the new value.
    emit SettingShown();
}

}  // namespace mq::ui
