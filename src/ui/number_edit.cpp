// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_edit.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

#include "ui/setting_binder.h"

namespace mq::ui {

NumberEdit::NumberEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    shown_ = lineEdit()->text();
    // Typing and setting the text reach us through the edit; a step or a new value is
    // written into the edit with its signals blocked and only announced by the spin box.
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberEdit::NoteShownText);
    connect(this, &QSpinBox::textChanged, this, &NumberEdit::NoteShownText);
    // Leaving the field may put back the previous number in place of a half-typed one.
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberEdit::NoteShownText);
}

void NumberEdit::NoteShownText() {
    const QString text = lineEdit()->text();
    empty_ = text.trimmed().isEmpty();
    if (text == shown_) return;
    shown_ = text;
    emit shownTextChanged(text);
}

QString NumberEdit::Text() const { return lineEdit()->text(); }

void NumberEdit::SetText(const QString& text) {
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber && number >= minimum() && number <= maximum()) {
        ShowNumber(number);
    } else {
        // Empty, or a value no spin field can hold: shown as the document holds it.
        empty_ = text.trimmed().isEmpty();
        lineEdit()->setText(text);
    }
    NoteShownText();
}

void NumberEdit::ShowNumber(int number) {
    empty_ = false;
    setValue(number);
    // setValue leaves the edit alone when the number did not change.
    if (lineEdit()->text() != QString::number(number)) lineEdit()->setText(QString::number(number));
}

void NumberEdit::stepBy(int steps) {
    if (empty_) {
        // Stepping out of an empty field starts at the nearest end of the range.
        ShowNumber(steps > 0 ? minimum() : maximum());
        NoteShownText();
        return;
    }
    QSpinBox::stepBy(steps);
    NoteShownText();
}

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const {
    // An empty field can step either way, whatever number it held before.
    if (empty_ && !isReadOnly()) return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

// Both sizes are measured as if a number were shown.
QSize NumberEdit::sizeHint() const {
    const QScopedValueRollback<bool> asNumber(empty_, false);
    return QSpinBox::sizeHint();
}

QSize NumberEdit::minimumSizeHint() const {
    const QScopedValueRollback<bool> asNumber(empty_, false);
    return QSpinBox::minimumSizeHint();
}

QValidator::State NumberEdit::validate(QString& input, int& pos) const {
    if (input.trimmed().isEmpty()) return QValidator::Acceptable;
    return QSpinBox::validate(input, pos);
}

int NumberEdit::valueFromText(const QString& text) const {
    if (text.trimmed().isEmpty()) return value();
    return QSpinBox::valueFromText(text);
}

QString NumberEdit::textFromValue(int number) const {
    if (empty_) return QString();
    return QSpinBox::textFromValue(number);
}

void NumberEdit::BindTo(SettingBinder& binder, mq::SettingId setting) {
    binder.Text(this, &NumberEdit::shownTextChanged, setting);
}

}  // namespace mq::ui
