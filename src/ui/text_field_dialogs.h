// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the text-like fields: single-line text, multi-line text,
// password and calendar date. The calendar dialog also edits the form's
// calendar design, which every calendar field of the form shares.
#include <optional>

#include "model/document.h"
#include "ui/field_dialog.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace mq::ui {

class ColorSelection;
class NumberEdit;

// "Einzeiliges Feld": a SingleLineField. Lives for the program; the check type and
// the minimum length stay as the last use left them.
class SingleLineFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit SingleLineFieldDialog(const Document& doc, QWidget* parent = nullptr);

    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddPurposeRow(QFormLayout* form);
    void UpdateMinLengthRow();

    QLineEdit* defaultValueEdit = nullptr;
    QLabel* sizeLabel = nullptr;
    QLineEdit* sizeEdit = nullptr;
    QLineEdit* maxLengthEdit = nullptr;
    QCheckBox* clearDefaultBox = nullptr;
    QComboBox* checkTypeList = nullptr;
    QLabel* minLengthLabel = nullptr;
    QLineEdit* minLengthEdit = nullptr;
    QComboBox* purposeList = nullptr;
};

// "Mehrzeiliges Textfeld": a MultiLineField. Lives for the program.
class MultiLineFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit MultiLineFieldDialog(const Document& doc, QWidget* parent = nullptr);

    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* defaultValueEdit = nullptr;
    QLineEdit* heightEdit = nullptr;
    QLabel* lblBreite = nullptr;
    QLineEdit* widthEdit = nullptr;
    QCheckBox* clearDefaultBox = nullptr;
    QGroupBox* charLimitGroup = nullptr;
    QLineEdit* maxCharsEdit = nullptr;
    QCheckBox* charCountBox = nullptr;
    QLineEdit* charCountTextEdit = nullptr;
};

// "Passwort Textfeld": a PasswordField. Lives for the program.
class PasswordFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit PasswordFieldDialog(const Document& doc, QWidget* parent = nullptr);

    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* defaultValueEdit = nullptr;
    QLabel* sizeLabel = nullptr;
    QLineEdit* sizeEdit = nullptr;
    QLineEdit* maxLengthEdit = nullptr;
    QCheckBox* clearDefaultBox = nullptr;
};

// "Kalenderfeld bearbeiten": a CalendarField, plus the form's calendar design on
// the page "Design". Made anew for every add or edit.
class CalendarFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CalendarFieldDialog(const Document& doc, QWidget* parent = nullptr);

    // The form's calendar design, which the "Design" page shows when the dialog is
    // shown; every press of OK takes the page's values into the dialog's copy. Without
    // one the page edits nothing.
    void SetCalendarDesign(const CalendarStyle& design) { Design = design; }
    const CalendarStyle* CalendarDesign() const override { return Design ? &*Design : nullptr; }

    // A new calendar dialog already shows a new field; this puts it back there.
    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

    void done(int result) override;

protected:
    bool ValidateInput() override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowDesign();
    void WriteDesign();

    std::optional<CalendarStyle> Design;

    QLineEdit* defaultValueEdit = nullptr;
    QCheckBox* clearDefaultBox = nullptr;
    QSpinBox* startYearEdit = nullptr;
    QSpinBox* endYearEdit = nullptr;

    QComboBox* fontList = nullptr;
    NumberEdit* fontSizeEdit = nullptr;
    ColorSelection* headerTextColorEdit = nullptr;
    ColorSelection* headerBackgroundEdit = nullptr;
    ColorSelection* textColorEdit = nullptr;
    ColorSelection* dayBackgroundEdit = nullptr;
    ColorSelection* backgroundEdit = nullptr;
    NumberEdit* borderWidthEdit = nullptr;
    QComboBox* borderStyleList = nullptr;
    ColorSelection* borderColorEdit = nullptr;
    QComboBox* dateFormatList = nullptr;
    QLabel* lblBorderColor = nullptr;
    QLabel* lblDateFormat = nullptr;
    QLabel* lblDesignNote = nullptr;
};

}  // namespace mq::ui
