// SPDX-License-Identifier: GPL-3.0-or-later
// The field commands of the "Felder" tab: adding every kind through its
// dialog, editing, deleting and moving, the dialogs' lifetimes, and the field
// templates (store, list, insert, manage). The dialogs are driven through the
// scripted UI services, as a user would fill and confirm them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

#include "ui_test_main.h"
#include "export/export_factory.h"
#include "export/export_context.h"
#include "model/field_kinds.h"
#include "persistence/project_file.h"
#include "settings/field_templates.h"
#include "settings/program_settings.h"
#include "ui/choice_field_dialogs.h"
#include "ui/field_dialog.h"
#include "ui/field_kind_dialogs.h"
#include "ui/field_list_view.h"
#include "ui/main_window.h"
#include "ui/number_edit.h"
#include "ui/setting_binder.h"
#include "ui/templates_dialog.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace field_commands_test {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;
using mqtest::DesignerSandbox;
using mqtest::German;
using mqtest::ShownWindow;

namespace {

// The sandbox plus the page templates an export reads beside the program.
class FieldSandbox : public DesignerSandbox {
public:
    // The resources are copied in the constructor, so they are in place before a test shows its
    // window or runs an export.
    FieldSandbox() { CopyPageResources(); }
    // Replaces the user's template file.
    void Templates(const QByteArray& xml) { WriteFile(DataFile("vorlagen.xml"), xml); }
};

// One row per field kind, tying together the menu action a test triggers, the class name an added
// field must report, the dialog object name the fake records when it runs the dialog, whether that
// dialog is made anew for each use, and the caption the menu and the list's kind column show.
struct KindCase {
    FieldKind kind;
    const char* action;  // the entry of the field-kind menu
    // The string CreateFieldForTyp builds a field from, and what ClassName() of a field of this
    // kind returns.
    const char* className;
    const char* dialog;  // the dialog's object name
    bool perUse;         // a new dialog for each use
    TextKey caption;     // its name in the menu and in the list's "Typ" column
};

// The rows are in menu order: theFieldKindMenuHasTenEntriesWithIcons compares the menu's actions
// to them by index. Only the checkbox list and the calendar have per-use dialogs.
const KindCase kKinds[] = {
    {fkSingleLine, "actNewEinzField", "TEinzField", "TfrmEinzField", false, TextKey::KindSingleLine},
    {fkPassword, "actNewPassField", "TPassField", "TfrmPassField", false, TextKey::KindPassword},
    {fkMultiLine, "actNewMehrzField", "TMehrzField", "TfrmMehrzField", false, TextKey::KindMultiLine},
    {fkDropDown, "actNewDropDownField", "TDropDownField", "TfrmListBox", false, TextKey::KindDropDown},
    {fkCheckBox, "actNewCheckBoxField", "TCheckBoxField", "TfrmCheckBox", false, TextKey::KindCheckBox},
    {fkTextBlock, "actNewZwField", "TZwField", "TfrmZwText", false, TextKey::KindTextBlock},
    {fkRadio, "actNewRadioField", "TRadioField", "TfrmRadioButtons", false, TextKey::KindRadio},
    {fkFileUpload, "actNewFileField", "TFileField", "TfrmFileUpload", false, TextKey::KindFileUpload},
    {fkCheckBoxList, "actNewCheckBoxList", "TCheckBoxList", "TfrmCheckBoxList", true, TextKey::KindCheckBoxList},
    {fkCalendar, "actNewCalField", "TCalField", "TfrmCalender", true, TextKey::KindCalendar},
};

// A linear search over the ten rows; a kind not in the table falls back to the first row, the
// single-line field, instead of failing.
const KindCase& Case(FieldKind kind) {
    for (const KindCase& c : kKinds)
        if (c.kind == kind) return c;
    return kKinds[0];
}

// Presses OK as the user would; a refused input is then cancelled. Gives the
// result and tells whether OK was refused.
int PressOk(QDialog& d, bool* refused = nullptr) {
    // The dialog is shown first so that isVisible can tell afterwards whether accept closed it: a
    // dialog that refuses its input stays open.
    d.show();
    d.accept();
    const bool stayed = d.isVisible();
    if (refused) *refused = stayed;
    // A refused dialog is closed with reject, so a dialog kept for the window's lifetime is not
    // left open for its next use, and Rejected tells the command to treat the use as cancelled.
    if (stayed) {
        d.reject();
        return QDialog::Rejected;
    }
    return QDialog::Accepted;
}

// Types a name and a caption into whichever of the usual controls the dialog has.
void FillIn(QDialog& d, const QString& name, const QString& caption) {
    // Every control is optional and a missing one is skipped, so one filler serves all kinds; for
    // example the intermediate-text dialog has edtZwischentext, and the caption lands there
    // instead of in edtBeschriftung.
    if (auto* edit = d.findChild<QLineEdit*>("edtName")) edit->setText(name);
    if (auto* edit = d.findChild<QLineEdit*>("edtBeschriftung")) edit->setText(caption);
    if (auto* edit = d.findChild<QPlainTextEdit*>("edtZwischentext")) edit->setPlainText(caption);
}

// Builds a handler for box.fake->dialogs, pushed just before the command that runs the dialog.
// Name and caption are captured by value; refused is a pointer that must still be valid when the
// command runs the dialog.
std::function<int(QDialog&)> Fill(const QString& name, const QString& caption = "Beschriftung",
                                  bool* refused = nullptr) {
    return [=](QDialog& d) {
        FillIn(d, name, caption);
        return PressOk(d, refused);
    };
}

// Types values in before cancelling, so a test can check that what was typed into a cancelled
// dialog reaches neither the form nor the list.
std::function<int(QDialog&)> FillAndCancel(const QString& name) {
    return [=](QDialog& d) {
        FillIn(d, name, "verworfen");
        d.show();
        d.reject();
        return QDialog::Rejected;
    };
}

// The field gets the label "Feld " plus its name, e.g. "Feld a" for "a". The reference
// doc.fields.Add returns is cast back to T, so the caller can set members of that kind, such as a
// checkbox list's boxes.
template <class T>
T& Add(Document& doc, const std::string& name) {
    auto f = std::make_unique<T>();
    f->name = name;
    f->label = "Feld " + name;
    return static_cast<T&>(doc.fields.Add(std::move(f)));
}

// Like Add, but the kind is picked at run time by class name through the table, and the caller
// owns the field until it hands it to doc.fields.Add.
std::unique_ptr<FormField> Make(FieldKind kind, const std::string& name) {
    auto f = CreateFieldForTyp(Case(kind).className);
    f->name = name;
    f->label = "Feld " + name;
    return f;
}

// Names in form order; an intermediate text adds its name too, which may be empty.
QStringList Names(const Document& doc) {
    QStringList names;
    for (const auto& f : doc.fields) names << QString::fromStdString(f->name);
    return names;
}

// Wraps the given field elements in the template file's root element behind an XML declaration,
// the form the template store reads.
QByteArray TemplateFile(const QByteArray& options) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorlagen>\n" + options + "</vorlagen>\n";
}

}  // namespace

// Each slot builds its own sandbox and shown window, so no state carries from one test to the
// next.
class FieldCommandsTest : public QObject {
    Q_OBJECT

    static QTreeWidget* List(MainWindow& w) { return w.findChild<QTreeWidget*>("itemList"); }
    static QComboBox* Templates(MainWindow& w) { return w.findChild<QComboBox*>("cboVorlagen"); }
    // A missing action fails with its object name as the message; QVERIFY2 returns only from this
    // helper, not from the calling test.
    static void Trigger(MainWindow& w, const char* action) {
        auto* a = w.findChild<QAction*>(action);
        QVERIFY2(a, action);
        a->trigger();
    }
    // Making a row current selects it; the tests call this only with an existing row.
    static void Select(MainWindow& w, int row) { List(w)->setCurrentItem(List(w)->topLevelItem(row)); }
    // Gives -1 when no row is selected, else the index of the first selected row.
    static int Selected(MainWindow& w) {
        const auto items = List(w)->selectedItems();
        return items.isEmpty() ? -1 : List(w)->indexOfTopLevelItem(items.first());
    }
    // Shows the document's fields in the list, as a load would.
    static void Refresh(MainWindow& w) { w.UpdateUI(); }

private slots:
    // ---------------------------------------------------------------- adding

    void theFieldKindMenuHasTenEntriesWithIcons() {
        FieldSandbox box;
        auto w = ShownWindow();
        QMenu* menu = w->FieldKindMenu();
        QVERIFY(menu);
        // One action per row of kKinds, checked below in the table's order against object name and
        // German caption.
        QCOMPARE(menu->actions().size(), 10);
        int i = 0;
        for (const KindCase& c : kKinds) {
            QAction* action = menu->actions()[i++];
            QCOMPARE(action->objectName(), QString(c.action));
            QCOMPARE(action->text(), German(c.caption));
            // The icons are checked only when the icon file is present in the sandbox, so a build
            // without icons still passes.
            if (QFile::exists(box.AppFile("icons/field_einz.svg"))) QVERIFY(!action->icon().isNull());
        }
        // "Neu" and the list's "&Neu" bring the menu up.
        Trigger(*w, "actFieldNew");
        // QTRY_VERIFY polls while events are processed, since the menu comes up through the event
        // loop and not synchronously.
        QTRY_VERIFY(menu->isVisible());
        // A screenshot of the open menu is written only when the environment variable names a
        // folder.
        const QString out = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        if (!out.isEmpty()) menu->grab().save(out + "/field_kind_menu.png");
        // Hidden again so the next check proves that the list's context action opens it on its
        // own.
        menu->hide();
        Trigger(*w, "actCtxNew");
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }

    // Every row of the table of kinds has its dialog; a box of a list is edited in the checkbox's.
    void everyKindOfTheTableHasItsDialog() {
        FieldSandbox box;
        Document doc;
        QWidget parent;
        // Walks the program's table, which may hold more rows than kKinds: a row with inList
        // stands for a box inside a checkbox list.
        for (const FieldKindInfo& row : FieldKinds()) {
            const FieldKindDialog* entry = DialogOfKind(row.kind);
            QVERIFY2(entry, row.className);
            // A box of a list is expected to use the checkbox's dialog, so its row is checked
            // against the checkbox row of kKinds.
            const KindCase& c = Case(row.inList ? fkCheckBox : row.kind);
            QCOMPARE(entry->kind, c.kind);
            QCOMPARE(entry->perUse, c.perUse);
            // The unique_ptr deletes each dialog at the end of its iteration, which also takes it
            // out of parent's children before parent is destroyed.
            std::unique_ptr<FieldDialog> dialog(entry->make(doc, &parent));
            QVERIFY2(dialog, row.className);
            QCOMPARE(dialog->objectName(), QString(c.dialog));
            QCOMPARE(dialog->parent(), &parent);
        }
    }

    void addingEveryKindAppendsItsClassAndCancelAddsNothing() {
        FieldSandbox box;
        auto w = ShownWindow();
        // One field exists beforehand, so each added field goes to a row other than 0 and the
        // selection visibly moves from row 0 to it.
        Arrange(*w, [](Document& d) { Add<SingleLineField>(d, "vorhanden"); });
        const Document& doc = w->Doc();
        Refresh(*w);
        // Counts the fields the form should hold: the existing one plus one per kind added so far.
        int expected = 1;
        for (const KindCase& c : kKinds) {
            const QString name = QString("feld_") + c.className;
            // The cancelled use comes first: the count must stay unchanged before the real add
            // runs.
            box.fake->dialogs.push_back(FillAndCancel(name));
            Trigger(*w, c.action);
            QCOMPARE(doc.fields.Count(), expected);

            Select(*w, 0);
            box.fake->dialogs.push_back(Fill(name, QString("Text ") + c.className));
            Trigger(*w, c.action);
            // executedDialogs records the object name of every dialog the fake ran; the last one
            // must be this kind's dialog.
            QCOMPARE(box.fake->executedDialogs.back(), QString(c.dialog));
            QCOMPARE(doc.fields.Count(), ++expected);
            // For example, in the first pass expected becomes 2, so the new field is at index 1,
            // after "vorhanden".
            const FormField& added = doc.fields[expected - 1];
            QCOMPARE(QString(added.ClassName()), QString(c.className));
            QCOMPARE(added.label, ToUtf8(QString("Text ") + c.className));
            // An intermediate text has no name.
            QCOMPARE(QString::fromStdString(added.name), c.kind == fkTextBlock ? QString() : name);
            // Appended, listed, and selected.
            QCOMPARE(List(*w)->topLevelItemCount(), expected);
            QCOMPARE(Selected(*w), expected - 1);
            // Column 2 is the kind column, filled with the German caption of the kind.
            QCOMPARE(List(*w)->topLevelItem(expected - 1)->text(2), German(c.caption));
        }
        // The fake's unexpected counter stays at zero over all twenty commands, ten cancelled and
        // ten confirmed.
        QCOMPARE(box.fake->unexpected, 0);
    }

    void anEmptyIntermediateTextIsAddedWithAnEmptyName() {
        FieldSandbox box;
        auto w = ShownWindow();
        // Both name and caption are empty; an intermediate text takes no name, so OK is not
        // refused and no message appears.
        box.fake->dialogs.push_back(Fill("", ""));
        Trigger(*w, "actNewZwField");
        QCOMPARE(w->Doc().fields.Count(), 1);
        // Column 0 shows the name, which stays empty for an intermediate text.
        QCOMPARE(List(*w)->topLevelItem(0)->text(0), QString());
        QVERIFY(box.fake->shown.empty());
    }

    void aNewCheckBoxListTakesItsBoxesAndItsMandatoryCheck() {
        FieldSandbox box;
        auto w = ShownWindow();
        box.fake->dialogs.push_back([](QDialog& d) {
            // Any other dialog is rejected, which leaves the form empty and fails the count check
            // below.
            auto* list = qobject_cast<CheckBoxListDialog*>(&d);
            if (!list) return int(QDialog::Rejected);
            FillIn(d, "interessen", "Interessen");
            // The boxes go straight into the dialog's BoxList; its own controls for editing boxes
            // are not driven here.
            for (const char* name : {"sport", "musik"}) {
                auto b = std::make_unique<CheckBoxListItem>();
                b->name = name;
                list->BoxList.push_back(std::move(b));
            }
            // Both check boxes are ticked, whichever of them the dialog has, so the mandatory flag
            // is set either way.
            for (auto* check : d.findChildren<QCheckBox*>())
                if (check->objectName() == "chkCheck" || check->objectName() == "chkPflicht") check->setChecked(true);
            return PressOk(d);
        });
        Trigger(*w, "actNewCheckBoxList");
        QCOMPARE(w->Doc().fields.Count(), 1);
        // QCOMPARE returns from the test when the count differs, so fields[0] exists when this
        // cast runs.
        const auto& list = static_cast<const CheckBoxListField&>(w->Doc().fields[0]);
        QCOMPARE(int(list.ItemList.size()), 2);
        QCOMPARE(list.ItemList[1]->name, std::string("musik"));
        QVERIFY(list.required);
        // Column 3 shows "X" for a mandatory field.
        QCOMPARE(List(*w)->topLevelItem(0)->text(3), QString("X"));
    }

    void lifetimeDialogsAreKeptAndPerUseDialogsMadeAnew() {
        FieldSandbox box;
        auto w = ShownWindow();
        for (const KindCase& c : kKinds) {
            // The QPointer becomes null once the dialog is deleted; the raw address is kept as
            // well, so a dialog that was deleted and replaced cannot pass as the same one.
            QPointer<QDialog> first;
            QDialog* firstAddress = nullptr;
            // The handlers capture this iteration's locals by reference; each is used up by a
            // command inside the same iteration.
            box.fake->dialogs.push_back([&](QDialog& d) {
                first = &d;
                firstAddress = &d;
                FillIn(d, QString("a_") + c.className, "erste");
                return PressOk(d);
            });
            Trigger(*w, c.action);
            QPointer<QDialog> second;
            QString nameShown = "-";
            box.fake->dialogs.push_back([&](QDialog& d) {
                second = &d;
                if (auto* edit = d.findChild<QLineEdit*>("edtName")) nameShown = edit->text();
                FillIn(d, QString("b_") + c.className, "zweite");
                return PressOk(d);
            });
            // The form is cleared at the end of every iteration, so row 0 is the field just added.
            Select(*w, 0);
            Trigger(*w, "actFieldEdit");
            // A per-use dialog is deleted after each use, so both pointers are null; a lifetime
            // dialog is one object that served both the add and the edit.
            if (c.perUse) {
                QVERIFY2(first.isNull() && second.isNull(), c.dialog);
            } else {
                QVERIFY2(!first.isNull() && first == second && first.data() == firstAddress, c.dialog);
                // A lifetime dialog keeps what the last use left; the next new field starts clean.
                box.fake->dialogs.push_back([&](QDialog& d) {
                    if (auto* edit = d.findChild<QLineEdit*>("edtName")) nameShown = edit->text();
                    return int(QDialog::Rejected);
                });
                Trigger(*w, c.action);
                if (c.kind != fkTextBlock) QCOMPARE(nameShown, QString());
            }
            // Cleared so the next kind's field is again at row 0 and meets no earlier names.
            Arrange(*w, [&](Document& d) { d.fields.Clear(); });
            Refresh(*w);
        }
    }

    void theCalendarDialogWritesTheFormsCalendarDesign() {
        FieldSandbox box;
        auto w = ShownWindow();
        // The form starts with Arial, so a calendar font that differs after the add proves the
        // dialog wrote it.
        Arrange(*w, [&](Document& d) { d.extra.calendarStyle.font = "Arial"; });
        box.fake->dialogs.push_back([](QDialog& d) {
            d.show();
            FillIn(d, "datum", "Datum");
            // The font box is editable; the text set here is a list of several font names.
            if (auto* font = d.findChild<QComboBox*>("cboFont")) font->setEditText("Verdana,Arial,Geneva");
            return PressOk(d);
        });
        Trigger(*w, "actNewCalField");
        QCOMPARE(w->Doc().fields.Count(), 1);
        // The design belongs to the form as a whole: the dialog writes it into the document's
        // calendar style, not into the field.
        QCOMPARE(w->Doc().extra.calendarStyle.font, std::string("Verdana,Arial,Geneva"));
        QVERIFY(w->ContainsCalendarField());
    }

    // ---------------------------------------------------------------- the name test through the commands

    void theNameTestFollowsTheForm() {
        FieldSandbox box;
        auto w = ShownWindow();
        const Document& doc = w->Doc();
        bool refused = false;
        // email twice: refused; Email: accepted.
        box.fake->dialogs.push_back(Fill("email"));
        Trigger(*w, "actNewEinzField");
        // The second "email" is refused: PressOk finds the dialog still open, cancels it and sets
        // refused.
        box.fake->dialogs.push_back(Fill("email", "x", &refused));
        Trigger(*w, "actNewEinzField");
        QVERIFY(refused);
        // The refusal is reported through the fake's message list under the key txtCalender1.
        QCOMPARE(box.fake->Of("message").back().text, German("txtCalender1"));
        // The name test tells case apart: "Email" is a name other than "email" and is accepted.
        box.fake->dialogs.push_back(Fill("Email", "x", &refused));
        Trigger(*w, "actNewEinzField");
        QVERIFY(!refused);
        QCOMPARE(Names(doc), (QStringList{"email", "Email"}));
        // A box inside a checkbox list counts.
        Arrange(*w, [](Document& d) {
            auto& list = Add<CheckBoxListField>(d, "liste");
            auto news = std::make_unique<CheckBoxListItem>();
            news->name = "news";
            list.ItemList.push_back(std::move(news));
        });
        Refresh(*w);
        // "news" is only the name of a box inside the list "liste", yet it blocks a new field of
        // that name.
        box.fake->dialogs.push_back(Fill("news", "x", &refused));
        Trigger(*w, "actNewEinzField");
        QVERIFY(refused);
        // A new calendar field may not take the first field's name.
        box.fake->dialogs.push_back(Fill("email", "x", &refused));
        // The per-use calendar dialog runs the same test against the fields already in the form.
        Trigger(*w, "actNewCalField");
        QVERIFY(refused);
        // Three fields: "email", "Email" and "liste"; both refused adds added nothing.
        QCOMPARE(doc.fields.Count(), 3);
        // Editing with the name unchanged is accepted.
        Select(*w, 1);
        box.fake->dialogs.push_back(Fill("Email", "neu", &refused));
        Trigger(*w, "actFieldEdit");
        QVERIFY(!refused);
        QCOMPARE(doc.fields[1].label, std::string("neu"));
    }

    void anInsertedTemplateGetsTheFirstFreeNameAndIsSelected() {
        FieldSandbox box;
        // A single template: a single-line field named "kunde".
        box.Templates(TemplateFile("<feld><name>kunde</name><typ>TEinzField</typ></feld>\n"));
        auto w = ShownWindow();
        // Index 0 is the only entry of the template box.
        Templates(*w)->setCurrentIndex(0);
        Trigger(*w, "actInsertTemplate");
        // The first insert keeps "kunde", since no field has that name yet.
        QCOMPARE(Names(w->Doc()), (QStringList{"kunde"}));
        QCOMPARE(List(*w)->currentItem(), List(*w)->topLevelItem(0));
        // A name of the user's in between is skipped over.
        Arrange(*w, [](Document& d) { Add<SingleLineField>(d, "kunde3"); });
        Refresh(*w);
        Trigger(*w, "actInsertTemplate");
        Trigger(*w, "actInsertTemplate");
        // The second insert finds "kunde" taken and gives "kunde2"; the third finds "kunde",
        // "kunde2" and "kunde3" taken and gives "kunde4". Each copy is appended at the end.
        QCOMPARE(Names(w->Doc()), (QStringList{"kunde", "kunde3", "kunde2", "kunde4"}));
        // The copy inserted last, at row 3, is the current one.
        QCOMPARE(List(*w)->currentItem(), List(*w)->topLevelItem(3));
        QVERIFY(box.fake->shown.empty());

        // Each copy passes the name test when edited.
        bool refused = false;
        // Row 2 is "kunde2"; confirming it under its own name must pass the name test.
        Select(*w, 2);
        box.fake->dialogs.push_back(Fill("kunde2", "zwei", &refused));
        Trigger(*w, "actFieldEdit");
        QVERIFY(!refused);
        QCOMPARE(w->Doc().fields[2].label, std::string("zwei"));
    }

    // ---------------------------------------------------------------- undo and redo

    // Each kind of step: the form before it, after undo (as before) and after redo (as after).
    void everyStepIsUndoneAndRedone_data() {
        // One row per kind of change that goes onto the undo stack.
        QTest::addColumn<QString>("step");
        for (const char* step : {"add", "edit", "delete", "up", "down", "template", "extended settings",
                                 "properties", "check box", "list index", "calendar field with its design"})
            QTest::newRow(step) << step;
    }
    // Each row runs its step on a form of fields a, b and c, then undoes and redoes it, comparing
    // a snapshot of the form at every stage.
    void everyStepIsUndoneAndRedone() {
        QFETCH(QString, step);
        FieldSandbox box;
        // The template serves the "template" step.
        box.Templates(TemplateFile("<feld><name>kunde</name><typ>TEinzField</typ></feld>\n"));
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            for (const char* name : {"a", "b", "c"}) Add<SingleLineField>(d, name);
        });
        Refresh(*w);
        QUndoStack& stack = w->UndoStack();
        // The snapshot joins the names, the second field's label and five form-wide settings, so
        // every step below changes at least one part; it captures w by reference and reads the
        // current document each time.
        auto state = [&w] {
            const Document& d = w->Doc();
            QStringList parts = Names(d);
            // The label of field 1 shows an edit; with fewer than two fields an empty string
            // stands in its place.
            parts << QString::fromStdString(d.fields.Count() > 1 ? d.fields[1].label : "")
                  << QString::fromStdString(d.extra.encoding)
                  << QString::fromStdString(d.extra.properties.author) << (d.captcha ? "captcha" : "-")
                  << QString::number(d.mailFormat)
                  << QString::fromStdString(d.extra.calendarStyle.fontSize);
            return parts.join('|');
        };
        const QString before = state();

        if (step == "add") {
            box.fake->dialogs.push_back(Fill("neu"));
            Trigger(*w, "actNewEinzField");
        } else if (step == "edit") {
            Select(*w, 1);
            box.fake->dialogs.push_back(Fill("b", "anders"));
            Trigger(*w, "actFieldEdit");
        } else if (step == "delete") {
            Select(*w, 1);
            // The delete command asks first; the queued Yes confirms it.
            box.fake->answers.push_back(Answer::Yes);
            Trigger(*w, "actFieldDelete");
        } else if (step == "up") {
            Select(*w, 2);
            // Row 2 is "c"; moving it up gives the order a, c, b.
            Trigger(*w, "actFieldUp");
        } else if (step == "down") {
            Select(*w, 0);
            Trigger(*w, "actFieldDown");
        } else if (step == "template") {
            Templates(*w)->setCurrentIndex(0);
            Trigger(*w, "actInsertTemplate");
        } else if (step == "extended settings") {
            box.fake->dialogs.push_back([](QDialog& d) {
                // The extended settings dialog gets its encoding set to "utf-8" from the box's
                // entries.
                auto* encoding = d.findChild<QComboBox*>("cboEncoding");
                encoding->setCurrentIndex(encoding->findText("utf-8"));
                return PressOk(d);
            });
            w->ShowExtSettings();
        } else if (step == "properties") {
            box.fake->dialogs.push_back([](QDialog& d) {
                d.findChild<QLineEdit*>("edtAuthor")->setText("Anna");
                return PressOk(d);
            });
            w->ShowProperties();
        } else if (step == "check box") {
            // Toggling the control alone makes the step; no command is triggered.
            w->findChild<QCheckBox*>("chkCaptcha")->toggle();
        } else if (step == "list index") {
            auto* format = w->findChild<QComboBox*>("cboMailFormat");
            // Switches between indexes 0 and 1, so the format changes whatever it was before.
            format->setCurrentIndex(format->currentIndex() == 0 ? 1 : 0);
        } else if (step == "calendar field with its design") {
            box.fake->dialogs.push_back([](QDialog& d) {
                FillIn(d, "termin", "Termin");
                // The calendar field and its font size are set in one dialog use and must form one
                // undo step together.
                d.findChild<NumberEdit*>("edtFontSize")->SetText("17");
                return PressOk(d);
            });
            Trigger(*w, "actNewCalField");
        }
        // No step may have been refused with a message.
        QVERIFY2(box.fake->Of("message").empty(), qPrintable(step));
        const QString after = state();
        // Without a change, the undo and redo checks below would pass trivially.
        QVERIFY2(after != before, qPrintable(step + ": the step changed nothing"));
        // Exactly one step, including the compound calendar case.
        QCOMPARE(stack.count(), 1);
        QVERIFY(w->findChild<QAction*>("actUndo")->isEnabled());
        // With a fresh step on top there is nothing to redo.
        QVERIFY(!w->findChild<QAction*>("actRedo")->isEnabled());

        w->findChild<QAction*>("actUndo")->trigger();
        QCOMPARE(state(), before);
        // The list is rebuilt to match the document after the undo.
        QCOMPARE(List(*w)->topLevelItemCount(), w->Doc().fields.Count());
        QVERIFY(w->findChild<QAction*>("actRedo")->isEnabled());
        w->findChild<QAction*>("actRedo")->trigger();
        QCOMPARE(state(), after);
        QCOMPARE(List(*w)->topLevelItemCount(), w->Doc().fields.Count());
        // The controls show the document again, and nothing of it went onto the stack.
        QCOMPARE(w->findChild<QCheckBox*>("chkCaptcha")->isChecked(), w->Doc().captcha);
        QCOMPARE(w->findChild<QComboBox*>("cboMailFormat")->currentIndex(), w->Doc().mailFormat);
        QCOMPARE(stack.count(), 1);
    }

    // Each step changes only the rows it touches: after the step, its undo and its redo
    // the list shows what a list built afresh from the form shows (every cell, and the
    // placeholders of the mail text), with the step's row selected.
    void everyStepLeavesTheListAsAFreshBuildShowsIt_data() {
        QTest::addColumn<QString>("step");
        // The expected selected row, counted from 0 over the five fields a to e.
        QTest::addColumn<int>("selected");      // after the step and its redo
        QTest::addColumn<int>("undoSelected");  // after its undo
        // Add appends at row 5 and selects it; its undo removes that row and leaves the last
        // remaining row, 4, selected.
        QTest::newRow("add") << "add" << 5 << 4;
        // Row 1 is the text block "b"; its copy is inserted right after it, at row 2.
        QTest::newRow("duplicate") << "duplicate" << 2 << 2;
        QTest::newRow("edit: caption, mandatory and message") << "edit" << 2 << 2;
        QTest::newRow("delete in the middle") << "delete 2" << 2 << 2;
        // Deleting row 4, the last, moves the selection up to row 3; the undo restores the row and
        // selects it again.
        QTest::newRow("delete the last row") << "delete 4" << 3 << 4;
        // Row 1 is the text block "b".
        QTest::newRow("delete a field without placeholder") << "delete 1" << 1 << 1;
        // Row 1 goes up to row 0; its undo puts it back at row 1.
        QTest::newRow("up to the top") << "up" << 0 << 1;
        QTest::newRow("down to the end") << "down" << 4 << 3;
        // Dragging row 0 to the end selects it at row 4; its undo returns it to row 0.
        QTest::newRow("dragged from the top to the end") << "drag" << 4 << 0;
        QTest::newRow("template") << "template" << 5 << 4;
    }
    void everyStepLeavesTheListAsAFreshBuildShowsIt() {
        QFETCH(QString, step);
        QFETCH(int, selected);
        QFETCH(int, undoSelected);
        FieldSandbox box;
        box.Templates(TemplateFile("<feld><name>kunde</name><typ>TEinzField</typ></feld>\n"));
        auto w = ShownWindow();
        // Five fields of three kinds; "c" has markup in its label, is mandatory and has a message,
        // so the edit step changes several of its cells at once.
        Arrange(*w, [](Document& d) {
            Add<SingleLineField>(d, "a");
            Add<TextBlockField>(d, "b");
            auto& c = Add<SingleLineField>(d, "c");
            c.label = "<b>Feld</b> c";
            c.required = true;
            c.errorMessage = "fehlt";
            Add<DropDownField>(d, "d");
            Add<SingleLineField>(d, "e");
        });
        Refresh(*w);
        // The rows cell by cell (a row's cells stop after its last one) and the placeholders.
        auto shown = [&w] {
            QStringList rows;
            QTreeWidget* list = List(*w);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QStringList cells;
                for (int column = 0; column < list->topLevelItem(i)->columnCount(); ++column)
                    cells << list->topLevelItem(i)->text(column);
                rows << cells.join('|');
            }
            auto* placeholders = w->findChild<QComboBox*>("cboPlatzhalter");
            QStringList names;
            for (int i = 0; i < placeholders->count(); ++i) names << placeholders->itemText(i);
            return rows << "placeholders: " + names.join(',');
        };
        // Compared against a fresh build, which loses the selection: it is checked first.
        auto check = [&](int row, const char* when) {
            QVERIFY2(Selected(*w) == row, qPrintable(step + when + ": selected " + QString::number(Selected(*w))));
            const QStringList rows = shown();
            w->UpdateUI();
            QCOMPARE(rows, shown());
            Select(*w, row);
        };

        if (step == "add") {
            box.fake->dialogs.push_back(Fill("neu"));
            Trigger(*w, "actNewEinzField");
        } else if (step == "duplicate") {
            Select(*w, 1);
            Trigger(*w, "actFieldDuplicate");
        } else if (step == "edit") {
            Select(*w, 2);
            box.fake->dialogs.push_back([](QDialog& d) {
                FillIn(d, "c", "<i>anders</i>");
                d.findChild<QCheckBox*>("chkPflicht")->setChecked(false);
                return PressOk(d);
            });
            Trigger(*w, "actFieldEdit");
        } else if (step.startsWith("delete")) {
            // "delete 2" gives "2" after its first seven characters, so row 2 is selected and
            // deleted.
            Select(*w, step.mid(7).toInt());
            box.fake->answers.push_back(Answer::Yes);
            Trigger(*w, "actFieldDelete");
        } else if (step == "up") {
            Select(*w, 1);
            Trigger(*w, "actFieldUp");
        } else if (step == "down") {
            Select(*w, 3);
            Trigger(*w, "actFieldDown");
        } else if (step == "drag") {
            // MoveField is called directly, the same move a drop of row 0 below row 4 makes.
            w->MoveField(0, 4);
        } else if (step == "template") {
            Templates(*w)->setCurrentIndex(0);
            Trigger(*w, "actInsertTemplate");
        }
        QCOMPARE(w->UndoStack().count(), 1);
        const QStringList after = shown();
        check(selected, " after the step");
        // The checks inside the lambda return only from the lambda, so the test checks for a
        // failure itself and stops.
        if (QTest::currentTestFailed()) return;
        w->UndoStack().undo();
        check(undoSelected, " after the undo");
        if (QTest::currentTestFailed()) return;
        w->UndoStack().redo();
        // The redo must restore exactly the rows captured after the step.
        QCOMPARE(shown(), after);
        check(selected, " after the redo");
    }

    // The "Typ" column carries no key: a new language reaches it when the program settings
    // are confirmed, with the selection kept, and the rows of later steps are in it too.
    void theKindColumnFollowsANewLanguage() {
        FieldSandbox box;
        auto w = ShownWindow();
        // Rows 0 and 1 are a single-line field and a calendar field, so two kind captions are
        // checked.
        Arrange(*w, [](Document& d) { Add<SingleLineField>(d, "a"); });
        Arrange(*w, [](Document& d) { Add<CalendarField>(d, "b"); });
        Refresh(*w);
        // Row 1 is selected so the test can see that the language change keeps the selection.
        Select(*w, 1);
        box.fake->dialogs.push_back([](QDialog& d) {
            // Only the language box is changed and Accepted returned; the dialog is neither shown
            // nor accepted.
            d.findChild<QComboBox*>("CmbLanguage")->setCurrentText("English");
            return int(QDialog::Accepted);
        });
        w->ShowProgramSettings();
        // LangText looks the key up in the named language, here the English kind captions.
        QCOMPARE(List(*w)->topLevelItem(0)->text(2), mqtest::LangText("English", TextKey::KindSingleLine));
        QCOMPARE(List(*w)->topLevelItem(1)->text(2), mqtest::LangText("English", TextKey::KindCalendar));
        QCOMPARE(Selected(*w), 1);

        // A field added after the change shows the new language in its row too, while the older
        // rows keep it.
        box.fake->dialogs.push_back(Fill("c"));
        Trigger(*w, "actNewPassField");
        QCOMPARE(List(*w)->topLevelItem(2)->text(2), mqtest::LangText("English", TextKey::KindPassword));
        QCOMPARE(List(*w)->topLevelItem(0)->text(2), mqtest::LangText("English", TextKey::KindSingleLine));
    }

    void typingInOneControlIsOneStepUntilTheFocusLeaves() {
        FieldSandbox box;
        auto w = ShownWindow();
        auto* subject = w->findChild<QLineEdit*>("edtBetreff");
        auto* title = w->findChild<QLineEdit*>("edtTitel");
        const std::string start = w->Doc().subject;
        QUndoStack& stack = w->UndoStack();
        // Events are processed so the focus change arrives before typing starts.
        subject->setFocus();
        QApplication::processEvents();
        // Three changes while the focus stays put merge into one step on the stack.
        subject->setText("A");
        subject->setText("An");
        subject->setText("Anf");
        QCOMPARE(stack.count(), 1);
        QCOMPARE(w->Doc().subject, std::string("Anf"));
        // The undo action's text names the step, with the control's description filled into the
        // change text.
        QCOMPARE(w->findChild<QAction*>("actUndo")->text(),
                 mq::ui::LanguageText("txtUndo") + ": " + mq::ui::LanguageText("txtUndoChange").arg("Betreff der E-Mail"));

        // Another control in between: a new step.
        title->setFocus();
        QApplication::processEvents();
        title->setText("Titel");
        subject->setFocus();
        QApplication::processEvents();
        subject->setText("Anfrage");
        // Three steps: the first typing in the subject, the title, and the subject again after the
        // focus came back.
        QCOMPARE(stack.count(), 3);

        // The first undo takes back only the last typing, from "Anfrage" to "Anf".
        w->findChild<QAction*>("actUndo")->trigger();
        QCOMPARE(subject->text(), QString("Anf"));
        QCOMPARE(w->Doc().subject, std::string("Anf"));
        // Two more undos take back the title and then the first typing, back to the starting
        // subject.
        w->findChild<QAction*>("actUndo")->trigger();
        w->findChild<QAction*>("actUndo")->trigger();
        QCOMPARE(subject->text(), QString::fromStdString(start));
        QCOMPARE(w->Doc().subject, start);
        // Nothing is left to undo.
        QVERIFY(!w->findChild<QAction*>("actUndo")->isEnabled());
        w->findChild<QAction*>("actRedo")->trigger();
        QCOMPARE(subject->text(), QString("Anf"));

        // Typing after an undo drops what could have been redone.
        subject->setText("Neu");
        QVERIFY(!w->findChild<QAction*>("actRedo")->isEnabled());
    }

    void newAndOpenClearTheStack() {
        FieldSandbox box;
        auto w = ShownWindow();
        // One step on the stack before the load.
        w->findChild<QLineEdit*>("edtBetreff")->setText("vorher");
        QCOMPARE(w->UndoStack().count(), 1);
        w->LoadFile(DesignerSandbox::Fixture("default_en.qvf"), false);
        QCOMPARE(w->UndoStack().count(), 0);
        QVERIFY(!w->findChild<QAction*>("actUndo")->isEnabled());
        w->findChild<QLineEdit*>("edtBetreff")->setText("vorher");
        // FileNew runs the design chooser, which is simply confirmed.
        box.fake->dialogs.push_back([](QDialog& d) { return PressOk(d); });  // the design chooser
        w->FileNew();
        QCOMPARE(w->UndoStack().count(), 0);
    }

    void duplicatingCopiesTheFieldRightAfterItWithFreeNames() {
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            Add<SingleLineField>(d, "a");
            auto& list = Add<CheckBoxListField>(d, "themen");
            // The list holds one box named "presse", so the copy shows how the boxes are renamed
            // too.
            list.ItemList.push_back(std::make_unique<CheckBoxListItem>());
            list.ItemList.back()->name = "presse";
            Add<SingleLineField>(d, "c");
        });
        Refresh(*w);
        // With no row selected the command is disabled.
        QVERIFY(!w->findChild<QAction*>("actFieldDuplicate")->isEnabled());  // nothing selected
        Select(*w, 1);
        QVERIFY(w->findChild<QAction*>("actFieldDuplicate")->isEnabled());
        QCOMPARE(w->findChild<QAction*>("actFieldDuplicate")->shortcut(), QKeySequence("Ctrl+D"));
        Trigger(*w, "actFieldDuplicate");
        // The copy goes right after "themen" under the first free name, "themen2"; its box gets
        // "presse2" the same way.
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "themen", "themen2", "c"}));
        QCOMPARE(static_cast<const CheckBoxListField&>(w->Doc().fields[2]).ItemList[0]->name, std::string("presse2"));
        QCOMPARE(Selected(*w), 2);
        // One undo removes the copy again.
        w->findChild<QAction*>("actUndo")->trigger();
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "themen", "c"}));
    }

    void theListsKeysAndTheCommandsThatNeedASelection() {
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            for (const char* name : {"a", "b"}) Add<SingleLineField>(d, name);
        });
        Refresh(*w);
        auto enabled = [&w] {
            QString flags;
            // One flag per command in the order edit, delete, up, down, duplicate.
            for (const char* name : {"actFieldEdit", "actFieldDelete", "actFieldUp", "actFieldDown", "actFieldDuplicate"})
                flags += w->findChild<QAction*>(name)->isEnabled() ? "1" : "0";
            return flags;
        };
        QCOMPARE(enabled(), QString("00000"));
        Select(*w, 0);
        // Row 0 of two: everything except up, "11011".
        QCOMPARE(enabled(), QString("11011"));  // the first field cannot go up
        Select(*w, 1);
        QCOMPARE(enabled(), QString("11101"));  // nor the last one down

        // Enter edits, Delete deletes (after the question), while the list has the focus.
        List(*w)->setFocus();
        bool refused = false;
        box.fake->dialogs.push_back(Fill("b", "per Enter", &refused));
        // Return opens the edit dialog of the selected row 1, "b".
        QTest::keyClick(List(*w), Qt::Key_Return);
        QCOMPARE(w->Doc().fields[1].label, std::string("per Enter"));
        box.fake->answers.push_back(Answer::Yes);
        QTest::keyClick(List(*w), Qt::Key_Delete);
        QCOMPARE(Names(w->Doc()), (QStringList{"a"}));
        // After "b" is deleted, "a" at row 0 is the only field and is selected.
        QCOMPARE(Selected(*w), 0);
    }

    // ---------------------------------------------------------------- editing

    void editingShowsTheFieldAndWritesIntoTheSameObject() {
        FieldSandbox box;
        auto w = ShownWindow();
        const Document& doc = w->Doc();
        for (const KindCase& c : kKinds) {
            // Each pass starts from three fields: "davor", the kind under test as "alt", and
            // "danach", so the edited field sits between neighbours.
            Arrange(*w, [&](Document& d) {
                d.fields.Clear();
                d.fields.Add(Make(fkSingleLine, "davor"));
                d.fields.Add(Make(c.kind, "alt"));
                d.fields.Add(Make(fkSingleLine, "danach"));
            });
            Refresh(*w);
            // The address is kept to prove that OK writes into this object and does not put a new
            // one in its place.
            const FormField* object = &doc.fields[1];

            // Cancel leaves the field as it was, the very object.
            Select(*w, 1);
            // -2 marks that the handler never ran.
            int editIndex = -2;
            QString shown;
            box.fake->dialogs.push_back([&](QDialog& d) {
                editIndex = static_cast<FieldDialog&>(d).EditIndex;
                if (auto* e = d.findChild<QLineEdit*>("edtName")) shown = e->text();
                // The intermediate text shows its label in edtZwischentext, so it shows "Feld alt"
                // instead of the name.
                if (auto* e = d.findChild<QPlainTextEdit*>("edtZwischentext")) shown = e->toPlainText();
                FillIn(d, "verworfen", "verworfen");
                d.show();
                d.reject();
                return int(QDialog::Rejected);
            });
            Trigger(*w, "actFieldEdit");
            QCOMPARE(box.fake->executedDialogs.back(), QString(c.dialog));
            QCOMPARE(shown, QString(c.kind == fkTextBlock ? "Feld alt" : "alt"));
            // EditIndex is compared for every kind except the intermediate text.
            if (c.kind != fkTextBlock) QCOMPARE(editIndex, 1);
            QCOMPARE(doc.fields[1].name, std::string("alt"));
            QCOMPARE(doc.fields[1].label, std::string("Feld alt"));
            QCOMPARE(&doc.fields[1], object);
            QCOMPARE(Selected(*w), 1);  // the edited field stays selected

            // OK writes the field at the same position, as one step (a double click edits too).
            box.fake->dialogs.push_back(Fill("neu", "Neu"));
            Select(*w, 1);  // a double click selects the row it hits
            // The signal is emitted directly instead of simulating mouse clicks.
            emit List(*w)->itemDoubleClicked(List(*w)->topLevelItem(1), 0);
            QCOMPARE(QString(doc.fields[1].ClassName()), QString(c.className));
            QVERIFY2(doc.fields[1].label == "Neu", c.dialog);
            if (c.kind != fkTextBlock) QCOMPARE(doc.fields[1].name, std::string("neu"));
            QCOMPARE(Names(doc).first(), QString("davor"));
            // Column 1 shows the label.
            QCOMPARE(List(*w)->topLevelItem(1)->text(1), QString("Neu"));
        }
        // Nothing selected: no dialog.
        const size_t runs = box.fake->executedDialogs.size();
        List(*w)->clearSelection();
        Trigger(*w, "actFieldEdit");
        QCOMPARE(box.fake->executedDialogs.size(), runs);
        QCOMPARE(box.fake->unexpected, 0);
    }

    void anEditedCheckBoxStartsFromACleanDialog() {
        FieldSandbox box;
        auto w = ShownWindow();
        // The checkbox starts with an empty text after it.
        Arrange(*w, [](Document& d) { Add<CheckBoxField>(d, "agb").labelAfter = ""; });
        Refresh(*w);
        // The last use leaves a text after the field in the dialog.
        box.fake->dialogs.push_back([](QDialog& d) {
            if (auto* e = d.findChild<QLineEdit*>("edtTextNach")) e->setText("alt");
            d.show();
            d.reject();
            return int(QDialog::Rejected);
        });
        Trigger(*w, "actNewCheckBoxField");
        Select(*w, 0);
        box.fake->dialogs.push_back(Fill("agb", "AGB"));
        Trigger(*w, "actFieldEdit");
        // The edit loads the field's own empty text after it, so the leftover "alt" is not written
        // back.
        QCOMPARE(w->Doc().fields[0].labelAfter, std::string());
    }

    // ---------------------------------------------------------------- deleting

    void deletingAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("remaining");
        // Yes removes "b" and No keeps all three fields.
        QTest::newRow("Yes") << int(Answer::Yes) << QStringList{"a", "c"};
        QTest::newRow("No") << int(Answer::No) << QStringList{"a", "b", "c"};
    }
    void deletingAsksFirst() {
        QFETCH(int, answer);
        QFETCH(QStringList, remaining);
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            Add<SingleLineField>(d, "a");
            // "b" is a checkbox list with one box, so a deletion covers a field that has boxes.
            Add<CheckBoxListField>(d, "b").ItemList.push_back(std::make_unique<CheckBoxListItem>());
            Add<SingleLineField>(d, "c");
        });
        Refresh(*w);
        Select(*w, 1);
        box.fake->answers.push_back(Answer(answer));
        Trigger(*w, "actFieldDelete");
        // Exactly one question, checked for its kind, title and text.
        QCOMPARE(int(box.fake->shown.size()), 1);
        QCOMPARE(box.fake->shown[0].kind, QString("question-information"));
        QCOMPARE(box.fake->shown[0].title, German("MsgInformation"));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmDelete"));
        QCOMPARE(Names(w->Doc()), remaining);
        QCOMPARE(List(*w)->topLevelItemCount(), remaining.size());
        // Deleted: the field that took its place is selected; kept: it stays selected.
        QCOMPARE(Selected(*w), 1);

        // Without a selection nothing is asked.
        List(*w)->clearSelection();
        // No second question: the count stays at 1 and the fields are as before.
        Trigger(*w, "actFieldDelete");
        QCOMPARE(int(box.fake->shown.size()), 1);
        QCOMPARE(Names(w->Doc()), remaining);
    }

    // ---------------------------------------------------------------- moving

    void movingExchangesAndSelectsTheMovedRow_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selectedAfter");
        // Row 0 cannot go up and the last row cannot go down: these rows leave order and selection
        // unchanged.
        QTest::newRow("first up") << 0 << "actFieldUp" << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("last down") << 2 << "actFieldDown" << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("row 2 up") << 2 << "actFieldUp" << QStringList{"a", "c", "b"} << 1;
        QTest::newRow("middle up") << 1 << "actFieldUp" << QStringList{"b", "a", "c"} << 0;
        QTest::newRow("middle down") << 1 << "actFieldDown" << QStringList{"a", "c", "b"} << 2;
        QTest::newRow("first down") << 0 << "actFieldDown" << QStringList{"b", "a", "c"} << 1;
        // -1 means no row is selected, and the command changes nothing.
        QTest::newRow("nothing selected, up") << -1 << "actFieldUp" << QStringList{"a", "b", "c"} << -1;
        QTest::newRow("nothing selected, down") << -1 << "actFieldDown" << QStringList{"a", "b", "c"} << -1;
    }
    void movingExchangesAndSelectsTheMovedRow() {
        QFETCH(int, selected);
        QFETCH(QString, action);
        QFETCH(QStringList, order);
        QFETCH(int, selectedAfter);
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            for (const char* name : {"a", "b", "c"}) Add<SingleLineField>(d, name);
        });
        Refresh(*w);
        if (selected >= 0) Select(*w, selected);
        Trigger(*w, action.toUtf8().constData());
        QCOMPARE(Names(w->Doc()), order);
        QCOMPARE(Selected(*w), selectedAfter);
        // Column 0 of every row shows the names in the new order.
        for (int i = 0; i < order.size(); ++i) QCOMPARE(List(*w)->topLevelItem(i)->text(0), order[i]);
    }

    void aDroppedRowTakesThePlaceOfTheGapItFell_data() {
        // The row being dragged.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");  // -1: below the last row
        QTest::addColumn<bool>("before");
        // Its index once moved; the list has four rows.
        QTest::addColumn<int>("to");
        // Dropped on the lower half of row 3, the gap below the last row, row 0 ends at index 3.
        QTest::newRow("first, lower half of the last") << 0 << 3 << false << 3;
        // The upper half of row 3 is the gap above it; once row 0 is taken out, that gap is at
        // index 2.
        QTest::newRow("first, upper half of the last") << 0 << 3 << true << 2;
        QTest::newRow("first, empty space below") << 0 << -1 << false << 3;
        QTest::newRow("last, upper half of the first") << 3 << 0 << true << 0;
        QTest::newRow("last, lower half of the first") << 3 << 0 << false << 1;
        QTest::newRow("onto its own upper half") << 1 << 1 << true << 1;
        QTest::newRow("onto its own lower half") << 1 << 1 << false << 1;
        // Row 1 dropped on the upper half of row 2 falls into the gap right below itself, its own
        // place, so it stays at 1.
        QTest::newRow("the gap right below it") << 1 << 2 << true << 1;
        QTest::newRow("the gap right above it") << 2 << 1 << false << 2;
        QTest::newRow("one further down") << 1 << 2 << false << 2;
        QTest::newRow("one further up") << 2 << 1 << true << 1;
    }
    void aDroppedRowTakesThePlaceOfTheGapItFell() {
        QFETCH(int, from);
        QFETCH(int, row);
        QFETCH(bool, before);
        QFETCH(int, to);
        // DropTarget maps the row under the drop and the half it hit to the target index, given a
        // list of 4 rows.
        QCOMPARE(DropTarget(from, row, before, 4), to);
    }

    // A drop goes through the same step as up and down: one undoable move, the row selected.
    void draggingARowMovesTheFieldInOneStep() {
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            for (const char* name : {"a", "b", "c", "d"}) Add<SingleLineField>(d, name);
        });
        Refresh(*w);
        QTreeWidget* list = List(*w);
        Select(*w, 0);
        // Drops at a point one pixel inside the top or bottom edge of a row; no source widget is
        // passed.
        auto drop = [&](int row, bool upperHalf, QMimeData* data) {
            const QRect r = list->visualItemRect(list->topLevelItem(row));
            const QPoint at(r.center().x(), upperHalf ? r.top() + 1 : r.bottom() - 1);
            return static_cast<FieldListView*>(list)->DropRow(at, data, nullptr);
        };
        // The drag data of the current row, built by the list's model; the caller owns it.
        auto rowData = [&] { return list->model()->mimeData({list->currentIndex()}); };
        std::unique_ptr<QMimeData> data(rowData());
        // Row 0 dropped on the lower half of row 2 ends at index 2: b, c, a, d, with the moved row
        // selected.
        QVERIFY(drop(2, false, data.get()));
        QCOMPARE(Names(w->Doc()), (QStringList{"b", "c", "a", "d"}));
        QCOMPARE(Selected(*w), 2);
        for (int i = 0; i < 4; ++i) QCOMPARE(list->topLevelItem(i)->text(0), Names(w->Doc())[i]);
        auto* undo = w->findChild<QAction*>("actUndo");
        // The undo action names the move step.
        QCOMPARE(undo->text(), LanguageText("txtUndo") + ": " + LanguageText("txtUndoMoveField"));
        undo->trigger();
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(Selected(*w), 0);
        // Upwards, into the upper half of a row.
        Select(*w, 3);
        data.reset(rowData());
        // Row 3, "d", dropped on the upper half of row 1 ends at index 1: a, d, b, c.
        QVERIFY(drop(1, true, data.get()));
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "d", "b", "c"}));
        // Dropped where it was: no step.
        const int steps = w->findChild<QUndoStack*>()->count();
        data.reset(rowData());
        // "d" is now row 1; dropped on its own lower half it stays where it is, and no step is
        // pushed.
        drop(1, false, data.get());
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "d", "b", "c"}));
        QCOMPARE(w->findChild<QUndoStack*>()->count(), steps);
        // Something else dropped (text from another program) moves nothing.
        QMimeData text;
        text.setText("a");
        // Data without a row of this list is refused, and DropRow returns false.
        QVERIFY(!drop(3, false, &text));
        // A row dragged from another list is not a field of this form.
        QTreeWidget other;
        data.reset(rowData());
        // A point one pixel above the bottom-left corner of the last row.
        const QPoint below = list->visualItemRect(list->topLevelItem(3)).bottomLeft() - QPoint(0, 1);
        // Passing another list as the source makes DropRow refuse the row.
        QVERIFY(!static_cast<FieldListView*>(list)->DropRow(below, data.get(), &other));
        QCOMPARE(Names(w->Doc()), (QStringList{"a", "d", "b", "c"}));
    }

    // The list's style sheet must leave the selected row the platform's highlight colours.
    void theSelectedRowKeepsThePlatformsHighlightColours() {
        FieldSandbox box;
        auto w = ShownWindow();
        Arrange(*w, [](Document& d) {
            // A wide label puts plenty of text pixels in the row.
            Add<SingleLineField>(d, "name").label = "WWWWWWWW";
            Add<SingleLineField>(d, "other");
        });
        Refresh(*w);
        QTreeWidget* list = List(*w);
        // The colours come from the list's palette and are compared exactly with the grabbed
        // pixels.
        const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor highlightedText = list->palette().color(QPalette::Active, QPalette::HighlightedText);
        list->activateWindow();
        // The active colours only once the window is the active one.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        Select(*w, 0);
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        // Only the selected row's area of the viewport is grabbed.
        const QImage image = list->viewport()->grab(row).toImage();
        int background = 0, text = 0;
        // Counts pixels that exactly match the highlight colour or the highlighted-text colour.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == highlight) ++background;
                if (c == highlightedText) ++text;
            }
        // More than a third of the row must be in the highlight colour.
        QVERIFY2(background > image.width() * image.height() / 3, "the row is not in the highlight colour");
        QVERIFY2(text > 0, "the row's text is not in the highlighted-text colour");
    }

    // ---------------------------------------------------------------- templates

    void aFieldStoredAsTemplateIsListedLastAndInsertedAsIndependentCopies() {
        FieldSandbox box;
        // One template exists, so the stored one must go after it, at index 1.
        box.Templates(TemplateFile("<feld><name>erste</name><typ>TEinzField</typ></feld>\n"));
        auto w = ShownWindow();
        QCOMPARE(Templates(*w)->count(), 1);
        Arrange(*w, [](Document& d) {
            auto& list = Add<CheckBoxListField>(d, "themen");
            list.required = true;
            for (const char* name : {"a", "b"}) {
                auto b = std::make_unique<CheckBoxListItem>();
                b->name = name;
                list.ItemList.push_back(std::move(b));
            }
        });
        Refresh(*w);
        // Nothing selected: nothing stored.
        Trigger(*w, "actAsTemplate");
        QCOMPARE(Templates(*w)->count(), 1);
        Select(*w, 0);
        Trigger(*w, "actAsTemplate");
        QCOMPARE(Templates(*w)->count(), 2);
        // The new entry is last and carries the field's name.
        QCOMPARE(Templates(*w)->itemText(1), QString("themen"));
        // Changing the field does not change the template.
        Arrange(*w, [](Document& d) { static_cast<CheckBoxListField&>(d.fields[0]).ItemList[0]->name = "geaendert"; });

        Templates(*w)->setCurrentIndex(1);
        Trigger(*w, "actInsertTemplate");
        Trigger(*w, "actInsertTemplate");
        // The copies and their boxes get free names: "geaendert" freed "a", the original keeps "b".
        QCOMPARE(Names(w->Doc()), (QStringList{"themen", "themen2", "themen3"}));
        const auto& one = static_cast<const CheckBoxListField&>(w->Doc().fields[1]);
        const auto& two = static_cast<const CheckBoxListField&>(w->Doc().fields[2]);
        QVERIFY(&one != &two);
        QCOMPARE(int(one.ItemList.size()), 2);
        // The template has boxes "a" and "b"; the renamed original freed "a", so the first copy
        // keeps "a" and takes "b2", "b" still being used by the original's second box. The second
        // copy finds "a" taken and gets "a2", and "b3" after "b" and "b2".
        QCOMPARE(one.ItemList[0]->name, std::string("a"));
        QCOMPARE(one.ItemList[1]->name, std::string("b2"));
        QCOMPARE(two.ItemList[0]->name, std::string("a2"));
        QCOMPARE(two.ItemList[1]->name, std::string("b3"));
        QVERIFY(one.required && two.required);
        // Each copy owns its own box objects.
        QVERIFY(one.ItemList[0].get() != two.ItemList[0].get());
        // The field is held by const reference, but the box is reached through its unique_ptr and
        // can still be renamed; the other copy's box keeps its name.
        one.ItemList[0]->name = "nur_eins";
        QCOMPARE(two.ItemList[0]->name, std::string("a2"));
        QCOMPARE(List(*w)->topLevelItemCount(), 3);
        QVERIFY(box.fake->shown.empty());
        QVERIFY(box.fake->executedDialogs.empty());  // no dialog, no name test
    }

    void insertingWithoutASelectedTemplateDoesNothing() {
        FieldSandbox box;
        auto w = ShownWindow();
        // Index -1 leaves no template selected.
        Templates(*w)->setCurrentIndex(-1);
        Trigger(*w, "actInsertTemplate");
        QCOMPARE(w->Doc().fields.Count(), 0);
        QVERIFY(box.fake->shown.empty());
    }

    void managingTemplatesRefillsTheList() {
        FieldSandbox box;
        // Two templates, "a" and "b".
        box.Templates(TemplateFile("<feld><name>a</name><typ>TEinzField</typ></feld>\n"
                                   "<feld><name>b</name><typ>TZwField</typ></feld>\n"));
        auto w = ShownWindow();
        QCOMPARE(Templates(*w)->count(), 2);
        box.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            d.findChild<QListWidget*>("lstVorlagen")->setCurrentRow(0);
            // The Yes is queued inside the handler, just before the delete button, so a
            // confirmation the delete asks for is answered.
            box.fake->answers.push_back(Answer::Yes);
            d.findChild<QPushButton*>("btDelete")->click();
            d.findChild<QPushButton*>("btClose")->click();
            // Gives whatever result closing left on the dialog.
            return d.result();
        });
        w->findChild<QAction*>("actTemplates")->trigger();
        QCOMPARE(box.fake->executedDialogs.back(), QString("TfrmVorlagen"));
        // After the dialog the template box is filled again from the store: only "b" is left.
        QCOMPARE(Templates(*w)->count(), 1);
        QCOMPARE(Templates(*w)->itemText(0), QString("b"));
    }

    void aBrokenTemplateStoreIsReportedAndChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("named");  // what the message names
        // The file ends without closing its elements, so it cannot be read.
        const QByteArray broken = "<?xml version=\"1.0\"?>\n<vorlagen><feld><name>a</name></vorlagen";
        const QByteArray unknownKind = TemplateFile("<feld><name>a</name><typ>TUnbekannt</typ></feld>\n");
        const QByteArray badNumber =
            TemplateFile("<feld><name>a</name><typ>TCalField</typ><StartYear>zwei</StartYear></feld>\n");
        // A broken file is named by the file name; an unknown kind by the kind, and a bad number
        // by the value that failed.
        QTest::newRow("insert from a broken file") << broken << "actInsertTemplate" << "vorlagen.xml";
        QTest::newRow("store into a broken file") << broken << "actAsTemplate" << "vorlagen.xml";
        QTest::newRow("insert an unknown kind") << unknownKind << "actInsertTemplate" << "TUnbekannt";
        QTest::newRow("insert a field with a bad number") << badNumber << "actInsertTemplate" << "zwei";
    }
    void aBrokenTemplateStoreIsReportedAndChangesNothing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, action);
        QFETCH(QString, named);
        FieldSandbox box;
        auto w = ShownWindow();
        // The file breaks after the list was filled.
        box.Templates(TemplateFile("<feld><name>a</name><typ>TEinzField</typ></feld>\n"));
        // SetTemplates fills the box from the valid file before it is replaced.
        w->SetTemplates();
        // The file is replaced behind the window's back, so the command meets a store the box no
        // longer matches.
        box.Templates(file);
        Arrange(*w, [](Document& d) { Add<SingleLineField>(d, "x"); });
        Refresh(*w);
        // A selected field lets the store command get as far as the file.
        Select(*w, 0);
        Templates(*w)->setCurrentIndex(0);
        Trigger(*w, action.toUtf8().constData());
        // The form still holds only "x".
        QCOMPARE(Names(w->Doc()), QStringList{"x"});
        // Exactly one message, naming what broke.
        QCOMPARE(int(box.fake->Of("message").size()), 1);
        QVERIFY2(box.fake->Of("message")[0].text.contains(named), qPrintable(box.fake->Of("message")[0].text));
        // The file is left byte for byte as the test wrote it, including for the store command.
        QCOMPARE(DesignerSandbox::ReadFile(box.DataFile("vorlagen.xml")), file);
        // The template box still has its one entry.
        QCOMPARE(Templates(*w)->count(), 1);
    }

    // ---------------------------------------------------------------- end to end

    void aFormOfEveryKindBuiltThroughTheDialogsIsSavedAndExported() {
        FieldSandbox box;
        auto w = ShownWindow();
        for (const KindCase& c : kKinds) {
            // The handler captures the loop's row by reference; it runs during the Trigger below,
            // while that row is current.
            box.fake->dialogs.push_back([&](QDialog& d) {
                // Only the checkbox list's dialog gets a box, named "box_in_list".
                if (auto* list = qobject_cast<CheckBoxListDialog*>(&d)) {
                    auto b = std::make_unique<CheckBoxListItem>();
                    b->name = "box_in_list";
                    b->label = "Box";
                    list->BoxList.push_back(std::move(b));
                }
                // The dialog with an edtFelder control gets the text "eins#zwei".
                if (auto* e = d.findChild<QLineEdit*>("edtFelder")) e->setText("eins#zwei");
                // The caption starts with "zw_" and the name with "n_", so the export check can
                // tell which of the two appears on the page.
                FillIn(d, QString("n_") + c.className, QString("zw_") + c.className);
                return PressOk(d);
            });
            Trigger(*w, c.action);
        }
        QCOMPARE(w->Doc().fields.Count(), 10);
        const QString file = box.WorkFile("alle.qvf");
        // Saved and read back into a fresh Document, so the export runs on what the file holds,
        // not on the window's document.
        w->FileSave(file);
        Document loaded;
        ProjectFile::Read(loaded, ToUtf8(file));
        QCOMPARE(loaded.fields.Count(), 10);
        // The page is generated in both designs, and every check below must hold in each.
        for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()}) {
            const std::string page =
                ExportFactory::GenerateHTML(*design, ExportContext::FromProgramSettings(loaded));
            // Every field's name; an intermediate text has none, and a checkbox list that is not
            // mandatory shows only its boxes' names: those two are found by their captions.
            for (const KindCase& c : kKinds) {
                const bool byCaption = c.kind == fkTextBlock || c.kind == fkCheckBoxList;
                // E.g. the intermediate text is looked for as "zw_TZwField" and the single-line
                // field as "n_TEinzField".
                const std::string expected = std::string(byCaption ? "zw_" : "n_") + c.className;
                QVERIFY2(page.find(expected) != std::string::npos, (std::string(design->Name()) + " " + expected).c_str());
            }
            // The box's name shows up on the page in both designs.
            QVERIFY(page.find("box_in_list") != std::string::npos);
        }
    }
};

MQ_UI_TEST(FieldCommandsTest)
}  // namespace field_commands_test
#include "field_commands_test.moc"
