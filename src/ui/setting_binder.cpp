// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/setting_binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUndoCommand>
#include <QUndoStack>

#include "ui/translator.h"

namespace mq::ui {

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromDocumentText(const std::string& utf8) { return ToQString(utf8).replace("\r\n", "\n"); }

std::string ToDocumentText(const QString& text) {
    QString crlf = text;
    crlf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return ToUtf8(crlf);
}

namespace {

// One edit of one setting. Pushing applies it; the controls already show the
// new value then, so only undo and redo show it again.
template <class T>
class SettingCommand : public QUndoCommand {
public:
    SettingCommand(SettingBinder& binder, T* setting, T before, T after, bool mergeable)
        : QUndoCommand(binder.StepName(setting)), binder_(binder), setting_(setting),
          before_(std::move(before)), after_(std::move(after)), mergeable_(mergeable),
          generation_(binder.MergeGeneration()) {}

    void redo() override {
        *setting_ = after_;
        if (!first_) binder_.ShowSetting(setting_);
        first_ = false;
    }
    void undo() override {
        *setting_ = before_;
        binder_.ShowSetting(setting_);
    }
    int id() const override { return mergeable_ ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        auto* next = dynamic_cast<const SettingCommand<T>*>(other);
        if (!next || next->setting_ != setting_ || next->generation_ != generation_) return false;
        after_ = next->after_;
        // Typed back to where it started: no step at all.
        setObsolete(after_ == before_);
        return true;
    }

private:
    SettingBinder& binder_;
    T* setting_;
    T before_;
    T after_;
    bool mergeable_;
    int generation_;
    bool first_ = true;
};

}  // namespace

template <class T>
void SettingBinder::Push(T* setting, const T& value, bool mergeable) {
    if (refreshing_ || *setting == value) return;
    if (!stack_) {
        *setting = value;
        return;
    }
    stack_->push(new SettingCommand<T>(*this, setting, *setting, value, mergeable));
}

void SettingBinder::Change(std::string* setting, const std::string& value, bool mergeable) {
    Push(setting, value, mergeable);
}
void SettingBinder::Change(int* setting, int value) { Push(setting, value, false); }
void SettingBinder::Change(bool* setting, bool value) { Push(setting, value, false); }

void SettingBinder::Watch(QWidget* control) { control->installEventFilter(this); }

void SettingBinder::Remember(const void* setting, QWidget* control) {
    if (control) controls_.emplace(setting, control);
}

QString SettingBinder::StepName(const void* setting) {
    if (const auto known = stepNames_.find(setting); known != stepNames_.end()) return known->second;
    int key = 0;
    const auto found = controls_.find(setting);
    if (QWidget* control = found != controls_.end() ? found->second.data() : nullptr) {
        // A check box says itself what it sets; other controls are named by their label.
        if (qobject_cast<QAbstractButton*>(control)) key = Tag(control);
        for (const QLabel* label : control->window()->findChildren<QLabel*>()) {
            if (key != 0) break;
            const QWidget* buddy = label->buddy();
            if (buddy && (buddy == control || control->isAncestorOf(buddy))) key = Tag(label);
        }
    }
    const QString name = key != 0 ? QString("txtUndoChange|%1").arg(key) : QStringLiteral("txtUndoSetting");
    stepNames_[setting] = name;
    return name;
}

bool SettingBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) ++generation_;
    return QObject::eventFilter(watched, event);
}

void SettingBinder::Text(QLineEdit* edit, std::string* setting) {
    connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
    Watch(edit);
    Remember(setting, edit);
    refreshers_.emplace_back(setting, [edit, setting] { edit->setText(ToQString(*setting)); });
}

void SettingBinder::Text(QComboBox* list, std::string* setting) {
    connect(list, &QComboBox::currentTextChanged, this,
            [this, setting](const QString& text) { Change(setting, ToUtf8(text)); });
    Watch(list);
    Remember(setting, list);
    refreshers_.emplace_back(setting, [list, setting] {
        const QString text = ToQString(*setting);
        const int index = list->findText(text);
        if (index >= 0) list->setCurrentIndex(index);
        list->setEditText(text);
    });
}

void SettingBinder::Index(QComboBox* list, int* setting) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int index) {
        if (index >= 0) Change(setting, index);
    });
    ShowIndex(list, setting);
}

void SettingBinder::ShowIndex(QComboBox* list, int* setting) {
    Remember(setting, list);
    refreshers_.emplace_back(setting,
                             [list, setting] { list->setCurrentIndex(*setting < list->count() ? *setting : -1); });
}

void SettingBinder::Check(QAbstractButton* box, bool* setting) {
    connect(box, &QAbstractButton::toggled, this, [this, setting](bool on) { Change(setting, on); });
    Remember(setting, box);
    refreshers_.emplace_back(setting, [box, setting] { box->setChecked(*setting); });
}

void SettingBinder::Memo(QPlainTextEdit* memo, std::string* setting) {
    connect(memo, &QPlainTextEdit::textChanged, this,
            [this, memo, setting] { Change(setting, ToDocumentText(memo->toPlainText())); });
    Watch(memo);
    Remember(setting, memo);
    refreshers_.emplace_back(setting, [memo, setting] { memo->setPlainText(FromDocumentText(*setting)); });
}

void SettingBinder::Custom(const void* setting, QWidget* control, std::function<void()> refresh) {
    if (control) Watch(control);
    Remember(setting, control);
    refreshers_.emplace_back(setting, std::move(refresh));
}

void SettingBinder::RefreshAll() {
    refreshing_ = true;
    for (const auto& [setting, refresh] : refreshers_) refresh();
    refreshing_ = false;
}

void SettingBinder::ShowSetting(const void* setting) {
    refreshing_ = true;
    for (const auto& [bound, refresh] : refreshers_)
        if (bound == setting) refresh();
    refreshing_ = false;
    ++generation_;  // what comes next is a new step
    emit SettingShown();
}

}  // namespace mq::ui
