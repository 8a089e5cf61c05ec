// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the text-like fields: single-line text, multi-line text,
// password and calendar date. The calendar dialog also edits the form's
// calendar design, which every calendar field of the form shares.
#include "ui/field_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace mq {
struct CalendarStyle;
}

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
    void UpdateMinLengthRow();

    QLineEdit* edtVorgabewert = nullptr;
    QLabel* lblGroesse = nullptr;
    QLineEdit* edtGroesse = nullptr;
    QLineEdit* edtLaenge = nullptr;
    QCheckBox* chkVorgabeLoeschen = nullptr;
    QComboBox* cboCheckType = nullptr;
    QLabel* lblMindestLaenge = nullptr;
    QLineEdit* edtMindestLaenge = nullptr;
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
    QLineEdit* edtVorgabewert = nullptr;
    QLineEdit* edtHoehe = nullptr;
    QLabel* lblBreite = nullptr;
    QLineEdit* edtBreite = nullptr;
    QCheckBox* chkVorgabeLoeschen = nullptr;
    QGroupBox* grpZeichen = nullptr;
    QLineEdit* edtMaxZeichen = nullptr;
    QCheckBox* chkZeichenUebrig = nullptr;
    QLineEdit* edtZeichenUebrig = nullptr;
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
    QLineEdit* edtVorgabewert = nullptr;
    QLabel* lblGroesse = nullptr;
    QLineEdit* edtGroesse = nullptr;
    QLineEdit* edtLaenge = nullptr;
    QCheckBox* chkVorgabeLoeschen = nullptr;
};

// "Kalenderfeld bearbeiten": a CalendarField, plus the form's calendar design on
// the page "Design". Made anew for every add or edit.
class CalendarFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CalendarFieldDialog(const Document& doc, QWidget* parent = nullptr);

    // The design the "Design" page shows when the dialog is shown and writes
    // on every press of OK. Without one the page edits nothing.
    void SetCalendarDesign(CalendarStyle* design) { Design = design; }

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

    CalendarStyle* Design = nullptr;

    QLineEdit* edtVorgabewert = nullptr;
    QCheckBox* chkVorgabeLoeschen = nullptr;
    QSpinBox* edtStartYear = nullptr;
    QSpinBox* edtEndYear = nullptr;

    QComboBox* cboFont = nullptr;
    NumberEdit* edtFontSize = nullptr;
    ColorSelection* edtTextColorHeader = nullptr;
    ColorSelection* edtBGColorHeader = nullptr;
    ColorSelection* edtTextColor = nullptr;
    ColorSelection* edtBGColorDay = nullptr;
    ColorSelection* edtBGColorCal = nullptr;
    NumberEdit* edtBorderSize = nullptr;
    QComboBox* edtBorderType = nullptr;
    ColorSelection* edtBorderColor = nullptr;
    QComboBox* cboDateFormat = nullptr;
    QLabel* lblBorderColor = nullptr;
    QLabel* lblDateFormat = nullptr;
    QLabel* lblDesignNote = nullptr;
};

}  // namespace mq::ui
