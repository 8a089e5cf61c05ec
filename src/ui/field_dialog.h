// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every field dialog shares: the panel for the mandatory check and its
// message, the cookie panel, the character filter of the name edit, the
// properties every field has, the name tests on OK, and the protocol with the
// main window (ClearAll, LoadFromObject, SaveToObject, EditIndex, OK or Cancel).
#include <QDialog>

#include <vector>
#include <QDialogButtonBox>
#include <QGroupBox>

#include <functional>
#include <initializer_list>

#include "model/document.h"
#include "model/text_keys.h"

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QTabWidget;

namespace mq::ui {

// Group "Überprüfung": the controls of the field's `required` and `errorMessage`.
class RequiredCheck : public QGroupBox {
    Q_OBJECT
public:
    explicit RequiredCheck(QWidget* parent = nullptr);
    QCheckBox* CheckBox() const { return requiredBox_; }
    QLineEdit* MessageEdit() const { return messageEdit_; }

private:
    QCheckBox* requiredBox_ = nullptr;
    QLineEdit* messageEdit_ = nullptr;
};

// The cookie option: the control of the field's `Cookie`.
class CookieFrame : public QWidget {
    Q_OBJECT
public:
    explicit CookieFrame(QWidget* parent = nullptr);
    QCheckBox* CheckBox() const { return cookieBox_; }

private:
    QCheckBox* cookieBox_ = nullptr;
};

// Discards the key presses in `edit` that `refuse` names. Shortcuts (Ctrl, Alt
// or Meta held) always pass; pasted or programmatic text is not filtered.
void FilterKeys(QLineEdit* edit, std::function<bool(const QLineEdit& edit, const QKeyEvent& key)> refuse);

// Whether a character typed into a field-name edit is taken: a letter A-Z/a-z
// or "_" first, then also digits; backspace always.
bool NameKeyDown(const QString& currentText, QChar typed);
// Filters every character typed into the edit by NameKeyDown.
void InstallNameFilter(QLineEdit* edit);

class FieldDialog : public QDialog {
    Q_OBJECT
public:
    FieldDialog(const Document& doc, QWidget* parent);

    // The position of the edited field in the form, -1 for a new field.
    int EditIndex = -1;

    virtual void ClearAll() = 0;
    virtual void LoadFromObject(const FormField& field) = 0;
    virtual void SaveToObject(FormField& field) = 0;
    // The form's calendar design as the dialog leaves it, for a dialog that edits it
    // along with the field (the calendar's); nullptr for the others.
    virtual const CalendarStyle* CalendarDesign() const { return nullptr; }

    // Closing with OK first runs the dialog's tests; refused input keeps it open.
    void done(int result) override;

protected:
    // The controls of the properties every field has. Each dialog sets the ones
    // it shows; a property without a control keeps its value in the field.
    struct CommonControls {
        QLineEdit* name = nullptr;             // `name`; the name tests look at it
        QLineEdit* label = nullptr;            // `label`
        QLineEdit* textAfter = nullptr;        // `labelAfter`
        QAbstractButton* mandatory = nullptr;  // `required`
        QLineEdit* message = nullptr;          // `errorMessage`
        QAbstractButton* cookie = nullptr;     // `Cookie`
    };
    CommonControls Common;
    // The dialog's pages, if it has any: a refused name and every showing bring the first to the front.
    QTabWidget* pages = nullptr;

    // A new field: the common controls empty and unticked, no edited position.
    void ClearCommon();
    void LoadCommon(const FormField& field);
    void SaveCommon(FormField& field) const;

    // A new page of `pages`, translated by `key`.
    QWidget* AddPage(const char* caption, TextKey key, const char* objectName = nullptr);
    // Lays `page` out as `fields` above a new mandatory-check panel, which then
    // edits `required` and `errorMessage`.
    void AddMandatoryCheck(QWidget* page, QWidget* fields);
    // A new page "Erweitert" holding only the cookie panel, which then edits `Cookie`.
    void AddCookiePage(TextKey key, const char* objectName = nullptr);

    // The dialog's tests on OK; true lets it close. By default the two name tests.
    virtual bool ValidateInput();
    // The two name tests, each independent of the other: an empty name
    // (txtCalender0) and a name another field already has (txtCalender1). A
    // refused name brings the first page to the front and focuses the edit.
    // `testInUse` false skips the second test.
    bool NameTests(bool testInUse = true);

    // A property the page writes as a number (an attribute such as size or rows): OK
    // takes a whole number from `minimum` to `maximum`, or an empty text, which the
    // page has always taken. Loading shows whatever is stored; an edit the design
    // hides is not tested and keeps its value.
    void NumberProperty(QLineEdit* edit, int minimum, int maximum);

    // The "OK" (key 155) and "Abbrechen" (key 156) buttons, wired to accept and reject.
    QDialogButtonBox* MakeButtons();

    // The Bootstrap design sizes its inputs itself: these controls are shown for
    // the Standard design only. Their values stay in the field either way.
    void ShowForStandardDesignOnly(std::initializer_list<QWidget*> controls) const;

    // Translated every time it is shown, then the first page and the name edit come to the front.
    void showEvent(QShowEvent* event) override;

    const Document& Doc;

private:
    // The number properties' tests, after the dialog's own: the first refused one is
    // named with its range, brought to the front and focused.
    bool NumberTests();

    struct NumberRule {
        QLineEdit* edit;
        int minimum;
        int maximum;
    };
    std::vector<NumberRule> numberRules_;
};

}  // namespace mq::ui
