#pragma once
// What every field dialog shares: the panel for the mandatory check and its
// message, the cookie panel, the character filter of the name edit, the name
// tests on OK, and the protocol with the main window (ClearAll,
// LoadFromObject, SaveToObject, EditIndex, OK or Cancel).
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>

#include "model/document.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace mq::ui {

// Group "Überprüfung": the field's `pflicht` and `meldung`.
class TMandatoryCheck : public QGroupBox {
    Q_OBJECT
public:
    explicit TMandatoryCheck(QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);
    QString Text() const;
    void SetText(const QString& text);

private:
    QCheckBox* chkPflicht_ = nullptr;
    QLineEdit* edtMeldung_ = nullptr;
};

// The cookie option: the field's `Cookie`.
class TFrameCookie : public QWidget {
    Q_OBJECT
public:
    explicit TFrameCookie(QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);

private:
    QCheckBox* chkCookie_ = nullptr;
};

// Whether a character typed into a field-name edit is taken: a letter A-Z/a-z
// or "_" first, then also digits; backspace always. Pasted or programmatic
// text is not filtered.
bool NameKeyDown(const QString& currentText, QChar typed);
// Filters every character typed into the edit by NameKeyDown.
void InstallNameFilter(QLineEdit* edit);

class TFieldDialog : public QDialog {
    Q_OBJECT
public:
    TFieldDialog(const Document& doc, QWidget* parent);

    // The position of the edited field in the form, -1 for a new field.
    int EditIndex = -1;

    virtual void ClearAll() = 0;
    virtual void LoadFromObject(const TFormField& field) = 0;
    virtual void SaveToObject(TFormField& field) = 0;

    // Closing with OK first runs the dialog's tests; refused input keeps it open.
    void done(int result) override;

protected:
    // The dialog's tests on OK; true lets it close. By default the two name tests.
    virtual bool ValidateInput();
    // The two name tests, each independent of the other: an empty name
    // (txtCalender0) and a name another field already has (txtCalender1). A
    // refused name brings the first page of `pages` to the front and focuses
    // the edit. `testInUse` false skips the second test.
    bool NameTests(QLineEdit* nameEdit, QTabWidget* pages, bool testInUse = true);
    virtual QLineEdit* NameEdit() const { return nullptr; }
    virtual QTabWidget* Pages() const { return nullptr; }

    // The "OK" (key 155) and "Abbrechen" (key 156) buttons, wired to accept and reject.
    QDialogButtonBox* MakeButtons();

    // Translated every time it is shown, then the first page and the name edit come to the front.
    void showEvent(QShowEvent* event) override;

    const Document& Doc;
};

}  // namespace mq::ui
