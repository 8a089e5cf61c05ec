// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the choice fields: list/dropdown, radio group, checkbox and
// checkbox list with its own copies of the boxes.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/choice_field_dialogs.h"
#include "ui/option_editor.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace choice_field_dialogs_test {

using namespace mq;
using namespace mq::ui;

namespace {

// The German text the tests expect whenever a dialog refuses a name that is already in use.
const QString kNameInUse = QString::fromUtf8(
    "Ein Feld mit diesem Namen ist im Formular bereits vorhanden. Bitte w\xC3\xA4hlen Sie einen anderen Namen.");

// Creates a field of type T, names it and hands it to the document's field list. The static_cast
// holds because the object just added is a T. The cases below treat fields added in this order as
// indexes 0, 1, 2 for EditIndex.
template <class T>
T* Add(Document& doc, const std::string& name) {
    auto f = std::make_unique<T>();
    f->name = name;
    return static_cast<T*>(&doc.fields.Add(std::move(f)));
}

// Builds a checkbox-list box. The error message is "msg " plus the name, so a test can tell that a
// copy carried it: box "lesen" must come back with "msg lesen".
std::unique_ptr<CheckBoxListItem> Box(const std::string& name, const std::string& label = "",
                                      const std::string& value = "x", bool mandatory = false,
                                      bool cookie = false) {
    auto b = std::make_unique<CheckBoxListItem>();
    b->name = name;
    b->label = label;
    b->defaultValue = value;
    b->required = mandatory;
    b->errorMessage = "msg " + name;
    b->cookie = cookie;
    return b;
}

// Adds a checkbox-list field to the document with one default box per name. Duplicate names are
// kept, which the counting test uses.
CheckBoxListField* AddList(Document& doc, const std::string& name, const std::vector<std::string>& boxes) {
    auto* list = Add<CheckBoxListField>(doc, name);
    for (const auto& b : boxes) list->ItemList.push_back(Box(b));
    return list;
}

// qFatal ends the whole test run when the edit is missing. A renamed widget therefore stops the
// run at once instead of dereferencing null.
QLineEdit* Edit(QWidget& w, const char* name) {
    auto* e = w.findChild<QLineEdit*>(name);
    if (!e) qFatal("no edit %s", name);
    return e;
}
QCheckBox* Check(QWidget& w, const char* name) {
    auto* c = w.findChild<QCheckBox*>(name);
    if (!c) qFatal("no check box %s", name);
    return c;
}
// The tree view holding the boxes of a checkbox-list dialog.
QTreeWidget* View(QWidget& w) { return w.findChild<QTreeWidget*>("ListItems"); }
// Returns null when no such button exists; callers click the result directly.
QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

// The rows of the box list view, cells joined by "|".
QStringList Rows(QWidget& w) {
    // One string per top-level row, with the columns joined. For example a box named lesen,
    // labelled <i>Lesen</i>, valued ja, mandatory and without cookie gives
    // "lesen|<i>Lesen</i>|ja|x|".
    QStringList rows;
    QTreeWidget* view = View(w);
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < view->columnCount(); ++c) cells << view->topLevelItem(i)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

// The properties every field has, side by side, to compare two fields at once.
QStringList CommonProperties(const FormField& f) {
    // Writes the flags as "pflicht"/"-" and "Cookie"/"-", so that a failed comparison shows which
    // property differs in readable form.
    return {ToQString(f.name), ToQString(f.label), ToQString(f.labelAfter),
            f.required ? "pflicht" : "-", ToQString(f.errorMessage), f.cookie ? "Cookie" : "-"};
}

// ClearAndSelect makes the row both current and the only selected one, which the box commands act
// on.
void Select(QWidget& w, int row) {
    QTreeWidget* view = View(w);
    view->setCurrentItem(view->topLevelItem(row), 0, QItemSelectionModel::ClearAndSelect);
}

// Returns -1 when nothing is selected, otherwise the index of the first selected row.
int Selected(QWidget& w) {
    const auto items = View(w)->selectedItems();
    return items.isEmpty() ? -1 : View(w)->indexOfTopLevelItem(items.first());
}

// Runs a dialog as the user would close it with OK: its own tests on OK run;
// a dialog that refuses stays open and its run counts as cancelled here.
int PressOk(QDialog& d) {
    // Shown first so that accept() acts on a visible dialog. Its own OK checks decide whether it
    // closes, and visibility afterwards tells which way they went. The final hide lets the next
    // run start hidden.
    d.show();
    d.accept();
    const bool closed = !d.isVisible();
    d.hide();
    return closed ? QDialog::Accepted : QDialog::Rejected;
}

// A box-dialog run that types a name (and optionally a label) and presses OK.
std::function<int(QDialog&)> EnterBox(const QString& name, const QString& label = {},
                                      QStringList* seenNames = nullptr) {
    // Captures by value so the run stays valid after the caller's arguments go. The name recorded
    // in `seenNames` is the one the dialog showed before typing, which shows what a reopened
    // dialog came back with. A null label leaves the label edit untouched; the default argument is
    // null.
    return [=](QDialog& d) {
        if (seenNames) *seenNames << Edit(d, "edtName")->text();
        Edit(d, "edtName")->setText(name);
        if (!label.isNull()) Edit(d, "edtBeschriftung")->setText(label);
        return PressOk(d);
    };
}

// Records the shown name and returns Rejected without showing or closing the dialog.
std::function<int(QDialog&)> CancelBox(QStringList* seenNames = nullptr) {
    return [=](QDialog& d) {
        if (seenNames) *seenNames << Edit(d, "edtName")->text();
        return int(QDialog::Rejected);
    };
}

// Names of the boxes in order, for comparing a list with the expected order in one step.
QStringList BoxNames(const CheckBoxListField& list) {
    QStringList names;
    for (const auto& b : list.ItemList) names << QString::fromStdString(b->name);
    return names;
}

// Every caption a user can see: labels, buttons, groups, tabs, columns and the title.
QStringList Captions(QWidget& w) {
    // The window title comes first, then the texts of every label, button, group box, tab and
    // tree-view column under the widget.
    QStringList texts{w.windowTitle()};
    for (auto* l : w.findChildren<QLabel*>()) texts << l->text();
    for (auto* b : w.findChildren<QAbstractButton*>()) texts << b->text();
    for (auto* g : w.findChildren<QGroupBox*>()) texts << g->title();
    for (auto* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (auto* v : w.findChildren<QTreeWidget*>())
        for (int i = 0; i < v->columnCount(); ++i) texts << v->headerItem()->text(i);
    return texts;
}

// Saves a PNG only when MQ_SCREENSHOT_DIR is set. processEvents lets the layout settle before the
// grab. The widget is hidden again either way.
void Shoot(QWidget& w, const QString& file) {
    w.show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath(file));
    w.hide();
}

}  // namespace

// Each test holds a DesignerSandbox for its whole run. Queued dialog runs, queued answers and
// shown messages are set up and read through `sandbox.fake`.
class ChoiceFieldDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ list / dropdown
    void listBoxNewFieldValuesAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        DropDownFieldDialog dialog(doc);
        // The object name is checked because the tests find the widgets inside by their object
        // names.
        QCOMPARE(dialog.objectName(), QString("TfrmListBox"));

        DropDownField field;
        field.name = "land";
        field.label = "<b>Land</b>";
        field.labelAfter = "nach";
        field.size = "1";
        field.options = "Deutschland|de#Schweiz|ch";
        field.required = true;
        field.errorMessage = "Bitte Land";
        field.cookie = true;
        field.defaultValue = "kept";
        dialog.LoadFromObject(field);
        // Set after loading, so that ClearAll's reset to -1 can be seen.
        dialog.EditIndex = 3;
        QCOMPARE(Edit(dialog, "edtGroesse")->text(), QString("1"));

        // A new field: everything back to the new-field values.
        dialog.ClearAll();
        QCOMPARE(dialog.EditIndex, -1);
        for (const char* e : {"edtName", "edtBeschriftung", "edtFelder", "edtTextNach", "edtMeldung"})
            QVERIFY2(Edit(dialog, e)->text().isEmpty(), e);
        // A new list field proposes size "5", and saving the cleared dialog writes that "5" into
        // the field.
        QCOMPARE(Edit(dialog, "edtGroesse")->text(), QString("5"));
        QVERIFY(!Check(dialog, "chkPflicht")->isChecked());
        QVERIFY(!Check(dialog, "chkCookie")->isChecked());

        DropDownField fresh;
        dialog.SaveToObject(fresh);
        QCOMPARE(fresh.size, std::string("5"));

        // Every property there and back; the stored value is left alone.
        dialog.LoadFromObject(field);
        // Pre-filled with "own" to show that SaveToObject leaves the stored value alone and does
        // not copy the loaded "kept".
        DropDownField copy;
        copy.defaultValue = "own";
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.size, field.size);
        QCOMPARE(copy.options, field.options);
        QCOMPARE(copy.defaultValue, std::string("own"));
    }

    // ------------------------------------------------------------ option editor

    void theChoicesAreReadAsThePageShowsThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withValues");
        // Each row is one choice as "label=value"; a choice without a value ends in "=".
        QTest::addColumn<QStringList>("rows");  // "label=value"
        // Splits at '#' into items and each item at '|' into label and value. "Deutschland|de"
        // gives Deutschland=de; "Andere" has no bar and gets an empty value.
        QTest::newRow("labels and values") << "Deutschland|de#Schweiz|ch#Andere" << true
                                           << QStringList{"Deutschland=de", "Schweiz=ch", "Andere="};
        // Without values, as for a radio group, the bar stays part of the label.
        QTest::newRow("radio: the bar is text") << "A|a#B" << false << QStringList{"A|a=", "B="};
        // An item with two bars is not split: the whole item is the label and the value is empty.
        QTest::newRow("three parts: one label") << "A|b|c" << true << QStringList{"A|b|c="};
        // Blanks and tabs before an item are dropped.
        QTest::newRow("blanks before an item go") << "  A#\tB" << true << QStringList{"A=", "B="};
        // Empty text gives no rows, not one empty row.
        QTest::newRow("empty") << "" << true << QStringList{};
    }
    void theChoicesAreReadAsThePageShowsThem() {
        QFETCH(QString, text);
        QFETCH(bool, withValues);
        QFETCH(QStringList, rows);
        QStringList read;
        for (const Choice& c : ParseChoices(text, withValues)) read << c.label + "=" + c.value;
        QCOMPARE(read, rows);
    }

    void theChoicesAreWrittenAsTheProjectHoldsThem() {
        // A value equal to its label is written without a bar ("Gleich"), and so is an empty value
        // ("Andere").
        QCOMPARE(ComposeChoices({{"Deutschland", "de"}, {"Andere", ""}, {"Gleich", "Gleich"}}, true),
                 QString("Deutschland|de#Andere#Gleich"));
        // Empty rows go, blanks around an entry too; a radio group has no values.
        QCOMPARE(ComposeChoices({{" A ", " a "}, {"", ""}, {"B", ""}}, true), QString("A|a#B"));
        // Without values only the labels are written, joined by '#'.
        QCOMPARE(ComposeChoices({{"A", "a"}, {"B", ""}}, false), QString("A#B"));
        // No rows give an empty string.
        QCOMPARE(ComposeChoices({}, true), QString());
    }

    // The button beside the choices opens the editor; OK writes the rows back, Cancel
    // and an unchanged OK leave the text as it was, a separator in an entry is refused.
    void theOptionEditorEditsTheChoicesOfADropdown() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        DropDownFieldDialog dialog(doc);
        QLineEdit* choices = Edit(dialog, "edtFelder");
        auto* open = dialog.findChild<QToolButton*>("btEditChoices");
        QVERIFY(open);
        // The blank before "Schweiz" must not show in the editor; the shown rows below read
        // "Schweiz=ch".
        choices->setText("Deutschland|de# Schweiz|ch#Andere");
        // Reads a cell of the editor's choice table in the dialog currently being run.
        auto cell = [](QDialog& d, int row, int column) {
            return d.findChild<QTableWidget*>("tblChoices")->item(row, column);
        };
        auto click = [](QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); };

        // The rows as the page shows them; reordered, a new row, a value: written back.
        QStringList shown;
        // The queued run plays the user: it reads the rows, reorders them, adds one and presses
        // OK. The order goes D,S,A, then D,A,S, then A,D,S, which stays A,D,S; the new row makes
        // A,D,S,I, and moving D down gives A,S,D,I.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto* table = d.findChild<QTableWidget*>("tblChoices");
            for (int r = 0; r < table->rowCount(); ++r) shown << cell(d, r, 0)->text() + "=" + cell(d, r, 1)->text();
            table->setCurrentCell(2, 0);
            click(d, "btUp");   // Andere before Schweiz
            click(d, "btUp");   // and before Deutschland
            click(d, "btUp");   // the first row stays first
            // The new row lands at index 3, at the end, even though row 0 is current.
            click(d, "btNew");
            cell(d, 3, 0)->setText("Italien");
            cell(d, 3, 1)->setText("it");
            table->setCurrentCell(1, 0);
            click(d, "btDown");  // Deutschland after Schweiz
            click(d, "btOK");
            return d.result();
        });
        // The click runs the queued dialog before it returns, so the checks after it see the
        // outcome.
        open->click();
        QCOMPARE(shown, (QStringList{"Deutschland=de", "Schweiz=ch", "Andere="}));
        QCOMPARE(choices->text(), QString("Andere#Schweiz|ch#Deutschland|de#Italien|it"));

        // Removing a row.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            // Deletes row 0, Andere, leaving Schweiz, Deutschland and Italien in that order.
            d.findChild<QTableWidget*>("tblChoices")->setCurrentCell(0, 0);
            click(d, "btDelete");
            click(d, "btOK");
            return d.result();
        });
        open->click();
        QCOMPARE(choices->text(), QString("Schweiz|ch#Deutschland|de#Italien|it"));

        // Unchanged: the text stays as the user wrote it, blanks and all; Cancel changes nothing.
        choices->setText(" Ja #Nein");
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            click(d, "btOK");
            return d.result();
        });
        open->click();
        QCOMPARE(choices->text(), QString(" Ja #Nein"));
        // The edit to a cell is dropped because the run rejects the dialog.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            cell(d, 0, 0)->setText("Vielleicht");
            d.reject();
            return d.result();
        });
        open->click();
        QCOMPARE(choices->text(), QString(" Ja #Nein"));

        // An entry with a separator or a quote is refused: the editor stays open with the
        // row selected, and says which character. The others pass.
        const struct { const char* text; int column; const char* character; } refused[] = {
            {"A#B", 1, "#"}, {"A|B", 1, "|"}, {"d'accord", 0, "'"}, {"\"x\"", 0, "\""}, {"ja|#", 1, "|"},
        };
        // Each case writes the bad text into row 1 while row 0 is current. After OK the editor
        // must stay open, move the cursor to the offending row and column, and show one message.
        // That message is built from the row number counted from 1 (here 2), the character, and a
        // second text.
        for (const auto& bad : refused) {
            // Cleared so that the message count covers only this round.
            sandbox.fake->shown.clear();
            bool stayedOpen = false;
            int selectedRow = -1;
            int selectedColumn = -1;
            sandbox.fake->dialogs.push_back([&](QDialog& d) {
                cell(d, 1, bad.column)->setText(QString::fromUtf8(bad.text));
                d.findChild<QTableWidget*>("tblChoices")->setCurrentCell(0, 0);
                click(d, "btOK");
                // OK must not accept; the result read right after the click shows this.
                stayedOpen = d.result() != QDialog::Accepted;
                selectedRow = d.findChild<QTableWidget*>("tblChoices")->currentRow();
                selectedColumn = d.findChild<QTableWidget*>("tblChoices")->currentColumn();
                // Closes the still-open editor so the run can end; the choice text must stay as it
                // was.
                d.reject();
                return d.result();
            });
            open->click();
            QVERIFY2(stayedOpen, bad.text);
            QCOMPARE(selectedRow, 1);
            QCOMPARE(selectedColumn, bad.column);
            QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
            QCOMPARE(sandbox.fake->Of("message")[0].text,
                     mqtest::German("txtChoiceBadCharacter").arg(2).arg(QString::fromUtf8(bad.character)) + " " +
                         mqtest::German(TextKey::ChoiceBadCharacters));
            QCOMPARE(choices->text(), QString(" Ja #Nein"));
        }
        // These entries hold none of the refused characters, so OK passes without any message.
        for (const char* fine : {"Ja, gern", "A-B", "\xC2\xABja\xC2\xBB", "50 %"}) {
            sandbox.fake->shown.clear();
            sandbox.fake->dialogs.push_back([&](QDialog& d) {
                cell(d, 1, 0)->setText(QString::fromUtf8(fine));
                click(d, "btOK");
                return d.result();
            });
            open->click();
            QVERIFY2(sandbox.fake->shown.empty(), fine);
            // A changed table is written back through composing, so row 0's " Ja " becomes "Ja"
            // and row 1 takes the new text.
            QCOMPARE(choices->text(), QString("Ja#") + QString::fromUtf8(fine));
            // Restores the starting text for the next entry.
            choices->setText(" Ja #Nein");
        }
    }

    void theRadioGroupsEditorHasNoValues() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        RadioFieldDialog dialog(doc);
        Edit(dialog, "edtFelder")->setText("Frau#Herr");
        int columns = 0;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto* table = d.findChild<QTableWidget*>("tblChoices");
            // A radio group's editor has a single column, with no value column.
            columns = table->columnCount();
            table->item(1, 0)->setText("Divers");
            d.findChild<QPushButton*>("btOK")->click();
            return d.result();
        });
        dialog.findChild<QToolButton*>("btEditChoices")->click();
        QCOMPARE(columns, 1);
        // Editing row 1 replaces "Herr", and no bar is written because there are no values.
        QCOMPARE(Edit(dialog, "edtFelder")->text(), QString("Frau#Divers"));
    }

    void showingBringsFirstPageAndFocusesName() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        DropDownFieldDialog list(doc);
        RadioFieldDialog radio(doc);
        CheckBoxFieldDialog box(doc);
        for (QDialog* d : std::initializer_list<QDialog*>{&list, &radio, &box}) {
            auto* pages = d->findChild<QTabWidget*>();
            QCOMPARE(pages->count(), 2);
            // The second page is chosen before showing. Showing must bring back page 0 and put the
            // focus on the name edit.
            pages->setCurrentIndex(1);
            d->show();
            QCOMPARE(pages->currentIndex(), 0);
            // Accepts either the application's focus or the dialog's own focus widget, since the
            // dialog need not be the active window.
            QCOMPARE(QApplication::focusWidget() == Edit(*d, "edtName") || d->focusWidget() == Edit(*d, "edtName"),
                     true);
            d->hide();
        }
    }

    void nameTestsOnOk() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        Add<DropDownField>(doc, "land");
        DropDownFieldDialog dialog(doc);
        struct Case { const char* name; int editIndex; bool closes; const char* message; };
        // By these cases "txtCalender0" is the message for an empty name and "txtCalender1" for a
        // name in use. Names compare case-sensitively, and an EditIndex equal to the field's own
        // index accepts its own name.
        const Case cases[] = {
            {"", -1, false, "txtCalender0"},
            {"email", -1, false, "txtCalender1"},
            {"Email", -1, true, nullptr},  // exact comparison, case included
            {"land", 1, true, nullptr},    // the edited field keeps its own name
            {"land", -1, false, "txtCalender1"},
            {"neu", -1, true, nullptr},
        };
        for (const Case& c : cases) {
            sandbox.fake->shown.clear();
            // ClearAll resets EditIndex to -1, so the case's index is set after it.
            dialog.ClearAll();
            dialog.EditIndex = c.editIndex;
            Edit(dialog, "edtName")->setText(c.name);
            // The tab is set to 1 both before and after showing, because showing switches to page
            // 0. A refusal must then bring page 0 back, which the check below sees.
            dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
            dialog.show();
            dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
            dialog.accept();
            // The dialog closed exactly when it is no longer visible.
            QCOMPARE(!dialog.isVisible(), c.closes);
            if (c.message) {
                QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
                QCOMPARE(sandbox.fake->Of("message")[0].text, LanguageText(c.message));
                QCOMPARE(dialog.findChild<QTabWidget*>()->currentIndex(), 0);
            } else {
                QVERIFY(sandbox.fake->shown.empty());
            }
            dialog.hide();
        }
    }

    // ------------------------------------------------------------------- radio
    void radioNewFieldKeepsSingleRowAndRoundTrips() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        RadioFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmRadioButtons"));
        // The first dialog starts unticked, while ClearAll further down ticks it: the two starting
        // states differ.
        QVERIFY(!Check(dialog, "CheckSingleRow")->isChecked());  // unticked the first time

        RadioField field;
        field.name = "anrede";
        field.label = "Anrede";
        field.labelAfter = "danach";
        field.options = "Herr#Frau";
        field.singleline = true;
        field.required = true;
        field.errorMessage = "Bitte";
        field.cookie = true;
        field.defaultValue = "kept";
        dialog.LoadFromObject(field);
        RadioField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.options, field.options);
        QCOMPARE(copy.singleline, true);
        // The radio dialog does not carry the default value, so the copy stays empty although the
        // field held "kept".
        QVERIFY(copy.defaultValue.empty());

        // The next new radio field still has one row ticked, and an empty text-after edit.
        dialog.ClearAll();
        QVERIFY(Check(dialog, "CheckSingleRow")->isChecked());
        for (const char* e : {"edtName", "edtBeschriftung", "edtFelder", "edtTextAfter", "edtMeldung"})
            QVERIFY2(Edit(dialog, e)->text().isEmpty(), e);
        QVERIFY(!Check(dialog, "chkPflicht")->isChecked());
        QVERIFY(!Check(dialog, "chkCookie")->isChecked());
        QCOMPARE(dialog.EditIndex, -1);
        // Both options sit on the "Erweitert" page.
        auto* pages = dialog.findChild<QTabWidget*>();
        // Both options must lie inside the second page's widget.
        QVERIFY(pages->widget(1)->isAncestorOf(Check(dialog, "CheckSingleRow")));
        QVERIFY(pages->widget(1)->isAncestorOf(Check(dialog, "chkCookie")));
    }

    // ---------------------------------------------------------------- checkbox
    void checkBoxNewFieldValuesAndRoundTrip() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CheckBoxFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmCheckBox"));
        // List-item mode and an edit index are set first so that ClearAll's resetting of both can
        // be seen.
        dialog.SetListItemMode(true);
        dialog.EditIndex = 2;
        Edit(dialog, "edtName")->setText("old");
        dialog.ClearAll();
        // A new checkbox proposes a value taken from the language: German gives "ja", and English
        // gives "yes" further down.
        QCOMPARE(Edit(dialog, "edtVorgabewert")->text(), QString("ja"));  // txtCheckbox3
        QVERIFY(!dialog.ListItemMode());
        QCOMPARE(dialog.EditIndex, -1);
        for (const char* e : {"edtName", "edtBeschriftung", "edtTextNach", "edtMeldung"})
            QVERIFY2(Edit(dialog, e)->text().isEmpty(), e);

        CheckBoxField field;
        field.name = "agb";
        field.label = "AGB";
        field.labelAfter = "gelesen";
        field.defaultValue = "akzeptiert";
        field.required = true;
        field.errorMessage = "Bitte AGB";
        field.cookie = true;
        dialog.LoadFromObject(field);
        CheckBoxField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(CommonProperties(copy), CommonProperties(field));
        QCOMPARE(copy.defaultValue, field.defaultValue);

        // The language decides the proposed value.
        ProgramSetting().SetLanguage("English");
        dialog.ClearAll();
        QCOMPARE(Edit(dialog, "edtVorgabewert")->text(), QString("yes"));
    }

    void checkBoxListItemModeSkipsOnlyTheNameInUseTest() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        CheckBoxFieldDialog dialog(doc);
        Edit(dialog, "edtName")->setText("email");
        // "email" belongs to a field of the form, so OK is refused with the name-in-use message.
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(sandbox.fake->Of("message").back().text, kNameInUse);

        dialog.SetListItemMode(true);
        // In list-item mode the same name passes, because the name-in-use test is skipped.
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        Edit(dialog, "edtName")->clear();
        // The empty-name test still applies in list-item mode.
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected));  // an empty name is still refused
        QCOMPARE(sandbox.fake->Of("message").back().text, LanguageText("txtCalender0"));
    }

    // ----------------------------------------------------------- checkbox list
    void checkBoxListLoadsCopiesAndSavesFreshCopies() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CheckBoxListDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmCheckBoxList"));
        QCOMPARE(dialog.EditIndex, -1);
        QVERIFY(dialog.BoxList.empty());
        QVERIFY(Rows(dialog).isEmpty());
        QVERIFY(!Check(dialog, "chkCheck")->isChecked());
        QVERIFY(Edit(dialog, "edtName")->text().isEmpty());
        QVERIFY(Edit(dialog, "edtErrorMessage")->text().isEmpty());
        // This dialog has no cookie box and no text-after edit; those properties are not edited
        // here.
        QVERIFY(!dialog.findChild<QCheckBox*>("chkCookie"));
        QVERIFY(!dialog.findChild<QLineEdit*>("edtTextNach"));

        CheckBoxListField list;
        list.name = "hobbys";
        list.label = "Hobbys";
        list.labelAfter = "after";
        list.cookie = true;
        list.required = true;
        list.errorMessage = "mind. eins";
        list.ItemList.push_back(Box("lesen", "<i>Lesen</i>", "ja", true, false));
        list.ItemList.push_back(Box("reiten", "Reiten", "x", false, true));
        list.ItemList[0]->labelAfter = "not carried";
        // Loading copies the boxes into BoxList. The rows read name, label, value, a mandatory
        // mark and a cookie mark, so reiten with a cookie ends in "||x".
        dialog.LoadFromObject(list);
        QCOMPARE(Edit(dialog, "edtName")->text(), QString("hobbys"));
        QCOMPARE(Edit(dialog, "edtBeschriftung")->text(), QString("Hobbys"));
        QVERIFY(Check(dialog, "chkCheck")->isChecked());
        QCOMPARE(Edit(dialog, "edtErrorMessage")->text(), QString("mind. eins"));
        QCOMPARE(Rows(dialog), QStringList({"lesen|<i>Lesen</i>|ja|x|", "reiten|Reiten|x||x"}));
        // The dialog holds its own copy, not the list's box.
        QVERIFY(dialog.BoxList[0].get() != list.ItemList[0].get());

        dialog.BoxList[0]->name = "changed";
        QCOMPARE(list.ItemList[0]->name, std::string("lesen"));  // a copy, not the box

        Edit(dialog, "edtName")->setText("interessen");
        Edit(dialog, "edtBeschriftung")->setText("Interessen");
        Check(dialog, "chkCheck")->setChecked(false);
        Edit(dialog, "edtErrorMessage")->setText("neu");
        // Saving writes the dialog's fields and gives the list fresh copies of BoxList. Its own
        // copies stay separate, as the checks after it show.
        dialog.SaveToObject(list);
        QCOMPARE(list.name, std::string("interessen"));
        QCOMPARE(list.label, std::string("Interessen"));
        QCOMPARE(list.required, false);
        QCOMPARE(list.errorMessage, std::string("neu"));
        QCOMPARE(list.labelAfter, std::string("after"));  // not edited here
        QCOMPARE(list.cookie, true);
        // The rename made in the dialog's copy reaches the saved list.
        QCOMPARE(BoxNames(list), QStringList({"changed", "reiten"}));
        const auto& b0 = *list.ItemList[0];
        QCOMPARE(b0.label, std::string("<i>Lesen</i>"));
        QCOMPARE(b0.defaultValue, std::string("ja"));
        QCOMPARE(b0.required, true);
        QCOMPARE(b0.errorMessage, std::string("msg lesen"));
        QCOMPARE(b0.cookie, false);
        QVERIFY(b0.labelAfter.empty());  // a box copy does not carry a text after it
        QCOMPARE(list.ItemList[1]->cookie, true);
        QVERIFY(list.ItemList[0].get() != dialog.BoxList[0].get());
        // The dialog's copies stay its own after saving.
        dialog.BoxList[1]->name = "later";
        QCOMPARE(list.ItemList[1]->name, std::string("reiten"));
    }

    void getFieldCountByNameCountsFormOtherListsAndOwnBoxes() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        AddList(doc, "farben", {"rot", "blau", "rot"});
        AddList(doc, "hobbys", {"lesen", "reiten"});  // the list being edited, at 2
        CheckBoxListDialog dialog(doc);
        dialog.EditIndex = 2;
        // The list being edited is loaded from the document itself, at index 2.
        dialog.LoadFromObject(doc.fields[2]);
        dialog.BoxList[1]->name = "schwimmen";  // the edited copies stand for the list
        dialog.BoxList.push_back(Box("lesen"));

        struct Case { const char* name; int skip; int count; };
        // The edited list's boxes count as BoxList, which is lesen, schwimmen, lesen. That gives
        // "lesen" 2, or 1 when index 0 or 2 is skipped, and "schwimmen" 0 when index 1 is skipped.
        // "rot" counts 2 from duplicates in farben, "hobbys" counts its own field, and "Email"
        // counts 0 because the comparison is case-sensitive.
        const Case cases[] = {
            {"email", -1, 1}, {"Email", -1, 0}, {"farben", -1, 1}, {"rot", -1, 2}, {"blau", -1, 1},
            {"reiten", -1, 0},  // only in the list being edited, whose boxes BoxList replaces
            {"hobbys", -1, 1}, {"lesen", -1, 2}, {"lesen", 0, 1}, {"lesen", 2, 1}, {"schwimmen", 1, 0},
            {"schwimmen", -1, 1}, {"nix", -1, 0},
        };
        for (const Case& c : cases)
            QVERIFY2(dialog.GetFieldCountByName(c.name, c.skip) == c.count, c.name);

        // A new list (EditIndex -1) counts the boxes of every list of the form.
        CheckBoxListDialog fresh(doc);
        // Without an edit index, hobbys's stored box "reiten" counts too.
        QCOMPARE(fresh.GetFieldCountByName("reiten", -1), 1);
    }

    void newBoxStartsWithXAndRefusedNamesComeBack() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        AddList(doc, "farben", {"rot"});
        CheckBoxFieldDialog boxDialog(doc);
        // The list dialog is given the checkbox dialog to use for its boxes, so state left in that
        // dialog can leak between uses; the next lines set up such leftovers.
        CheckBoxListDialog dialog(doc, nullptr, &boxDialog);
        boxDialog.LoadFromObject(*Box("leftover", "alt", "v"));
        Edit(boxDialog, "edtTextNach")->setText("stale");

        QStringList seen;
        bool textAfterHidden = false;
        QString value;
        bool freshBox = false;
        // The first run records what a new box starts with, then types "email", which a field of
        // the form already has. The refused dialog comes back twice more, through the runs queued
        // below.
        sandbox.fake->dialogs.push_back([&](QDialog& d) -> int {
            textAfterHidden = Edit(d, "edtTextNach")->isHidden();
            value = Edit(d, "edtVorgabewert")->text();
            freshBox = boxDialog.ListItemMode() && Edit(d, "edtName")->text().isEmpty() &&
                       Edit(d, "edtBeschriftung")->text().isEmpty() && Edit(d, "edtTextNach")->text().isEmpty();
            Edit(d, "edtBeschriftung")->setText("Label");
            Edit(d, "edtName")->setText("email");  // a field of the form
            return PressOk(d);
        });
        // Sees "email" and types "rot", which another list's box has and is refused too. The last
        // run sees "rot" and types "gruen", which passes.
        sandbox.fake->dialogs.push_back(EnterBox("rot", {}, &seen));   // a box of another list
        sandbox.fake->dialogs.push_back(EnterBox("gruen", {}, &seen));
        dialog.NewBox();
        QVERIFY(textAfterHidden);
        QVERIFY(freshBox);
        QCOMPARE(value, QString("x"));
        // Only two names are recorded, because the first run records nothing.
        QCOMPARE(seen, QStringList({"email", "rot"}));  // it came back with what was entered
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(2));
        QCOMPARE(sandbox.fake->Of("message")[0].text, kNameInUse);
        // The label typed in the first run survives both refusals, since EnterBox with a null
        // label leaves it alone. The new box gets value "x".
        QCOMPARE(Rows(dialog), QStringList({"gruen|Label|x||"}));
        // After NewBox the text-after edit is no longer hidden, so a plain checkbox can show it
        // again.
        QVERIFY(!Edit(boxDialog, "edtTextNach")->isHidden());

        // Like another box of the same list.
        sandbox.fake->shown.clear();
        // "gruen" is now a box of this list and is refused. The cancel after it throws away the
        // new box.
        sandbox.fake->dialogs.push_back(EnterBox("gruen", {}, &seen));
        sandbox.fake->dialogs.push_back(CancelBox(&seen));
        dialog.NewBox();
        QCOMPARE(seen.back(), QString("gruen"));
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
        QCOMPARE(dialog.BoxList.size(), size_t(1));  // a cancelled new box is discarded
        QVERIFY(!Edit(boxDialog, "edtTextNach")->isHidden());
        QCOMPARE(sandbox.fake->unexpected, 0);

        // After list use the box dialog still has its list mode until ClearAll.
        QVERIFY(boxDialog.ListItemMode());
        // Only ClearAll ends list-item mode; using the list does not.
        boxDialog.ClearAll();
        QVERIFY(!boxDialog.ListItemMode());
    }

    void editBoxKeepsOwnNameRefusesOthersAndCancelsCleanly() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CheckBoxFieldDialog boxDialog(doc);
        CheckBoxListDialog dialog(doc, nullptr, &boxDialog);
        // This stale box must be gone after loading.
        dialog.BoxList.push_back(Box("old"));
        CheckBoxListField list;
        list.ItemList.push_back(Box("a", "A"));
        list.ItemList.push_back(Box("b", "B"));
        dialog.LoadFromObject(list);  // replaces whatever the dialog held
        QCOMPARE(Rows(dialog), QStringList({"a|A|x||", "b|B|x||"}));

        // Without a selection nothing happens.
        dialog.EditBox();
        QVERIFY(sandbox.fake->executedDialogs.empty());

        // Its own current name is accepted.
        bool loaded = false;
        // Checks that the box dialog is loaded with box 1: its index, list mode, the hidden
        // text-after edit, and the box's name and label.
        sandbox.fake->dialogs.push_back([&](QDialog& d) -> int {
            loaded = boxDialog.EditIndex == 1 && boxDialog.ListItemMode() && Edit(d, "edtTextNach")->isHidden() &&
                     Edit(d, "edtName")->text() == "b" && Edit(d, "edtBeschriftung")->text() == "B";
            Edit(d, "edtBeschriftung")->setText("Bee");
            Check(d, "chkPflicht")->setChecked(true);
            return PressOk(d);
        });
        Select(dialog, 1);
        dialog.EditBox();
        QVERIFY(loaded);
        // Ticking mandatory sets the mark in the fourth column.
        QCOMPARE(Rows(dialog), QStringList({"a|A|x||", "b|Bee|x|x|"}));
        QVERIFY(sandbox.fake->Of("message").empty());

        // The name of the other box is refused, the dialog comes back, Cancel leaves the box as it was.
        QStringList seen;
        // The name of box a is refused and the dialog comes back with "a". Cancel then keeps box b
        // as the first OK left it: its name b and label Bee, with "changed" dropped.
        Select(dialog, 1);
        sandbox.fake->dialogs.push_back(EnterBox("a", "changed", &seen));
        sandbox.fake->dialogs.push_back(CancelBox(&seen));
        dialog.EditBox();
        QCOMPARE(seen, QStringList({"b", "a"}));
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
        QCOMPARE(sandbox.fake->Of("message")[0].text, kNameInUse);
        QCOMPARE(dialog.BoxList[1]->name, std::string("b"));
        QCOMPARE(dialog.BoxList[1]->label, std::string("Bee"));
        QVERIFY(!Edit(boxDialog, "edtTextNach")->isHidden());

        // A double click runs "Bearbeiten".
        sandbox.fake->dialogs.push_back(EnterBox("c"));
        Select(dialog, 0);
        // Emits the view's signal directly, as a double click on row 0 would.
        emit View(dialog)->itemDoubleClicked(View(dialog)->topLevelItem(0), 0);
        QCOMPARE(dialog.BoxList[0]->name, std::string("c"));
        QCOMPARE(sandbox.fake->unexpected, 0);

        // A plain checkbox opened next shows its text-after edit again.
        boxDialog.ClearAll();
        // Showing is needed because isVisible also depends on the dialog being shown.
        boxDialog.show();
        QVERIFY(Edit(boxDialog, "edtTextNach")->isVisible());
        boxDialog.hide();
    }

    void deleteAsksAndMovesFollowTheSelection() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        CheckBoxListDialog dialog(doc);
        CheckBoxListField list;
        for (const char* n : {"a", "b", "c"}) list.ItemList.push_back(Box(n));
        dialog.LoadFromObject(list);

        // Without a selection no question is asked and nothing is removed.
        dialog.DeleteBox();  // nothing selected: no question
        QVERIFY(sandbox.fake->shown.empty());

        Select(dialog, 1);
        // The queued answer No keeps all three boxes.
        sandbox.fake->answers.push_back(Answer::No);
        dialog.DeleteBox();
        QCOMPARE(dialog.BoxList.size(), size_t(3));
        QCOMPARE(sandbox.fake->shown.back().kind, QString("question-confirmation"));
        QCOMPARE(sandbox.fake->shown.back().title, LanguageText("MsgInformation"));
        QCOMPARE(sandbox.fake->shown.back().text, LanguageText("txtMainFrmDelete"));
        QCOMPARE(Selected(dialog), -1);  // the view is rebuilt either way

        // Moves: first up and last down change nothing; the moved row stays selected.
        Select(dialog, 0);
        dialog.MoveBoxUp();
        // "a|" appears exactly once, so moving the first row up neither duplicates nor drops it.
        QCOMPARE(Rows(dialog).join(',').count("a|"), 1);
        QCOMPARE(dialog.BoxList[0]->name, std::string("a"));
        Select(dialog, 2);
        dialog.MoveBoxDown();
        QCOMPARE(dialog.BoxList[2]->name, std::string("c"));
        Select(dialog, 1);
        dialog.MoveBoxUp();
        // Moves act on the dialog's copies, so the loaded list keeps a,b,c while BoxList becomes
        // b,a,c.
        QCOMPARE(BoxNames(list), QStringList({"a", "b", "c"}));
        QCOMPARE(dialog.BoxList[0]->name, std::string("b"));
        QCOMPARE(Selected(dialog), 0);
        // The down button moves the selected row 0 (b) to index 1, back to a,b,c, and keeps it
        // selected.
        Button(dialog, "btDown")->click();
        QCOMPARE(dialog.BoxList[1]->name, std::string("b"));
        QCOMPARE(Selected(dialog), 1);
        // Box b has no label, so the second cell is empty.
        QCOMPARE(Rows(dialog)[1], QString("b||x||"));

        Select(dialog, 0);
        // Yes deletes the selected row 0 (a), leaving b and c.
        sandbox.fake->answers.push_back(Answer::Yes);
        Button(dialog, "btDelete")->click();
        QCOMPARE(dialog.BoxList.size(), size_t(2));
        QCOMPARE(dialog.BoxList[0]->name, std::string("b"));
        QCOMPARE(Rows(dialog).size(), 2);
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void cancellingTheListDialogLeavesTheBoxesUnchanged() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        auto* list = AddList(doc, "hobbys", {"lesen", "reiten"});
        const CheckBoxListItem* firstBox = list->ItemList[0].get();
        CheckBoxListDialog dialog(doc);
        dialog.EditIndex = 0;
        dialog.LoadFromObject(*list);
        dialog.show();

        // New box "neu" is added at the end. Row 0 lesen is then renamed to gelesen, and row 1
        // reiten is deleted, giving the rows checked below.
        sandbox.fake->dialogs.push_back(EnterBox("neu"));
        Button(dialog, "btNew")->click();
        Select(dialog, 0);
        sandbox.fake->dialogs.push_back(EnterBox("gelesen", "Lesen!"));
        Button(dialog, "btEdit")->click();
        Select(dialog, 1);
        sandbox.fake->answers.push_back(Answer::Yes);
        Button(dialog, "btDelete")->click();
        QCOMPARE(Rows(dialog), QStringList({"gelesen|Lesen!|x||", "neu||x||"}));

        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Reject leaves the list's boxes as they were: the same names, the same first box object,
        // and no label.
        QCOMPARE(BoxNames(*list), QStringList({"lesen", "reiten"}));
        QCOMPARE(list->ItemList[0].get(), firstBox);
        QVERIFY(list->ItemList[0]->label.empty());
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void checkBoxListNameTestsOnOk() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        AddList(doc, "hobbys", {"lesen"});
        CheckBoxListDialog dialog(doc);
        Edit(dialog, "edtName")->setText("email");
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(sandbox.fake->Of("message").back().text, kNameInUse);
        Edit(dialog, "edtName")->clear();
        QCOMPARE(PressOk(dialog), int(QDialog::Rejected));
        // Index 1 is the list "hobbys" itself ("email" is at 0), so its own name passes.
        dialog.EditIndex = 1;
        Edit(dialog, "edtName")->setText("hobbys");
        QCOMPARE(PressOk(dialog), int(QDialog::Accepted));
        // The name edit takes only valid name characters.
        Edit(dialog, "edtName")->clear();
        // The digit and the hyphen typed here are dropped by the name edit, leaving "ab".
        QTest::keyClicks(Edit(dialog, "edtName"), "1a-b");
        QCOMPARE(Edit(dialog, "edtName")->text(), QString("ab"));
    }

    // ------------------------------------------------------------ translation
    void everyCaptionTranslatesAndNothingIsCutOff() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        DropDownFieldDialog list(doc);
        RadioFieldDialog radio(doc);
        CheckBoxFieldDialog box(doc);
        CheckBoxListDialog boxes(doc);
        CheckBoxListField sample;
        sample.ItemList.push_back(Box("lesen", "Lesen", "ja", true));
        sample.ItemList.push_back(Box("reiten", "Reiten", "x", false, true));
        boxes.LoadFromObject(sample);
        const std::vector<std::pair<QDialog*, QString>> dialogs = {
            {&list, "list"}, {&radio, "radio"}, {&box, "checkbox"}, {&boxes, "checkboxlist"}};

        // Screenshots in German first, then the German titles are checked.
        for (const auto& [d, file] : dialogs) Shoot(*d, file + "_de.png");
        QCOMPARE(list.windowTitle(), QString("ListBox / Dropdown Feld"));
        QCOMPARE(radio.windowTitle(), QString("Radio Buttons"));
        QCOMPARE(box.windowTitle(), QString("CheckBox Feld"));
        QCOMPARE(boxes.windowTitle(), QString("Checkbox-Liste"));

        for (const char* language : {"English", "Français", "Italiano"}) {
            ProgramSetting().SetLanguage(language);
            for (const auto& [d, file] : dialogs) {
                // The file suffix is the language's first two letters in lower case: English gives
                // "en", Français "fr", Italiano "it".
                Shoot(*d, file + "_" + QString::fromUtf8(language).left(2).toLower() + ".png");
                for (const QString& caption : Captions(*d)) {
                    // A caption reading "error" or "Text-Error!" fails the test for that dialog
                    // and language.
                    QVERIFY2(caption != "error" && caption != "Text-Error!", qPrintable(file + " " + language));
                }
            }
        }
        ProgramSetting().SetLanguage("English");
        // The title is read after showing, as in the loop, once English is set again.
        list.show();
        QCOMPARE(list.windowTitle(), QString("ListBox / Dropdown field"));
        list.hide();
        boxes.show();
        QCOMPARE(boxes.windowTitle(), QString("Checkbox list"));
        // Column 3 of the box list is the mandatory column.
        QCOMPARE(boxes.findChild<QTreeWidget*>()->headerItem()->text(3), QString("Mandatory"));
        boxes.hide();
        // The edits that hold field values are never overwritten by translation.
        QCOMPARE(Rows(boxes).size(), 2);
        // Translating must not touch field values: the box rows stay and the size edit keeps "5".
        QCOMPARE(Edit(list, "edtGroesse")->text(), QString("5"));
    }
};

MQ_UI_TEST(ChoiceFieldDialogsTest)
}  // namespace choice_field_dialogs_test
#include "choice_field_dialogs_test.moc"
