// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A spin field for the whole-number settings. The document holds numbers as
// text, and an empty value has to stay empty: the field accepts the empty text,
// shows it as it is, and only a step or a typed number brings a number back.
#include <QSpinBox>

#include <string>

#include "model/document_settings.h"

namespace mq::ui {

class SettingBinder;

class NumberEdit : public QSpinBox {
    Q_OBJECT

public:
    NumberEdit(int minimum, int maximum, QWidget* parent = nullptr);
    explicit NumberEdit(QWidget* parent = nullptr) : NumberEdit(1, 99, parent) {}

    // The text the field shows ("" when empty).
    QString Text() const;
    // A whole number in range shows as that number, the empty text as empty;
    // any other text is shown as it stands until the user edits it.
    void SetText(const QString& text);

    // Edits write through to `setting`; a refresh of the binder shows it.
    void BindTo(SettingBinder& binder, mq::SettingId setting);

    void stepBy(int steps) override;
    // Sized for the numbers of the range even while the field is empty.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every change of the shown text: typed, stepped or set.
    void shownTextChanged(const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    StepEnabled stepEnabled() const override;
    QString textFromValue(int value) const override;

private:
    // Reports the shown text once per change, whether typed, stepped or set.
    void NoteShownText();
    // Shows a number of the range, ending the empty state.
    void ShowNumber(int number);

    QString shown_;
    // While set, the field shows the empty text whatever its value.
    mutable bool empty_ = false;
};

}  // namespace mq::ui
