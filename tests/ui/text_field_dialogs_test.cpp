// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the text-like fields: what a new field gets, what a field
// round trip keeps, what the lifetime dialogs remember, the visibility rules,
// the tests on OK and the calendar design the calendar dialog writes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "ui/choice_field_dialogs.h"
#include "ui/color_selection.h"
#include "ui/number_edit.h"
#include "ui/other_field_dialogs.h"
#include "ui/setting_binder.h"
#include "ui/text_field_dialogs.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace text_field_dialogs_test {

using namespace mq;
using namespace mq::ui;

namespace {

// Label text for the round trips. It mixes UTF-8 encoded non-ASCII characters with an ampersand,
// double quotes and a tag in angle brackets. The comparisons after LoadFromObject and SaveToObject
// therefore fail if any conversion between std::string and QString, or any handling of markup
// characters, changes a single character.
const QString kUmlautText = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e & \"Ma\xC3\x9F\" <b>");

// Looks up a descendant control by type and object name. A missing control ends the whole run with
// qFatal, naming the control and the dialog, so a renamed control gives a clear message instead of
// a crash on a null pointer further on.
template <class T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    if (!child) qFatal("no control %s in %s", name, qPrintable(dialog.objectName()));
    return child;
}

QLineEdit* EditOf(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
QCheckBox* CheckOf(QWidget& dialog, const char* name) { return Child<QCheckBox>(dialog, name); }
// Every dialog handed to this helper must own a tab widget named "PageControl". The
// number-settings test uses findChild directly because one of its dialogs may have none.
QTabWidget* PagesOf(QWidget& dialog) { return Child<QTabWidget>(dialog, "PageControl"); }

// Creates a default field of type T with only its name set and moves it into the document's field
// list. The document then owns it, and the name is one the dialogs' name test has to find.
template <class T>
void Add(Document& doc, const std::string& name) {
    auto f = std::make_unique<T>();
    f->name = name;
    doc.fields.Add(std::move(f));
}

// The properties every field has, side by side, to compare two fields at once.
QStringList CommonProperties(const FormField& f) {
    // The two booleans become fixed marker words so that a failed QCOMPARE prints a readable list.
    // Two fields match here on these six values only; members of a particular field type are
    // compared separately by each test.
    return {ToQString(f.name), ToQString(f.label), ToQString(f.labelAfter),
            f.required ? "pflicht" : "-", ToQString(f.errorMessage), f.cookie ? "Cookie" : "-"};
}

// Every text a dialog shows: its title, tabs, captions, buttons, group titles and list items.
QStringList ShownTexts(QWidget& dialog) {
    // Texts are gathered by kind and in findChildren order. Two calls on the same dialog therefore
    // line up only while no control is created, removed or reordered in between.
    QStringList texts{dialog.windowTitle()};
    for (auto* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    for (auto* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (auto* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
    for (auto* group : dialog.findChildren<QGroupBox*>()) texts << group->title();
    for (auto* combo : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    texts.removeAll(QString());  // the swatches, the spin boxes' inner buttons
    return texts;
}

// Shows the dialog, presses OK and tells whether it closed with OK.
bool PressOk(FieldDialog& dialog) {
    // The dialog is shown first because a hidden dialog is never visible, so "not visible" after
    // accept would hold even when OK was refused. Once it is shown, "still visible" means a test
    // kept it open.
    if (!dialog.isVisible()) dialog.show();
    dialog.accept();
    // Both conditions are needed: a refused OK leaves the dialog visible with result 0, as the
    // name and year tests show.
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
}

}  // namespace

// Each slot builds its own DesignerSandbox and Document. No settings, fields or recorded messages
// carry over from one test to the next. The sandbox's fake is read to see which messages a dialog
// showed.
class TextFieldDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void singleLineNewFieldAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        SingleLineFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmEinzField"));

        // A fresh dialog offers "Eingabe" and a minimum length of 0.
        dialog.ClearAll();
        // minLength and requiredType get non-default values before the save. The checks for 0 then
        // prove that SaveToObject overwrote them instead of leaving what the object held.
        SingleLineField fresh;
        fresh.minLength = 7;
        fresh.requiredType = 2;
        dialog.SaveToObject(fresh);
        QCOMPARE(CommonProperties(fresh), CommonProperties(SingleLineField()));
        QCOMPARE(fresh.defaultValue, std::string());
        QCOMPARE(fresh.size, std::string("15"));
        QCOMPARE(fresh.maxLength, std::string("100"));
        QVERIFY(!fresh.clearDefault);
        QCOMPARE(fresh.requiredType, 0);
        QCOMPARE(fresh.minLength, 0);
        // A dialog that was only constructed has EditIndex -1. In nameTestsOnOk, -1 is the case
        // where no field of the document counts as the one being edited.
        QCOMPARE(dialog.EditIndex, -1);

        SingleLineField field;
        field.name = "plz";
        field.label = ToUtf8(kUmlautText);
        field.labelAfter = "(5 Ziffern)";
        field.defaultValue = "12345";
        field.size = "abc";  // copied verbatim, never checked
        field.maxLength = "5";
        field.clearDefault = true;
        field.required = true;
        field.requiredType = 3;
        field.errorMessage = "Bitte die PLZ";
        field.minLength = 5;
        field.cookie = true;
        dialog.EditIndex = 2;
        dialog.LoadFromObject(field);
        // The loaded minimum length appears as decimal text, so 5 becomes "5".
        QCOMPARE(EditOf(dialog, "edtMindestLaenge")->text(), QString("5"));
        SingleLineField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.defaultValue, field.defaultValue);
        QCOMPARE(copy.size, field.size);
        QCOMPARE(copy.maxLength, field.maxLength);
        QCOMPARE(copy.clearDefault, true);
        QCOMPARE(copy.requiredType, 3);
        QCOMPARE(copy.minLength, 5);

        // Every purpose comes back as it went; a new field asks for nothing.
        auto* purposes = Child<QComboBox>(dialog, "cboZweck");
        // The purpose list has exactly one item for each entry of InputPurposes(), so the loop
        // below reaches every item.
        QCOMPARE(purposes->count(), static_cast<int>(InputPurposes().size()));
        for (const InputPurposeInfo& info : InputPurposes()) {
            field.purpose = info.purpose;
            dialog.LoadFromObject(field);
            // copy.purpose is reset before each save so that a value left by the previous pass
            // cannot make the comparison pass. For the entry that is itself Name, the check
            // depends on the load alone.
            copy.purpose = InputPurpose::Name;
            dialog.SaveToObject(copy);
            QCOMPARE(copy.purpose, info.purpose);
        }
        dialog.ClearAll();
        // After ClearAll the first purpose item is selected, and that item saves as
        // InputPurpose::None.
        QCOMPARE(purposes->currentIndex(), 0);
        dialog.SaveToObject(copy);
        QCOMPARE(copy.purpose, InputPurpose::None);

        // A minimum length that a file brought beyond three digits is shown and kept whole.
        field.minLength = 1500;
        // 1500 has four digits, one more than typing allows in singleLineMinimumLengthRow. A value
        // that arrives by LoadFromObject bypasses that filter and must still survive the save
        // unchanged.
        dialog.LoadFromObject(field);
        dialog.SaveToObject(copy);
        QCOMPARE(copy.minLength, 1500);

        // The name edit holds at most 100 characters.
        EditOf(dialog, "edtName")->setText(QString(150, 'a'));
        QCOMPARE(EditOf(dialog, "edtName")->text().size(), 100);
    }

    // Unlike the name and the other values, the check type and the minimum length survive
    // ClearAll. A dialog that once loaded type 2 with length 4 offers type 2 and "4" to the next
    // new field. The first use gets index 0.
    void singleLineKeepsCheckTypeAndMinimumLengthBetweenUses() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        SingleLineFieldDialog dialog(doc);
        auto* checkType = Child<QComboBox>(dialog, "cboCheckType");
        auto* minLength = EditOf(dialog, "edtMindestLaenge");
        QCOMPARE(checkType->currentIndex(), 0);  // "Eingabe" the first time
        QCOMPARE(checkType->currentText(), QString("Eingabe"));

        SingleLineField number;
        number.name = "alter";
        number.requiredType = 2;  // "Zahl"
        number.minLength = 4;
        dialog.LoadFromObject(number);
        dialog.ClearAll();
        // ClearAll kept the check type the last loaded field had, instead of going back to 0 as a
        // fresh dialog does.
        QCOMPARE(checkType->currentIndex(), 2);
        QCOMPARE(minLength->text(), QString("4"));
        // The row is hidden because index 2 is not 3, the only index that shows it, as
        // singleLineMinimumLengthRow checks case by case.
        QVERIFY(minLength->isHidden());
        SingleLineField next;
        dialog.SaveToObject(next);
        // The remembered values also reach the next field's save, not just the controls.
        QCOMPARE(next.requiredType, 2);
        QCOMPARE(next.minLength, 4);

        // Another use that chose "Mindestlänge" leaves its row shown after ClearAll too.
        checkType->setCurrentIndex(3);
        // The chosen index 3 is kept, and with it the shown row, so ClearAll does not hide a row
        // the kept choice needs.
        dialog.ClearAll();
        QVERIFY(!minLength->isHidden());

        // A check type beyond the list leaves no selection; showing the dialog selects "Eingabe".
        number.requiredType = 9;
        dialog.LoadFromObject(number);
        // requiredType 9 lies beyond the list's four items, so loading leaves the combo box with
        // no selection (-1) instead of clamping the value.
        QCOMPARE(checkType->currentIndex(), -1);
        dialog.show();
        // Showing the dialog turns "no selection" into the first item, so the user never sees an
        // empty check type.
        QCOMPARE(checkType->currentIndex(), 0);
        // Reject closes the dialog without running the tests that OK would run.
        dialog.reject();
    }

    void singleLineMinimumLengthRow() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        SingleLineFieldDialog dialog(doc);
        // The dialog is shown so that focus and the simulated keys below reach the edit.
        dialog.show();
        auto* checkType = Child<QComboBox>(dialog, "cboCheckType");
        auto* minLength = EditOf(dialog, "edtMindestLaenge");
        auto* caption = Child<QLabel>(dialog, "lblMindestLaenge");

        // The last case goes back to type 1 after type 3 has shown the row, proving that the row
        // hides again and does not just start hidden.
        const struct { int type; bool shown; } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {1, false}};
        for (const auto& c : cases) {
            checkType->setCurrentIndex(c.type);
            QCOMPARE(minLength->isHidden(), !c.shown);
            QCOMPARE(caption->isHidden(), !c.shown);
        }

        // Typing: digits only, at most three; backspace and letters are discarded.
        checkType->setCurrentIndex(3);
        minLength->clear();
        minLength->setFocus();
        // The letter is dropped and the digits on either side join up: "1a2" gives "12".
        QTest::keyClicks(minLength, "1a2");
        QCOMPARE(minLength->text(), QString("12"));
        // Backspace is swallowed like a letter, so deleting is not possible by key here; the text
        // stays "12".
        QTest::keyClick(minLength, Qt::Key_Backspace);
        QCOMPARE(minLength->text(), QString("12"));
        // Only one more digit fits: "12" plus "345" becomes "123", and "4" and "5" are dropped.
        QTest::keyClicks(minLength, "345");
        QCOMPARE(minLength->text(), QString("123"));
        // Typing over a selection replaces it.
        minLength->selectAll();
        // The three-digit limit counts the text after the typed digit replaces the selection, so
        // "9" over "123" is accepted.
        QTest::keyClicks(minLength, "9");
        QCOMPARE(minLength->text(), QString("9"));

        // The value of a hidden row is still stored; an emptied edit stores 0.
        minLength->setText("42");
        // Type 1 hides the row, but SaveToObject still writes the edit's 42, so switching the type
        // away does not lose the typed length.
        checkType->setCurrentIndex(1);
        SingleLineField field;
        dialog.SaveToObject(field);
        QCOMPARE(field.minLength, 42);
        QCOMPARE(field.requiredType, 1);
        // An empty edit is saved as 0, not refused and not left at the previous 42.
        minLength->clear();
        dialog.SaveToObject(field);
        QCOMPARE(field.minLength, 0);

        // A row shown by loading a field follows its check type.
        SingleLineField minimum;
        minimum.requiredType = 3;
        // Loading a field whose requiredType is 3 shows the row without any change of the combo
        // box by the user.
        dialog.LoadFromObject(minimum);
        QVERIFY(!minLength->isHidden());
        dialog.reject();
    }

    void multiLineNewFieldAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        MultiLineFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmMehrzField"));

        // maxLength and showCharCount get non-default values before ClearAll and the save. The
        // empty string and false that follow prove the save wrote the new-field defaults over
        // them.
        MultiLineField fresh;
        fresh.maxLength = "99";
        fresh.showCharCount = true;
        dialog.ClearAll();
        dialog.SaveToObject(fresh);
        QCOMPARE(fresh.height, std::string("5"));
        QCOMPARE(fresh.width, std::string("40"));
        QCOMPARE(fresh.maxLength, std::string());
        // The counter text of a new field comes from the language table entry "txtMultiline0". The
        // next line also pins that entry to a fixed byte string for the default language of the
        // sandbox.
        QCOMPARE(fresh.charCountText, ToUtf8(LanguageText("txtMultiline0")));
        QCOMPARE(fresh.charCountText, std::string("Zeichen \xC3\xBC" "brig"));
        QVERIFY(!fresh.showCharCount && !fresh.clearDefault);
        QCOMPARE(CommonProperties(fresh), CommonProperties(MultiLineField()));
        QCOMPARE(fresh.defaultValue, std::string());

        MultiLineField field;
        field.name = "nachricht";
        field.label = ToUtf8(kUmlautText);
        field.labelAfter = "danach";
        field.defaultValue = "Ihr Text";
        field.height = "8";
        field.width = "60";
        field.maxLength = "500";
        field.clearDefault = true;
        field.required = true;
        field.errorMessage = "Bitte eine Nachricht";
        field.showCharCount = true;
        field.charCountText = "noch frei";
        field.cookie = true;
        dialog.LoadFromObject(field);
        MultiLineField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.defaultValue, field.defaultValue);
        QCOMPARE(copy.height, field.height);
        QCOMPARE(copy.width, field.width);
        QCOMPARE(copy.maxLength, field.maxLength);
        QCOMPARE(copy.clearDefault, true);
        QCOMPARE(copy.showCharCount, true);
        QCOMPARE(copy.charCountText, field.charCountText);

        // A lifetime dialog keeps what the last use left until ClearAll.
        MultiLineField again;
        // Without ClearAll the dialog still holds the last loaded field, so a save gives its
        // height "8".
        dialog.SaveToObject(again);
        QCOMPARE(again.height, std::string("8"));
        // ClearAll returns the height to the new-field value "5" and empties the name.
        dialog.ClearAll();
        dialog.SaveToObject(again);
        QCOMPARE(again.height, std::string("5"));
        QCOMPARE(again.name, std::string());
    }

    void passwordNewFieldAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        PasswordFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmPassField"));

        PasswordField fresh;
        // required is set before the save. Matching the default-constructed PasswordField then
        // proves that ClearAll's values replaced it.
        fresh.required = true;
        dialog.ClearAll();
        dialog.SaveToObject(fresh);
        QCOMPARE(fresh.size, std::string("15"));
        QCOMPARE(fresh.maxLength, std::string("100"));
        QVERIFY(!fresh.clearDefault);
        QCOMPARE(CommonProperties(fresh), CommonProperties(PasswordField()));
        QCOMPARE(fresh.defaultValue, std::string());

        PasswordField field;
        field.name = "kennwort";
        field.label = ToUtf8(kUmlautText);
        field.labelAfter = "mind. 8 Zeichen";
        field.defaultValue = "geheim";
        field.size = "20";
        field.maxLength = "32";
        field.clearDefault = true;
        field.required = true;
        field.errorMessage = "Bitte ein Kennwort";
        field.cookie = true;
        dialog.LoadFromObject(field);
        PasswordField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.defaultValue, field.defaultValue);
        QCOMPARE(copy.size, field.size);
        QCOMPARE(copy.maxLength, field.maxLength);
        QCOMPARE(copy.clearDefault, true);
    }

    void bootstrapHidesSizeWidthAndCharacterLimit() {
        mqtest::DesignerSandbox sandbox;
        // Form type 1 hides the size controls and form type 0 shows them. Each pass gets its own
        // Document and dialogs, so nothing from the first pass affects the second.
        for (int formType : {1, 0}) {
            Document doc;
            doc.formType = formType;
            // Only the standard form type, 0, shows the size, width and character-limit controls
            // checked below.
            const bool standard = formType == 0;

            SingleLineFieldDialog einz(doc);
            SingleLineField single;
            single.name = "a";
            single.size = "33";
            einz.LoadFromObject(single);
            einz.show();
            QCOMPARE(EditOf(einz, "edtGroesse")->isVisible(), standard);
            QCOMPARE(Child<QLabel>(einz, "lblGroesse")->isVisible(), standard);
            // OK succeeds with the controls hidden, and the save afterwards still gives the loaded
            // size. Hiding a control neither clears nor blocks its value.
            QVERIFY(PressOk(einz));
            einz.SaveToObject(single);
            QCOMPARE(single.size, std::string("33"));

            PasswordFieldDialog pass(doc);
            PasswordField password;
            password.name = "p";
            password.size = "44";
            pass.LoadFromObject(password);
            pass.show();
            QCOMPARE(EditOf(pass, "edtGroesse")->isVisible(), standard);
            QCOMPARE(Child<QLabel>(pass, "lblGroesse")->isVisible(), standard);
            QVERIFY(PressOk(pass));
            pass.SaveToObject(password);
            QCOMPARE(password.size, std::string("44"));

            MultiLineFieldDialog mehrz(doc);
            MultiLineField multi;
            multi.name = "m";
            multi.width = "70";
            multi.maxLength = "300";
            multi.showCharCount = true;
            mehrz.LoadFromObject(multi);
            mehrz.show();
            // The group lies on the page behind, so "hidden" is asked, not "visible".
            QCOMPARE(EditOf(mehrz, "edtBreite")->isHidden(), !standard);
            QCOMPARE(Child<QLabel>(mehrz, "lblBreite")->isHidden(), !standard);
            // The whole character-limit group is hidden with the width, yet the maximum length and
            // the counter flag loaded into it come back unchanged below.
            QCOMPARE(Child<QGroupBox>(mehrz, "grpZeichenbegrenzung")->isHidden(), !standard);
            QVERIFY(PressOk(mehrz));
            mehrz.SaveToObject(multi);
            QCOMPARE(multi.width, std::string("70"));
            QCOMPARE(multi.maxLength, std::string("300"));
            QVERIFY(multi.showCharCount);
        }
    }

    void showingBringsFirstPageAndFocusesTheName() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        doc.extra.calendarStyle.font = "Verdana,Arial,Geneva";
        SingleLineFieldDialog einz(doc);
        MultiLineFieldDialog mehrz(doc);
        PasswordFieldDialog pass(doc);
        CalendarFieldDialog cal(doc);
        // The calendar dialog gets the document's design before it is shown, as every calendar
        // dialog in these tests does before show.
        cal.SetCalendarDesign(doc.extra.calendarStyle);
        for (FieldDialog* dialog : std::initializer_list<FieldDialog*>{&einz, &mehrz, &pass, &cal}) {
            QTabWidget* pages = PagesOf(*dialog);
            // The calendar dialog has one more page than the three text dialogs: "Design", between
            // "Einstellungen" and "Erweitert".
            QCOMPARE(pages->count(), dialog == &cal ? 3 : 2);
            // The last-but-one-or-later page is selected before show. Finding page 0 afterwards
            // then proves that show switches back to the first page, not that it was never left.
            pages->setCurrentIndex(1);
            dialog->show();
            QCOMPARE(pages->currentIndex(), 0);
            // The name edit gets focus on show, on every dialog.
            QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(EditOf(*dialog, "edtName")));
            QCOMPARE(pages->tabText(0), QString("Einstellungen"));
            QCOMPARE(pages->tabText(pages->count() - 1), QString("Erweitert"));
            // The cookie panel lies on the page "Erweitert".
            QVERIFY(pages->widget(pages->count() - 1)->isAncestorOf(CheckOf(*dialog, "chkCookie")));
            dialog->reject();
        }
        QCOMPARE(PagesOf(cal)->tabText(1), QString("Design"));
        QCOMPARE(einz.windowTitle(), QString("Einzeiliges Feld"));
        QCOMPARE(mehrz.windowTitle(), QString("Mehrzeiliges Textfeld"));
        QCOMPARE(pass.windowTitle(), QString("Passwort Textfeld"));
        QCOMPARE(cal.windowTitle(), QString("Kalenderfeld bearbeiten"));
    }

    void nameTestsOnOk() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        // The document holds "email" at index 0 and the checkbox list "liste" at index 1. The
        // list's single box is called "news", so names of boxes inside a list are checked as well
        // as field names.
        Add<SingleLineField>(doc, "email");
        auto box = std::make_unique<CheckBoxListField>();
        box->name = "liste";
        box->ItemList.push_back(std::make_unique<CheckBoxListItem>());
        box->ItemList.back()->name = "news";
        doc.fields.Add(std::move(box));

        SingleLineFieldDialog einz(doc);
        MultiLineFieldDialog mehrz(doc);
        PasswordFieldDialog pass(doc);
        // Kinds 0 to 2 reuse one dialog each, and ClearAll resets it. Kind 3 builds a new calendar
        // dialog in the loop, which the unique_ptr destroys at the end of that pass.
        for (int kind = 0; kind < 4; ++kind) {
            std::unique_ptr<CalendarFieldDialog> calendar;
            FieldDialog* dialog = nullptr;
            switch (kind) {
                case 0: dialog = &einz; break;
                case 1: dialog = &mehrz; break;
                case 2: dialog = &pass; break;
                default: calendar = std::make_unique<CalendarFieldDialog>(doc); dialog = calendar.get(); break;
            }
            if (kind < 3) dialog->ClearAll();
            QLineEdit* name = EditOf(*dialog, "edtName");
            // With EditIndex 1 the edited field is the checkbox list, so "email" belongs to
            // another field and is refused. With EditIndex 0 the edited field is "email" itself,
            // so the same name passes.
            const struct { const char* name; int editIndex; const char* message; } cases[] = {
                {"email", -1, "txtCalender1"},  // taken by another field
                {"news", -1, "txtCalender1"},   // taken by a box of a checkbox list
                {"email", 1, "txtCalender1"},   // another field's name while editing
                {"", -1, "txtCalender0"},
                {"Email", -1, nullptr},         // letter case counts
                {"email", 0, nullptr},          // the edited field keeps its own name
            };
            for (const auto& c : cases) {
                // Messages recorded by the previous case are cleared so that each refusal must
                // show exactly one.
                sandbox.fake->shown.clear();
                dialog->show();
                // The second page is selected before OK so that a refusal can be seen switching
                // back to page 0, where the name edit lies.
                PagesOf(*dialog)->setCurrentIndex(1);
                dialog->EditIndex = c.editIndex;
                name->setText(c.name);
                dialog->accept();
                if (c.message) {
                    // A refused OK leaves the dialog open with result 0 and shows one message,
                    // whose text is the table entry for the case.
                    QVERIFY2(dialog->isVisible(), c.name);
                    QCOMPARE(dialog->result(), 0);
                    QCOMPARE(PagesOf(*dialog)->currentIndex(), 0);
                    QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
                    QCOMPARE(sandbox.fake->Of("message")[0].text, LanguageText(c.message));
                    dialog->reject();  // Cancel closes without a test
                    QCOMPARE(dialog->result(), int(QDialog::Rejected));
                } else {
                    QVERIFY2(!dialog->isVisible(), c.name);
                    QCOMPARE(dialog->result(), int(QDialog::Accepted));
                    QVERIFY(sandbox.fake->shown.empty());
                }
                // Every case ends with the dialog closed, so the next case's show starts it anew.
                QVERIFY(!dialog->isVisible());
            }
        }
        // Across all cases, nothing the fake did not expect was asked of it.
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void calendarNewDialogAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CalendarFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmCalender"));
        QCOMPARE(dialog.EditIndex, -1);
        QCOMPARE(PagesOf(dialog)->currentIndex(), 0);
        // The year range follows the current date. It starts this year and ends five years on,
        // within spin box bounds of 1903 to 2050.
        const int thisYear = QDate::currentDate().year();
        QCOMPARE(Child<QSpinBox>(dialog, "edtStartYear")->value(), thisYear);
        QCOMPARE(Child<QSpinBox>(dialog, "edtEndYear")->value(), thisYear + 5);
        QCOMPARE(Child<QSpinBox>(dialog, "edtStartYear")->minimum(), 1903);
        QCOMPARE(Child<QSpinBox>(dialog, "edtEndYear")->maximum(), 2050);

        CalendarField fresh;
        // required is set before the save of a dialog that was never loaded. Matching a default
        // CalendarField then shows that the save writes the dialog's empty values, starting from
        // what the constructor set up.
        fresh.required = true;
        dialog.SaveToObject(fresh);
        QCOMPARE(fresh.StartYear, thisYear);
        QCOMPARE(fresh.EndYear, thisYear + 5);
        QVERIFY(!fresh.clearDefault);
        QCOMPARE(CommonProperties(fresh), CommonProperties(CalendarField()));
        QCOMPARE(fresh.defaultValue, std::string());

        CalendarField field;
        field.name = "termin";
        field.label = ToUtf8(kUmlautText);
        field.labelAfter = "(TT.MM.JJJJ)";
        field.defaultValue = "01.01.2024";
        field.clearDefault = true;
        field.StartYear = 2020;
        field.EndYear = 2030;
        field.required = true;
        field.errorMessage = "Bitte ein Datum";
        field.cookie = true;
        // No controls for these: an edited calendar field keeps them.
        field.size = "12";
        field.maxLength = "10";
        field.requiredType = 1;
        field.minLength = 8;
        dialog.LoadFromObject(field);
        // copy starts as a full copy of field. The shared values are then spoiled to "x", false
        // and 0, which the save must restore, while size, maxLength, requiredType and minLength
        // keep field's values. The checks below thus show that SaveToObject leaves those members
        // untouched.
        CalendarField copy = field;
        copy.name = copy.label = copy.labelAfter = copy.defaultValue = copy.errorMessage = "x";
        copy.required = copy.cookie = copy.clearDefault = false;
        copy.StartYear = copy.EndYear = 0;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.errorMessage, std::string("Bitte ein Datum"));
        QCOMPARE(copy.defaultValue, field.defaultValue);
        QCOMPARE(copy.clearDefault, true);
        QCOMPARE(copy.StartYear, 2020);
        QCOMPARE(copy.EndYear, 2030);
        QCOMPARE(copy.size, std::string("12"));
        QCOMPARE(copy.maxLength, std::string("10"));
        QCOMPARE(copy.requiredType, 1);
        QCOMPARE(copy.minLength, 8);

        // The message typed into the mandatory-check panel is the field's and comes back on the next edit.
        EditOf(dialog, "edtMeldung")->setText("Datum fehlt");
        dialog.SaveToObject(copy);
        QCOMPARE(copy.errorMessage, std::string("Datum fehlt"));
        CalendarFieldDialog next(doc);
        next.LoadFromObject(copy);
        QCOMPARE(EditOf(next, "edtMeldung")->text(), QString("Datum fehlt"));
    }

    void calendarYearTest() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CalendarFieldDialog dialog(doc);
        auto* start = Child<QSpinBox>(dialog, "edtStartYear");
        auto* end = Child<QSpinBox>(dialog, "edtEndYear");
        EditOf(dialog, "edtName")->setText("datum");
        dialog.show();
        // The second page is selected so that the refusal can be seen returning to page 0, where
        // the year spin boxes lie.
        PagesOf(dialog)->setCurrentIndex(1);
        // A start year of 2030 and an end year of 2020 form a reversed range. OK is refused with
        // the "txtCalender2" message, and focus goes to the start year.
        start->setValue(2030);
        end->setValue(2020);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
        QCOMPARE(sandbox.fake->Of("message")[0].text, LanguageText("txtCalender2"));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(start));
        QCOMPARE(PagesOf(dialog)->currentIndex(), 0);

        // The same year twice is a valid range.
        start->setValue(2020);
        QVERIFY(PressOk(dialog));

        // An empty name and a reversed range: both messages.
        sandbox.fake->shown.clear();
        // A new dialog whose name was never set fails the name test and the year test at once.
        // Both messages appear, the name message first.
        CalendarFieldDialog both(doc);
        Child<QSpinBox>(both, "edtStartYear")->setValue(2040);
        Child<QSpinBox>(both, "edtEndYear")->setValue(2039);
        both.show();
        both.accept();
        QVERIFY(both.isVisible());
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(2));
        QCOMPARE(sandbox.fake->Of("message")[0].text, LanguageText("txtCalender0"));
        QCOMPARE(sandbox.fake->Of("message")[1].text, LanguageText("txtCalender2"));
        both.reject();
    }

    void calendarDesignIsTheDocumentsAndWrittenOnOk() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CalendarStyle& design = doc.extra.calendarStyle;
        // Each design value is distinct, so a value landing in the wrong control shows up in the
        // checks after show.
        design.font = "Verdana,Arial,Geneva";
        design.fontSize = "";  // an empty number stays empty
        design.headerTextColor = "111111";
        design.headerBackground = "222222";
        design.textColor = "333333";
        design.dayBackground = "444444";
        design.background = "555555";
        design.borderWidth = "3";
        design.borderStyle = "groove";
        design.borderColor = "666666";
        design.dateFormat = 4;

        CalendarFieldDialog dialog(doc);
        dialog.SetCalendarDesign(design);
        EditOf(dialog, "edtName")->setText("datum");
        dialog.show();
        QCOMPARE(Child<QComboBox>(dialog, "cboFont")->currentText(), QString("Verdana,Arial,Geneva"));
        // The font list offers five items, and the border style list eight. Their texts can also
        // be replaced by typing, as the edits below do with setEditText.
        QCOMPARE(Child<QComboBox>(dialog, "cboFont")->count(), 5);
        QCOMPARE(Child<NumberEdit>(dialog, "edtFontSize")->Text(), QString());
        QCOMPARE(Child<ColorSelection>(dialog, "edtTextColorHeader")->Text(), QString("111111"));
        QCOMPARE(Child<ColorSelection>(dialog, "edtBGColorHeader")->Text(), QString("222222"));
        QCOMPARE(Child<ColorSelection>(dialog, "edtTextColor")->Text(), QString("333333"));
        QCOMPARE(Child<ColorSelection>(dialog, "edtBGColorDay")->Text(), QString("444444"));
        QCOMPARE(Child<ColorSelection>(dialog, "edtBGColorCal")->Text(), QString("555555"));
        QCOMPARE(Child<NumberEdit>(dialog, "edtBorderSize")->Text(), QString("3"));
        QCOMPARE(Child<QComboBox>(dialog, "edtBorderType")->currentText(), QString("groove"));
        QCOMPARE(Child<QComboBox>(dialog, "edtBorderType")->count(), 8);
        QCOMPARE(Child<ColorSelection>(dialog, "edtBorderColor")->Text(), QString("666666"));
        auto* format = Child<QComboBox>(dialog, "cboDateFormat");
        QCOMPARE(format->currentIndex(), 4);
        // Index 4 of the date format list is the year-month-day form, and index 0 the
        // day-month-year form. The list cannot be edited, so only its indices can be stored.
        QCOMPARE(format->currentText(), QString("2010-12-04 (yyyy-mm-dd)"));
        QCOMPARE(format->itemText(0), QString("04.12.2010 (dd.mm.yyyy)"));
        QVERIFY(!format->isEditable());

        // Editing the page changes nothing until OK.
        Child<QComboBox>(dialog, "cboFont")->setEditText("Georgia,Serif");
        Child<NumberEdit>(dialog, "edtFontSize")->SetText("12");
        Child<ColorSelection>(dialog, "edtTextColorHeader")->SetText("AAAAAA");
        Child<ColorSelection>(dialog, "edtBGColorHeader")->SetText("BBBBBB");
        Child<ColorSelection>(dialog, "edtTextColor")->SetText("CCCCCC");
        Child<ColorSelection>(dialog, "edtBGColorDay")->SetText("DDDDDD");
        Child<ColorSelection>(dialog, "edtBGColorCal")->SetText("EEEEEE");
        Child<NumberEdit>(dialog, "edtBorderSize")->SetText("");
        Child<QComboBox>(dialog, "edtBorderType")->setEditText("dashed");
        Child<ColorSelection>(dialog, "edtBorderColor")->SetText("FFFFFF");
        format->setCurrentIndex(2);
        // Changing every control on the page left the dialog's design at the loaded font. Controls
        // are copied into the design only on OK.
        QCOMPARE(dialog.CalendarDesign()->font, std::string("Verdana,Arial,Geneva"));

        // OK writes all eleven values, even when a test then keeps the dialog open.
        Child<QSpinBox>(dialog, "edtStartYear")->setValue(2040);
        Child<QSpinBox>(dialog, "edtEndYear")->setValue(2030);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        dialog.reject();
        // design refers to the document's calendarStyle, so this assignment writes the dialog's
        // design back into the document. The next dialogs then read it from there.
        design = *dialog.CalendarDesign();
        QCOMPARE(design.font, std::string("Georgia,Serif"));
        QCOMPARE(design.fontSize, std::string("12"));
        QCOMPARE(design.headerTextColor, std::string("AAAAAA"));
        QCOMPARE(design.headerBackground, std::string("BBBBBB"));
        QCOMPARE(design.textColor, std::string("CCCCCC"));
        QCOMPARE(design.dayBackground, std::string("DDDDDD"));
        QCOMPARE(design.background, std::string("EEEEEE"));
        // The border width emptied in the control is stored as an empty string, not as 0.
        QCOMPARE(design.borderWidth, std::string());
        QCOMPARE(design.borderStyle, std::string("dashed"));
        QCOMPARE(design.borderColor, std::string("FFFFFF"));
        QCOMPARE(design.dateFormat, 2);

        // Cancel writes nothing.
        CalendarFieldDialog cancelled(doc);
        cancelled.SetCalendarDesign(design);
        cancelled.show();
        Child<QComboBox>(cancelled, "cboFont")->setEditText("Arial");
        // Reject copies nothing from the page into the design, so the typed "Arial" is lost.
        cancelled.reject();
        QCOMPARE(cancelled.CalendarDesign()->font, std::string("Georgia,Serif"));

        // The next calendar dialog of the form shows the design the first one wrote.
        CalendarFieldDialog other(doc);
        other.SetCalendarDesign(design);
        other.show();
        QCOMPARE(Child<QComboBox>(other, "cboFont")->currentText(), QString("Georgia,Serif"));
        // The second dialog shows the font and date format the first one wrote, since both read
        // the document's design.
        QCOMPARE(Child<QComboBox>(other, "cboDateFormat")->currentIndex(), 2);
        other.reject();

        // A stored date format the list does not offer is kept, not turned into "no selection".
        design.dateFormat = 7;
        CalendarFieldDialog odd(doc);
        odd.SetCalendarDesign(design);
        EditOf(odd, "edtName")->setText("datum");
        QVERIFY(PressOk(odd));
        QCOMPARE(odd.CalendarDesign()->dateFormat, 7);
    }

    // The numbers the page writes as attributes take whole numbers in their range, or
    // nothing; anything else keeps the dialog open, names the setting and its range,
    // and shows it focused. A stored value loads as it is.
    void theNumberSettingsTakeWholeNumbersInTheirRange_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // Each row pairs a dialog's object name with the name of one of its number edits and the
        // allowed range. Only the drop-down list's size may be 0.
        const struct { const char* dialog; const char* edit; int minimum; int maximum; } settings[] = {
            {"TfrmEinzField", "edtGroesse", 1, 999}, {"TfrmEinzField", "edtLaenge", 1, 99999},
            {"TfrmPassField", "edtGroesse", 1, 999}, {"TfrmPassField", "edtLaenge", 1, 99999},
            {"TfrmMehrzField", "edtHoehe", 1, 999}, {"TfrmMehrzField", "edtBreite", 1, 999},
            {"TfrmMehrzField", "edtMaxZeichen", 1, 99999}, {"TfrmListBox", "edtGroesse", 0, 999},
            {"TfrmFileUpload", "edtGroesse", 1, 999},
        };
        // Nine settings with nine rows each give 81 test rows. For TfrmEinzField edtGroesse the
        // boundary rows use "1", "0", "999" and "1000".
        for (const auto& setting : settings) {
            // The lambda captures the current setting by reference and tags each row with the
            // dialog, edit and case name, for example "TfrmMehrzField edtHoehe below".
            const auto row = [&](const char* what, const QString& text, bool accepted) {
                QTest::addRow("%s %s %s", setting.dialog, setting.edit, what)
                    << setting.dialog << setting.edit << text << accepted << setting.minimum << setting.maximum;
            };
            row("lowest", QString::number(setting.minimum), true);
            row("below", QString::number(setting.minimum - 1), false);
            row("highest", QString::number(setting.maximum), true);
            row("above", QString::number(setting.maximum + 1), false);
            // An empty edit and digits with blanks around them are accepted. A sign, a fraction or
            // letters are refused, even "+5", whose value would lie inside the range.
            row("empty", "", true);
            row("a word", "abc", false);
            row("a fraction", "1.5", false);
            row("a sign", "+5", false);
            row("blanks around", " 7 ", true);
        }
    }
    void theNumberSettingsTakeWholeNumbersInTheirRange() {
        QFETCH(QString, dialog);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        mqtest::DesignerSandbox sandbox;
        Document doc;
        std::unique_ptr<FieldDialog> d;
        // The object name picks the dialog class. Every name not listed before falls through to
        // FileUploadFieldDialog, which only the TfrmFileUpload rows use.
        if (dialog == "TfrmEinzField") d = std::make_unique<SingleLineFieldDialog>(doc);
        else if (dialog == "TfrmPassField") d = std::make_unique<PasswordFieldDialog>(doc);
        else if (dialog == "TfrmMehrzField") d = std::make_unique<MultiLineFieldDialog>(doc);
        else if (dialog == "TfrmListBox") d = std::make_unique<DropDownFieldDialog>(doc);
        else d = std::make_unique<FileUploadFieldDialog>(doc);
        // ClearAll runs before the name is typed because it would empty the name. A valid name
        // then leaves the number setting as the only thing that can make OK refuse.
        d->ClearAll();
        EditOf(*d, "edtName")->setText("feld");
        d->show();
        auto* pages = d->findChild<QTabWidget*>("PageControl");
        if (pages) pages->setCurrentIndex(0);  // the setting may sit on another page
        // The edit name comes from the row as a QString. findChild needs it as a C string, so it
        // is converted to UTF-8 for each lookup.
        EditOf(*d, edit.toUtf8().constData())->setText(text);

        d->accept();
        QCOMPARE(d->result() == QDialog::Accepted, accepted);
        QCOMPARE(d->isVisible(), !accepted);
        if (!accepted) {
            const auto messages = sandbox.fake->Of("message");
            QCOMPARE(messages.size(), size_t(1));
            // The message must name the range. The minimum is looked for with a blank on each
            // side, so that for a minimum of 1 the digit 1 inside 99999 does not count as a match.
            // The maximum needs only a blank before it.
            QVERIFY2(messages[0].text.contains(QString(" %1 ").arg(minimum)) &&
                         messages[0].text.contains(QString(" %1").arg(maximum)),
                     qPrintable(messages[0].text));
            // If the dialog has pages, the page shown after the refusal is the one holding the
            // refused edit.
            if (pages) QVERIFY(pages->currentWidget()->isAncestorOf(EditOf(*d, edit.toUtf8().constData())));
            // Either the application's focus widget or the dialog's own focus widget may be the
            // edit. The check therefore passes whether or not the window is the active one.
            QCOMPARE(QApplication::focusWidget() == EditOf(*d, edit.toUtf8().constData()) ||
                         d->focusWidget() == EditOf(*d, edit.toUtf8().constData()),
                     true);
        } else {
            // An accepted value shows no message of any kind.
            QVERIFY(sandbox.fake->shown.empty());
        }
    }

    // In the Bootstrap design the Standard design's sizes are hidden: a stored value
    // that is no number stays as it is and does not keep the dialog open.
    void aHiddenNumberSettingKeepsWhatIsStored() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        // Form type 1 hides the size edit of the single-line dialog, as
        // bootstrapHidesSizeWidthAndCharacterLimit checks.
        doc.formType = 1;
        SingleLineFieldDialog d(doc);
        SingleLineField field;
        field.name = "feld";
        field.size = "breit";
        d.LoadFromObject(field);
        // The word is loaded into the edit as it is, without any conversion to a number.
        QCOMPARE(EditOf(d, "edtGroesse")->text(), QString("breit"));
        // The hidden edit's text is not a number, yet OK closes the dialog. The number test of the
        // previous test does not refuse it.
        QVERIFY(PressOk(d));
        d.SaveToObject(field);
        QCOMPARE(field.size, std::string("breit"));
    }

    void germanTableMatchesTheBuiltInCaptions() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        SingleLineFieldDialog einz(doc);
        MultiLineFieldDialog mehrz(doc);
        PasswordFieldDialog pass(doc);
        CalendarFieldDialog cal(doc);
        for (FieldDialog* dialog : std::initializer_list<FieldDialog*>{&einz, &mehrz, &pass, &cal}) {
            // The texts are read before the first show, while the controls still carry their
            // built-in captions. Showing in the default language must change none of them, in the
            // same order.
            const QStringList builtIn = ShownTexts(*dialog);
            dialog->show();
            QCOMPARE(ShownTexts(*dialog), builtIn);
            dialog->reject();
        }
    }

    void translatedIntoEnglish() {
        // The sandbox is started with the English interface language, so the dialogs built below
        // take their captions from that table.
        mqtest::DesignerSandbox sandbox({}, "English");
        Document doc;
        SingleLineFieldDialog einz(doc);
        MultiLineFieldDialog mehrz(doc);
        PasswordFieldDialog pass(doc);
        CalendarFieldDialog cal(doc);
        // A check type is chosen before the dialogs are translated. The check further down shows
        // that translating the list's items kept the choice.
        Child<QComboBox>(einz, "cboCheckType")->setCurrentIndex(2);
        for (FieldDialog* dialog : std::initializer_list<FieldDialog*>{&einz, &mehrz, &pass, &cal}) {
            dialog->show();
            const QStringList texts = ShownTexts(*dialog);
            for (const QString& text : texts) {
                QVERIFY2(text != "error" && !text.contains("Text-Error"), qPrintable(dialog->objectName()));
                // No German caption is left behind.
                QVERIFY2(!text.contains("Vorgabewert") && !text.contains("Feldeinstellungen") &&
                             !text.contains("Erweitert") && !text.contains("Hinweis"),
                         qPrintable(dialog->objectName() + ": " + text));
            }
            dialog->reject();
        }
        QCOMPARE(einz.windowTitle(), QString("Single-line field"));
        QCOMPARE(cal.windowTitle(), QString("Edit calendar field"));
        QCOMPARE(PagesOf(cal)->tabText(2), QString("Advanced"));
        // The check-type list's items are translated and its choice is kept.
        auto* checkType = Child<QComboBox>(einz, "cboCheckType");
        QCOMPARE(checkType->itemText(3), QString("Minimum length"));
        QCOMPARE(checkType->currentIndex(), 2);
        // So are the purposes, in the order of the table.
        auto* purpose = Child<QComboBox>(einz, "cboZweck");
        // Purpose items follow the order of the purposes table: index 0 is the empty choice, index
        // 5 the telephone number and index 10 the country.
        QCOMPARE(purpose->itemText(0), QString("(none)"));
        QCOMPARE(purpose->itemText(5), QString("Telephone number"));
        QCOMPARE(purpose->itemText(10), QString("Country"));
        QVERIFY(ShownTexts(einz).contains("Purpose:"));
        // The date formats are the same in every language; the captions read by name are translated.
        QCOMPARE(Child<QComboBox>(cal, "cboDateFormat")->itemText(0), QString("04.12.2010 (dd.mm.yyyy)"));
        QVERIFY(ShownTexts(cal).contains("Date format:"));
        QVERIFY(ShownTexts(cal).contains("Colour"));
        // The counter label a new multi-line field gets is the English one.
        mehrz.ClearAll();
        QCOMPARE(EditOf(mehrz, "edtZeichenUebrig")->text(), QString("Characters left"));
        // Edits holding field values are never replaced by the translation.
        SingleLineField field;
        field.name = "x";
        field.label = "Vorname";
        // A field value that happens to be a German word is loaded and the dialog shown again. The
        // label edit keeps "Vorname" instead of being overwritten with a translated caption.
        einz.LoadFromObject(field);
        einz.show();
        QCOMPARE(EditOf(einz, "edtBeschriftung")->text(), QString("Vorname"));
        einz.reject();
    }

    // Not a check: with MQ_SCREENSHOT_DIR set, saves a picture of every page of
    // the four dialogs in every interface language.
    void screenshots() {
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        // Without the environment variable the test is skipped, so normal runs create no files.
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        mqtest::DesignerSandbox sandbox;
        for (const auto& l : mqtest::kScreenshotLanguages) {
            // The interface language is switched before each pass builds its document and dialogs,
            // so every dialog of the pass is built in that language.
            mq::ProgramSetting().SetLanguage(l.language);
            Document doc;
            // A complete calendar design is filled in so that the design page shows real fonts,
            // colours and border values in the pictures.
            CalendarStyle& design = doc.extra.calendarStyle;
            design.font = "Arial,Helvetica,Geneva";
            design.fontSize = "10";
            design.textColor = "000000";
            design.dayBackground = "B6CDE9";
            design.headerBackground = "CCCCCC";
            design.headerTextColor = "000000";
            design.background = "EEEEEE";
            design.borderWidth = "1";
            design.borderStyle = "solid";
            design.borderColor = "000000";
            SingleLineFieldDialog einz(doc);
            MultiLineFieldDialog mehrz(doc);
            PasswordFieldDialog pass(doc);
            CalendarFieldDialog cal(doc);
            cal.SetCalendarDesign(doc.extra.calendarStyle);
            einz.ClearAll();
            // Check type 3 is chosen so the minimum-length row, hidden for the other types,
            // appears in the pictures.
            Child<QComboBox>(einz, "cboCheckType")->setCurrentIndex(3);
            mehrz.ClearAll();
            pass.ClearAll();
            for (FieldDialog* dialog : std::initializer_list<FieldDialog*>{&einz, &mehrz, &pass, &cal}) {
                dialog->show();
                // Waiting until the window is exposed makes sure grab captures painted content,
                // not an empty window.
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                QTabWidget* pages = PagesOf(*dialog);
                for (int i = 0; i < pages->count(); ++i) {
                    pages->setCurrentIndex(i);
                    // A short wait after each page switch lets the new page paint before it is
                    // grabbed.
                    QTest::qWait(20);
                    // Each file is named after the dialog's object name, the page index and the
                    // language code, so pages and languages never overwrite each other.
                    QVERIFY(dialog->grab().save(folder + "/" + dialog->objectName() + "_" + QString::number(i) +
                                                "_" + l.code + ".png"));
                }
                dialog->reject();
            }
        }
    }
};

MQ_UI_TEST(TextFieldDialogsTest)
}  // namespace text_field_dialogs_test
#include "text_field_dialogs_test.moc"
