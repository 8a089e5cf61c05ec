// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: new documents through the form-type chooser, opening,
// dropping and saving project files with the save question, the field list
// refresh, and every setting control bound to the document.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <variant>

#include "ui_test_main.h"
#include "model/errors.h"
#include "persistence/project_file.h"
#include "settings/field_templates.h"
#include "settings/language.h"
#include "ui/form_type_dialog.h"
#include "ui/main_window.h"
#include "ui/recovery.h"
#include "ui/open_save_dialog_helper.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace main_window_test {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;
using mqtest::DesignerSandbox;
using mqtest::AddField;
using mqtest::German;
using mqtest::Items;
using mqtest::ShowWithoutStartupDocument;

namespace {

// Looks up a language text in the English table, by string key or by TextKey, through the shared
// test helper; the tests use it to compare captions after a switch to English or in an English
// sandbox.
QString English(const char* key) { return mqtest::LangText("English", key); }
QString English(TextKey key) { return mqtest::LangText("English", key); }

// Chooser answers.
int ChooseNew(QDialog&) { return QDialog::Accepted; }
// Builds a chooser answer that first selects the given index in the chooser's ComboFormType list
// and then accepts, so the new document carries that form type. For example, ChooseNewOfType(0)
// gives the "Neu with Standard" row its type 0 and its width of 500px.
std::function<int(QDialog&)> ChooseNewOfType(int type) {
    return [type](QDialog& d) {
        d.findChild<QComboBox*>("ComboFormType")->setCurrentIndex(type);
        return int(QDialog::Accepted);
    };
}
// Returns the chooser's own open result, not Accepted. theChoosersOpenRunsTheOpenDialogOnly shows
// that FileNew then runs the open-file dialog in place of making a new document.
int ChooseOpen(QDialog&) { return FormTypeDialog::kOpenResult; }
// Answers as the chooser's close box does. The rows of fileNewFollowsTheChooser show that a new
// document still comes, keeping the default project's own type and width.
int CloseBox(QDialog&) { return QDialog::Rejected; }

// The error report a failed load must show: the reader's own class and message.
QString ExpectedInternalInformation(const QString& path) {
    // Reads the same file into a throwaway Document, so the exact class name and message the
    // reader throws can be compared with what the window reports. The format has no space after
    // "Message:". If the read succeeds, the result is "no failure", which then fails the caller's
    // startsWith check.
    Document scratch;
    try {
        ProjectFile::Read(scratch, path.toStdString());
    } catch (const std::exception& e) {
        return "Exception Class: " + QString::fromStdString(ExceptionClassName(e)) + "\r\nMessage:" +
               QString::fromUtf8(e.what());
    }
    return "no failure";
}

// Collects the text of every column of the row, in column order, so a whole row compares with one
// QStringList. A cell that was never set is not counted in the item's columnCount, so such rows
// give shorter lists.
QStringList RowTexts(const QTreeWidgetItem* row) {
    QStringList cells;
    for (int i = 0; i < row->columnCount(); ++i) cells << row->text(i);
    return cells;
}

// One setting control and the document member it edits.
struct Binding {
    // Object name of the widget, as passed to findChild.
    const char* control;
    // Member of Document that the control writes. The alternative held decides how the
    // write-through test drives the control: a string is typed into a line edit, a plain text edit
    // or an editable combo box, an int picks a combo index, and a bool toggles a check box.
    std::variant<std::string Document::*, int Document::*, bool Document::*> member;
    // Set for string members edited through an editable combo box. The write-through test requires
    // it for any string control that is neither a QLineEdit nor a QPlainTextEdit, so a mismatch
    // fails there.
    bool editableList = false;
};

// The controls that everyControlWritesThroughAndEveryLoadRefreshesIt drives and then checks after
// a load. Both loops go over every entry, so a new bound control is covered by one row whose
// member type matches the widget kind.
const Binding kBindings[] = {
    {"edtEMail", &Document::recipient},
    {"edtEMail1", &Document::recipient1},
    {"edtEMail2", &Document::recipient2},
    {"edtBetreff", &Document::subject},
    {"cboMailFormat", &Document::mailFormat},
    {"chkAbsender", &Document::senderCopy},
    {"cbCryptAddr", &Document::scrambleAddresses},
    {"edtTitel", &Document::pageTitle},
    {"edtDanke", &Document::thanksPage},
    {"edtTabWidth", &Document::tableWidth},
    {"cboTabAusrichtung", &Document::tableAlignment},
    {"cboTarget", &Document::target, true},
    {"cboFormMailer", &Document::formMailer, true},
    {"chkCaptcha", &Document::captcha},
    {"chkAccessiblePage", &Document::accessiblePage},
    {"chkLocalLibraries", &Document::localLibraries},
    {"edtCaptchaText1", &Document::captchaLabel},
    {"edtFormTitel", &Document::formTitle},
    {"memoEinleitung", &Document::introduction},
    {"memoTextEnde", &Document::closingText},
    {"edtSendenButton", &Document::sendButtonText},
    {"chkResetButton", &Document::resetButton},
    {"edtCancelButton", &Document::resetButtonText},
    {"chkPrintButton", &Document::printButton},
    {"edtPrint", &Document::printButtonText},
    {"ComboFormType", &Document::formType},
    {"memoMailtext", &Document::mailText},
};

// A value for a control that differs from the one it shows now; `salt` makes two calls differ.
QString NewText(const char* control, const QString& salt) {
    // Joins the control's name, a fixed UTF-8 sequence and the salt. The value therefore goes
    // through the UTF-8 conversion into the document's std::string and back. NewText("edtTitel",
    // "edit") and NewText("edtTitel", "geladen") differ, so a loaded value can never equal an
    // earlier edit.
    return QString::fromUtf8("%1 \xC3\xA4 %2").arg(control, salt);
}

}  // namespace

// Qt Test runs each private slot as one test, and each `_data` slot supplies the rows for the slot
// of the same name without that suffix. Every test builds its own DesignerSandbox, so the
// settings, data folder and fake dialog queues start fresh. The fake answers queued dialogs,
// questions and file names in the order they are pushed.
class MainWindowTest : public QObject {
    Q_OBJECT

    // A main window over the sandbox; its start-up timer never fires in these tests.
    static std::unique_ptr<MainWindow> NewWindow() { return std::make_unique<MainWindow>(); }

    // Copies the English default fixture into the work folder under the given name and loads it.
    // The window then holds a named, unmodified document whose form title is "Default en". Later
    // checks rely on that title to show that no other project replaced it.
    static void MakeNamed(MainWindow& window, DesignerSandbox& box, const QString& name = "named.qvf") {
        const QString path = box.WorkFile(name);
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), path);
        window.LoadFile(path, false);
        QVERIFY(window.HasFileName);
        QCOMPARE(window.CurrentFileName, path);
    }

private slots:
    // With an empty data folder, creating the window writes both settings files. The template
    // combo must list exactly what FieldTemplateStore::Load reads back for the current platform,
    // in the same order.
    void creatingTheWindowPreparesTheDataFolderAndTheTemplateList() {
        DesignerSandbox box;
        // Checked before construction, so that its existence afterwards proves the window created
        // the file.
        QVERIFY(!QFile::exists(box.DataFile("vorlagen.xml")));
        auto window = NewWindow();
        QVERIFY(QFile::exists(box.DataFile("formmailers.xml")));
        QVERIFY(QFile::exists(box.DataFile("vorlagen.xml")));
        QStringList names;
        for (const auto& n : FieldTemplateStore::Load(ProgramSetting().Platform()))
            names << QString::fromStdString(n);
        QVERIFY(!names.isEmpty());
        QCOMPARE(Items(window->findChild<QComboBox*>("cboVorlagen")), names);
        // "[*]" is Qt's place for the modified marker. It stays in the raw title and is shown only
        // while isWindowModified is true, which the next check rules out.
        QCOMPARE(window->windowTitle(), QString::fromUtf8("unbenannt.qvf[*] \xE2\x80\x93 Mailquill"));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }

    // A malformed template file yields exactly one message and an empty template list, but the
    // window is still built.
    void aBrokenTemplateStoreIsReportedAndTheWindowStillOpens() {
        DesignerSandbox box;
        DesignerSandbox::WriteFile(box.DataFile("vorlagen.xml"), "<xml><vorlagen><feld>");
        auto window = NewWindow();
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QCOMPARE(window->findChild<QComboBox*>("cboVorlagen")->count(), 0);
        // The broken file is the user's: it stays as it was.
        QCOMPARE(DesignerSandbox::ReadFile(box.DataFile("vorlagen.xml")), QByteArray("<xml><vorlagen><feld>"));
    }

    // The sandbox holds three default projects and uses English, so the document the start-up
    // timer creates must come from default_en.
    void showingTheWindowTranslatesFillsTheMailerListAndDefersTheNewDocument() {
        DesignerSandbox box({"default_de.qvf", "default_Deutsch.qvf", "default_en.qvf"}, "English");
        auto window = NewWindow();
        // Set before show, so the check below proves that filling the mailer list keeps the
        // document's own address as the current text.
        Arrange(*window, [&](Document& d) { d.formMailer = "https://mine.example/fm.php"; });
        QSignalSpy firstDocument(window.get(), &MainWindow::FirstDocumentShown);
        // Queued before show, because the chooser is executed later by the start-up timer and
        // takes the first queued answer.
        box.fake->dialogs.push_back(ChooseNew);
        window->show();

        QCOMPARE(firstDocument.count(), 1);
        QCOMPARE(window->findChild<QMenu*>("mnuFile")->title(), English(TextKey::MenuFile));
        auto* mailers = window->findChild<QComboBox*>("cboFormMailer");
        QCOMPARE(mailers->count(), 4);
        QCOMPARE(mailers->itemText(0), QString("https://www.example.com/formmail.php"));
        QCOMPARE(mailers->currentText(), QString("https://mine.example/fm.php"));
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
        // The chooser only comes once the window is up, after the start-up timer.
        QVERIFY(box.fake->executedDialogs.empty());
        // Right after show, no dialog has run yet and the timer is still active. QTRY_COMPARE
        // below spins the event loop until the chooser runs.
        QVERIFY(window->findChild<QTimer*>("StartupTimer")->isActive());
        QTRY_COMPARE(box.fake->executedDialogs.size(), size_t(1));
        QCOMPARE(box.fake->executedDialogs[0], QString("TFormType"));
        QCOMPARE(window->Doc().formTitle, std::string("Default en"));
        // After firing, the timer is no longer active, so the chooser does not come a second time.
        QVERIFY(!window->findChild<QTimer*>("StartupTimer")->isActive());
        QCOMPARE(box.fake->unexpected, 0);
    }

    // answer indexes the answers array in the test: 0 accepts the chooser as offered, 1 selects
    // type 0 first, 2 closes it. An accepted chooser applies its type's width (type 1 gives 80%,
    // type 0 gives 500px). The close box keeps the type 1 and width 650px stored in the German
    // default project.
    void fileNewFollowsTheChooser_data() {
        QTest::addColumn<int>("answer");  // 0 Neu as offered, 1 Neu with Standard, 2 close box
        QTest::addColumn<int>("formType");
        QTest::addColumn<QString>("tableWidth");
        QTest::newRow("Neu keeps the offered Bootstrap") << 0 << 1 << "80%";
        QTest::newRow("Neu with Standard") << 1 << 0 << "500px";
        QTest::newRow("close box: the default project's type and width") << 2 << 1 << "650px";
    }
    // Starts from a named document, so the test also proves that FileNew drops the file name and
    // shows the unnamed title.
    void fileNewFollowsTheChooser() {
        QFETCH(int, answer);
        QFETCH(int, formType);
        QFETCH(QString, tableWidth);
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const std::function<int(QDialog&)> answers[] = {ChooseNew, ChooseNewOfType(0), CloseBox};
        box.fake->dialogs.push_back(answers[answer]);

        window->FileNew();

        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{"TFormType"});
        // The sandbox defaults to German, so the new document is read from default_de and has that
        // project's single field.
        QCOMPARE(window->Doc().formTitle, std::string("Vorgabe de"));  // the German user's default project
        QCOMPARE(window->Doc().fields.Count(), 1);
        QCOMPARE(window->Doc().formType, formType);
        QCOMPARE(window->findChild<QComboBox*>("ComboFormType")->currentIndex(), formType);
        QCOMPARE(window->findChild<QLineEdit*>("edtTabWidth")->text(), tableWidth);
        QCOMPARE(QString::fromStdString(window->Doc().tableWidth), tableWidth);
        // Exactly one design panel is visible: the type 1 panel for type 1 and the type 0 panel
        // for type 0.
        QCOMPARE(window->findChild<QWidget*>("BootstrapDesignPanel")->isHidden(), formType != 1);
        QCOMPARE(window->findChild<QWidget*>("StandardDesignPanel")->isHidden(), formType != 0);
        QVERIFY(!window->HasFileName);
        QVERIFY(window->CurrentFileName.isEmpty());
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
        QCOMPARE(window->findChild<QTreeWidget*>("itemList")->topLevelItemCount(), 1);
        QVERIFY(box.fake->shown.empty());
    }

    // The chooser's open result leads to the open dialog alone. An empty queued file name stands
    // for a cancelled dialog, and a real path opens that file as the named document.
    void theChoosersOpenRunsTheOpenDialogOnly() {
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const QString named = window->CurrentFileName;

        // Cancelled open dialog: the document and its name stay.
        box.fake->dialogs.push_back(ChooseOpen);
        box.fake->openFileNames.push_back(QString());
        window->FileNew();
        QCOMPARE(box.fake->dialogTitles, std::vector<QString>{OpenSaveDialogHelper::kOpenTitle});
        // The open dialog starts in the current document's folder, with a trailing slash.
        QCOMPARE(box.fake->dialogPresets, std::vector<QString>{box.work.path() + "/"});  // the document's folder
        QCOMPARE(window->Doc().formTitle, std::string("Default en"));
        QCOMPARE(window->CurrentFileName, named);
        QVERIFY(window->HasFileName);

        // A chosen file is opened as a named document.
        const QString other = box.WorkFile("other.qvf");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_Deutsch.qvf"), other);
        box.fake->dialogs.push_back(ChooseOpen);
        box.fake->openFileNames.push_back(other);
        window->FileNew();
        QCOMPARE(window->Doc().formTitle, std::string("Vorgabe Deutsch"));
        QCOMPARE(window->CurrentFileName, other);
        QCOMPARE(window->StatusText(), other);
        QCOMPARE(box.fake->unexpected, 0);
    }

    // The language code selects default_<code>.qvf. When no such file exists among the fixtures,
    // default_Deutsch.qvf is used, whose form title is "Vorgabe Deutsch".
    void theDefaultProjectFollowsTheLanguageCode_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("Deutsch: default_de") << "Deutsch" << "Vorgabe de";
        QTest::newRow("English: default_en") << "English" << "Default en";
        // newRow takes a char pointer, so the UTF-8 row name is converted with qPrintable.
        QTest::newRow(qPrintable(QString::fromUtf8("Fran\xC3\xA7" "ais: no default_fr, fallback")))
            << QString::fromUtf8("Fran\xC3\xA7" "ais") << "Vorgabe Deutsch";
        QTest::newRow("Italiano: no default_it, fallback") << "Italiano" << "Vorgabe Deutsch";
    }
    // The close box is queued so the loaded default keeps its own values. Only the form title is
    // compared, because it identifies which fixture was read.
    void theDefaultProjectFollowsTheLanguageCode() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        DesignerSandbox box({"default_de.qvf", "default_Deutsch.qvf", "default_en.qvf"},
                            language.toUtf8().constData());
        auto window = NewWindow();
        box.fake->dialogs.push_back(CloseBox);
        window->FileNew();
        QCOMPARE(QString::fromStdString(window->Doc().formTitle), title);
        QVERIFY(box.fake->shown.empty());
    }

    // With no default project in the sandbox, FileNew reports one error but still makes a new
    // unnamed document. It keeps the built-in values and the field from Arrange, and it applies
    // the chosen type 1 with its width of 80%.
    void withoutAnyDefaultProjectTheLoadFailsAndTheChosenTypeStillApplies() {
        DesignerSandbox box(QStringList{});
        auto window = NewWindow();
        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "bleibt"); });
        // UpdateUI is needed after Arrange so the field list already shows the field before
        // FileNew runs.
        window->UpdateUI();
        box.fake->dialogs.push_back(ChooseNew);  // Bootstrap, as offered

        window->FileNew();

        const auto errors = box.fake->Of("error");
        QCOMPARE(errors.size(), size_t(1));
        // The title is the "no project file" heading, a blank line and then the reason. The
        // technical class and message go into the text.
        QVERIFY(errors[0].title.startsWith(German("txtMainFrmNoQVFile") + "\n\n"));
        QVERIFY(errors[0].text.startsWith("Exception Class: EInOutError\r\nMessage:"));
        QVERIFY(errors[0].text.contains("default_Deutsch.qvf"));
        QCOMPARE(window->Doc().formTitle, std::string("Kontaktformular"));  // the built-in value
        QCOMPARE(window->Doc().fields.Count(), 1);
        QCOMPARE(window->findChild<QTreeWidget*>("itemList")->topLevelItemCount(), 1);
        QCOMPARE(window->Doc().formType, 1);
        QCOMPARE(window->findChild<QLineEdit*>("edtTabWidth")->text(), QString("80%"));
        QVERIFY(!window->HasFileName);
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }

    // OpenFile tests existence first, then the extension, and only then reads. The extension test
    // ignores case, so FORM.QVF opens, while form.xml is rejected even though its content is a
    // valid project.
    void openFileTestsExistenceAndExtension() {
        DesignerSandbox box;
        auto window = NewWindow();

        window->OpenFile(box.WorkFile("missing.qvf"));
        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].kind, QString("message"));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmFileNotFound"));

        const QString xml = box.WorkFile("form.xml");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), xml);
        window->OpenFile(xml);
        QCOMPARE(box.fake->shown.size(), size_t(2));
        QCOMPARE(box.fake->shown[1].text, German("txtMainFrmExtUnknown"));
        // After the rejected extension, the document still has the built-in title, so nothing was
        // read.
        QCOMPARE(window->Doc().formTitle, std::string("Kontaktformular"));
        QVERIFY(!window->HasFileName);

        const QString upper = box.WorkFile("FORM.QVF");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), upper);
        window->OpenFile(upper);
        QCOMPARE(box.fake->shown.size(), size_t(2));
        QCOMPARE(window->Doc().formTitle, std::string("Default en"));
        QCOMPARE(window->CurrentFileName, upper);
        QCOMPARE(window->StatusText(), upper);
        QCOMPARE(window->findChild<QLineEdit*>("edtFormTitel")->text(), QString("Default en"));
    }

    // Sends a drag of PATHS over the window and drops them, as the platform delivers it.
    static void DropOnto(MainWindow& window, const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }

    // A drop loads only the first of several files and skips the extension test, so project.xml is
    // accepted and second.qvf is ignored.
    void droppingLoadsTheFirstFileWithoutAnExtensionTest() {
        DesignerSandbox box;
        auto window = NewWindow();
        const QString first = box.WorkFile("project.xml");
        const QString second = box.WorkFile("second.qvf");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), first);
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_Deutsch.qvf"), second);

        DropOnto(*window, {first, second});

        QCOMPARE(window->Doc().formTitle, std::string("Default en"));
        QCOMPARE(window->CurrentFileName, first);
        QVERIFY(box.fake->shown.empty());  // nothing to save, no extension test
        QCOMPARE(box.fake->unexpected, 0);

        // A dropped file that is no project is tried and reported.
        const QString notes = box.WorkFile("notes.xml");
        DesignerSandbox::WriteFile(notes, "<notes>hallo</notes>");
        // DropFiles is called directly, without the drag events. A file that is XML but no project
        // still goes to the reader, fails with one error, and leaves the file name as it was.
        window->DropFiles({notes});
        QCOMPARE(box.fake->Of("error").size(), size_t(1));
        QVERIFY(box.fake->Of("error")[0].title.startsWith(German("txtMainFrmNoQVFile")));
        QCOMPARE(window->CurrentFileName, first);
    }

    // A drop replaces the document as "Öffnen" does: after the save question.
    void aDropOntoAModifiedDocumentAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Cancel") << int(Answer::Cancel);
        QTest::newRow("No") << int(Answer::No);
        QTest::newRow("Yes") << int(Answer::Yes);
    }
    // The subject edit makes the named document modified, so the drop must ask first. Yes saves
    // the edit into the named file before the dropped file replaces it, No drops the edit, and
    // Cancel keeps everything.
    void aDropOntoAModifiedDocumentAsksFirst() {
        QFETCH(int, answer);
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const QString named = window->CurrentFileName;
        window->findChild<QLineEdit*>("edtBetreff")->setText("Ungesichert");
        QVERIFY(window->IsModified());
        const QString dropped = box.WorkFile("dropped.qvf");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_Deutsch.qvf"), dropped);

        box.fake->answers.push_back(static_cast<Answer>(answer));
        DropOnto(*window, {dropped});

        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].kind, QString("question-confirmation"));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmSave1"));
        if (answer == int(Answer::Cancel)) {
            // Everything stays: the edit, its undo step, the name, the marker.
            QCOMPARE(window->Doc().subject, std::string("Ungesichert"));
            QCOMPARE(window->CurrentFileName, named);
            QVERIFY(window->IsModified());
            QVERIFY(window->UndoStack().canUndo());
        } else {
            QCOMPARE(window->CurrentFileName, dropped);
            QVERIFY(!window->IsModified());
            // Reads the old named file from disk: it holds the edited subject only if the answer
            // was Yes.
            QCOMPARE(DesignerSandbox::ReadFile(named).contains("<edtBetreff>Ungesichert</edtBetreff>"),
                     answer == int(Answer::Yes));
        }
    }

    // reasonValues fill the placeholders of the reason text that follow the file path, in order.
    // They are the details the reader reports for that fixture, for example "zwei" for the value
    // that does not convert.
    void aBrokenProjectIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("reasonKey");
        QTest::addColumn<QStringList>("reasonValues");  // after the file's name
        QTest::newRow("no XML") << "truncated.qvf" << "EXMLReadError" << "txtOpenErrNoXml" << QStringList{"4", "56"};
        QTest::newRow("another program's file") << "wrong_program.qvf" << "Exception" << "txtOpenErrWrongFile"
                                                << QStringList{};
        QTest::newRow("a setting that does not convert") << "broken_conversion.qvf" << "EConvertError"
                                                         << "txtOpenErrBadValue" << QStringList{"zwei"};
        QTest::newRow("a field part-way through the list") << "broken_in_fields.qvf" << "EConvertError"
                                                           << "txtOpenErrBadValue" << QStringList{"vielleicht"};
    }
    // The subject is edited before the failed open, so the test can prove that the undo history
    // and the modified state survive. Undoing that one step restores MakeNamed's subject and the
    // unmodified state.
    void aBrokenProjectIsReportedAndChangesNothing() {
        QFETCH(QString, fixture);
        QFETCH(QString, className);
        QFETCH(QString, reasonKey);
        QFETCH(QStringList, reasonValues);
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const QString named = window->CurrentFileName;
        const std::string subjectBefore = window->Doc().subject;
        window->findChild<QLineEdit*>("edtBetreff")->setText("vorher");
        const int steps = window->UndoStack().count();
        const int fields = window->Doc().fields.Count();

        const QString path = DesignerSandbox::Fixture(fixture);
        window->OpenFile(path);

        const auto errors = box.fake->Of("error");
        QCOMPARE(errors.size(), size_t(1));
        // A message for a person: the heading, the file, what is wrong with it.
        QString reason = German(reasonKey.toUtf8().constData()).arg(path);
        for (const QString& value : reasonValues) reason = reason.arg(value);
        QCOMPARE(errors[0].title, German("txtMainFrmNoQVFile") + "\n\n" + reason);
        // The technical details as before.
        const QString expected = ExpectedInternalInformation(path);
        // Guards the expected class, so a fixture that reads without error, or that fails
        // differently, stops the test with the full text shown.
        QVERIFY2(expected.startsWith("Exception Class: " + className + "\r\nMessage:"), qPrintable(expected));
        QCOMPARE(errors[0].text, expected);
        // Nothing of the file reached the document, and its state is as it was.
        QVERIFY(window->HasFileName);
        QCOMPARE(window->CurrentFileName, named);
        QCOMPARE(window->StatusText(), named);
        QCOMPARE(window->Doc().formTitle, std::string("Default en"));
        QCOMPARE(window->findChild<QLineEdit*>("edtFormTitel")->text(), QString("Default en"));
        QCOMPARE(window->Doc().subject, std::string("vorher"));
        QCOMPARE(window->Doc().fields.Count(), fields);
        QCOMPARE(window->findChild<QTreeWidget*>("itemList")->topLevelItemCount(), fields);
        QCOMPARE(window->UndoStack().count(), steps);
        QVERIFY(window->IsModified());
        window->UndoStack().undo();
        QCOMPARE(window->Doc().subject, subjectBefore);
        QVERIFY(!window->IsModified());
    }

    // Three commands times three answers give nine rows. addRow formats each row name from the
    // command and the answer.
    void theSaveQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        for (const char* command : {"Neu", "Oeffnen", "Schliessen"}) {
            QTest::addRow("%s, Yes", command) << command << int(Answer::Yes);
            QTest::addRow("%s, No", command) << command << int(Answer::No);
            QTest::addRow("%s, Cancel", command) << command << int(Answer::Cancel);
        }
    }
    // Both follow-up dialogs are queued whatever the answer, because Cancel stops before either
    // one and leaves its entry unused. CommandNew asks as a question-information and the others as
    // a question-confirmation, with the same title and text.
    void theSaveQuestion() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const QString path = window->CurrentFileName;
        const QByteArray before = DesignerSandbox::ReadFile(path);
        window->findChild<QLineEdit*>("edtBetreff")->setText("Geaendert");

        box.fake->answers.push_back(static_cast<Answer>(answer));
        box.fake->dialogs.push_back(CloseBox);        // the chooser, should "Neu" go on
        box.fake->openFileNames.push_back(QString()); // the open dialog, should "Öffnen" go on
        bool closed = false;
        if (command == "Neu")
            window->CommandNew();
        else if (command == "Oeffnen")
            window->CommandOpen();
        else
            closed = window->close();

        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].kind,
                 QString(command == "Neu" ? "question-information" : "question-confirmation"));
        QCOMPARE(box.fake->shown[0].title, German("txtMainFrmSave2"));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmSave1"));

        // Whether the file was written is judged by comparing its bytes with the copy taken before
        // the edit.
        const bool saved = DesignerSandbox::ReadFile(path) != before;
        QCOMPARE(saved, answer == int(Answer::Yes));
        if (saved) QVERIFY(DesignerSandbox::ReadFile(path).contains("<edtBetreff>Geaendert</edtBetreff>"));
        // A named document is saved without a dialog.
        QCOMPARE(std::count(box.fake->dialogTitles.begin(), box.fake->dialogTitles.end(),
                            OpenSaveDialogHelper::kSaveTitle), 0);

        const bool goesOn = answer != int(Answer::Cancel);
        if (command == "Neu") {
            QCOMPARE(box.fake->executedDialogs.size(), size_t(goesOn ? 1 : 0));
            // A "Neu" that goes on replaces the named document with an unnamed one. A cancelled
            // one keeps the name.
            QCOMPARE(window->HasFileName, !goesOn);
        } else if (command == "Oeffnen") {
            // An "Oeffnen" that goes on reaches the open dialog, which the empty queued name
            // cancels, so the name stays in every row.
            QCOMPARE(box.fake->dialogTitles.size(), size_t(goesOn ? 1 : 0));
            QVERIFY(window->HasFileName);
        } else {
            QCOMPARE(closed, goesOn);
        }
        // Only a new document replaces the edited one.
        QCOMPARE(window->Doc().subject == "Geaendert", !(goesOn && command == "Neu"));
    }

    // "Yes" keeps the work: cancelling the save dialog it brings cancels the whole
    // command, whichever replaces or closes the document, as a failed save does. The
    // document, its history, its modified state and its recovery copy all stay.
    void cancellingTheSaveDialogAfterYesCancelsTheCommand_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"Ctrl+Q", "Neu", "Oeffnen", "recent file", "drop"}) QTest::newRow(command) << command;
    }
    // Each of the five commands needs the same unnamed, modified document, with a recovery copy
    // and one recent file. Yes leads to the save dialog because there is no name, and cancelling
    // that dialog must leave everything as before, including the bytes of the recovery copy.
    void cancellingTheSaveDialogAfterYesCancelsTheCommand() {
        QFETCH(QString, command);
        DesignerSandbox box;
        auto window = NewWindow();
        ShowWithoutStartupDocument(*window);
        window->SetRecoveryInterval(20);
        const QString other = box.WorkFile("other.qvf");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), other);
        ProgramSetting().AddRecentFile(other.toStdString());
        // The recent-file action exists only after this refresh, so the "recent file" row can
        // trigger actRecentFile1.
        window->UpdateRecentFiles();
        window->findChild<QLineEdit*>("edtTitel")->setText("Ungesichert");
        // The test waits until the recovery timer has written a copy, so the later check can
        // compare the copy's bytes and not only its existence.
        QTRY_VERIFY(window->Recovery().HasCopy());
        const QByteArray copy = DesignerSandbox::ReadFile(window->Recovery().CopyFile());
        const int steps = window->UndoStack().count();

        box.fake->answers.push_back(Answer::Yes);
        box.fake->saveFileNames.push_back(QString());  // the save dialog cancelled
        if (command == "Ctrl+Q") {
            // A key click reaches the window's shortcut only while the window is active, so the
            // test waits for activation before sending Ctrl+Q.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        } else if (command == "Neu") {
            window->findChild<QAction*>("actNew")->trigger();
        } else if (command == "Oeffnen") {
            window->findChild<QAction*>("actOpen")->trigger();
        } else if (command == "recent file") {
            window->findChild<QAction*>("actRecentFile1")->trigger();
        } else {
            DropOnto(*window, {other});
        }

        QCOMPARE(box.fake->Of(command == "Neu" ? "question-information" : "question-confirmation").size(), size_t(1));
        // The save dialog and nothing after it: no chooser, no open dialog, no other project.
        QCOMPARE(box.fake->dialogTitles, std::vector<QString>{OpenSaveDialogHelper::kSaveTitle});
        // An unnamed document's save dialog starts in the home directory with the default name.
        QCOMPARE(box.fake->dialogPresets[0], QString::fromStdString(AppFolders::GetHomeDir()) + "unbenannt.qvf");
        QVERIFY(box.fake->executedDialogs.empty());
        QCOMPARE(box.fake->unexpected, 0);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Doc().pageTitle, std::string("Ungesichert"));
        QVERIFY(!window->HasFileName);
        QVERIFY(window->IsModified());
        QCOMPARE(window->UndoStack().count(), steps);
        QVERIFY(window->UndoStack().canUndo());
        QVERIFY(window->Recovery().HasCopy());
        QCOMPARE(DesignerSandbox::ReadFile(window->Recovery().CopyFile()), copy);
    }

    // The document knows whether it differs from its saved state: the title shows
    // it, and only then do New, Open and closing ask.
    void theModifiedMarkerAndTheSaveQuestionFollowTheSavedState() {
        DesignerSandbox box;
        auto window = NewWindow();
        ShowWithoutStartupDocument(*window);
        MakeNamed(*window, box, "markiert.qvf");
        const auto asked = [&] { return box.fake->Of("question-information").size() +
                                        box.fake->Of("question-confirmation").size(); };
        const auto title = [&] { return window->windowTitle().replace("[*]", window->isWindowModified() ? "*" : ""); };
        QCOMPARE(title(), QString::fromUtf8("markiert.qvf \xE2\x80\x93 Mailquill"));

        // Untouched: Open goes straight to its dialog, closing closes.
        box.fake->openFileNames.push_back(QString());
        window->CommandOpen();
        QCOMPARE(asked(), size_t(0));
        QCOMPARE(box.fake->dialogTitles.size(), size_t(1));

        auto* subject = window->findChild<QLineEdit*>("edtBetreff");
        subject->setText("Eins");
        QVERIFY(window->IsModified());
        QCOMPARE(title(), QString::fromUtf8("markiert.qvf* \xE2\x80\x93 Mailquill"));
        box.fake->answers.push_back(Answer::Cancel);
        QVERIFY(!window->close());
        QCOMPARE(asked(), size_t(1));

        // Saved: clean again; an undo past the saved state is a change, its redo is not.
        window->CommandSave();
        QVERIFY(!window->IsModified());
        QVERIFY(!window->isWindowModified());
        // One undo goes back past the saved state, so the document counts as modified. The redo
        // returns to the saved step and the document is clean again.
        window->UndoStack().undo();
        QCOMPARE(window->Doc().subject == "Eins", false);
        QVERIFY(window->IsModified());
        window->UndoStack().redo();
        QVERIFY(!window->IsModified());
        QCOMPARE(title(), QString::fromUtf8("markiert.qvf \xE2\x80\x93 Mailquill"));
        // The document is clean, so "Neu" asks nothing: asked stays at 1 and only the chooser
        // runs.
        box.fake->dialogs.push_back(CloseBox);  // the chooser of "Neu"
        window->CommandNew();
        QCOMPARE(asked(), size_t(1));
        QCOMPARE(box.fake->executedDialogs.size(), size_t(1));

        // A new document is untouched: its title says so, and closing it asks nothing.
        QVERIFY(!window->IsModified());
        QCOMPARE(title(), QString::fromUtf8("unbenannt.qvf \xE2\x80\x93 Mailquill"));
        // An edit followed by its undo returns to the new document's clean state, so closing asks
        // nothing.
        window->findChild<QLineEdit*>("edtTitel")->setText("Zwei");
        window->UndoStack().undo();
        QVERIFY(window->close());
        QCOMPARE(asked(), size_t(1));
        QCOMPARE(box.fake->unexpected, 0);
    }

    // In the window, the undo keys act on the document's history, also in a text box
    // with the focus, step by step: typing, an inserted placeholder, typing again.
    void theUndoKeysTakeBackDocumentStepsOneByOne() {
        DesignerSandbox box;
        auto window = NewWindow();
        ShowWithoutStartupDocument(*window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The field named "email" is what the placeholder button inserts as {#email#}.
        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "email"); });
        window->UpdateUI();
        window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
        auto* subject = window->findChild<QLineEdit*>("edtBetreff");
        subject->setFocus();
        // Select-all makes the typed text replace the built-in subject, so one undo brings back
        // "Kontaktformular".
        subject->selectAll();
        QTest::keyClicks(subject, "Anfrage");
        window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(4);
        auto* memo = window->findChild<QPlainTextEdit*>("memoMailtext");
        memo->setFocus();
        QTest::keyClicks(memo, "Hallo ");
        QTest::mouseClick(window->findChild<QPushButton*>("btInsertPlaceholder"), Qt::LeftButton);
        QVERIFY(memo->hasFocus());
        QTest::keyClicks(memo, "!");
        QCOMPARE(window->Doc().mailText, std::string("Hallo {#email#}!"));
        QCOMPARE(window->Doc().subject, std::string("Anfrage"));

        const std::string texts[] = {"Hallo {#email#}", "Hallo ", ""};
        for (const std::string& text : texts) {
            QVERIFY(memo->hasFocus());
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(QString::fromStdString(window->Doc().mailText), QString::fromStdString(text));
            QCOMPARE(memo->toPlainText(), QString::fromStdString(text));
        }
        // Further back: the subject, although the mail text has the focus.
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->Doc().subject, std::string("Kontaktformular"));
        QCOMPARE(subject->text(), QString("Kontaktformular"));
        // Nothing left: the key does nothing, not even in the box.
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QString());

        // And forward again from a line edit.
        subject->setFocus();
        // Four redos replay the four steps in order: the subject, "Hallo ", the placeholder and
        // "!".
        for (int i = 0; i < 4; ++i) QTest::keyClick(subject, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->Doc().subject, std::string("Anfrage"));
        QCOMPARE(window->Doc().mailText, std::string("Hallo {#email#}!"));
        QCOMPARE(memo->toPlainText(), QString("Hallo {#email#}!"));
    }

    // A step is named after the setting it changes, by the caption the user sees.
    void aStepIsNamedByItsSettingsCaption_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<TextKey>("captionKey");
        QTest::newRow("a line edit") << "edtFormTitel" << TextKey::FormHeading;
        QTest::newRow("a multi-line edit") << "memoEinleitung" << TextKey::IntroductionText;
        QTest::newRow("a check box") << "chkCaptcha" << TextKey::EnableCaptcha;
        QTest::newRow("a fixed list") << "cboMailFormat" << TextKey::MailFormat;
        QTest::newRow("an editable list") << "cboTarget" << TextKey::LinkTarget;
        // No caption key here. The test then only checks that the step is not given the generic
        // setting name.
        QTest::newRow("a design panel's colour") << "edtHGColor" << TextKey::None;
        QTest::newRow("a font size") << "edtSizeHeader" << TextKey::HeadingFontSize;
        QTest::newRow("a caption beside its check box") << "edtCancelButton" << TextKey::ResetCaption;
        QTest::newRow("a number beside its unit") << "edtStaerkeButton" << TextKey::BorderWidthColon;
    }
    // Every setting a control of the window changes names its steps by a caption.
    void everySettingsStepHasAName() {
        DesignerSandbox box;
        auto window = NewWindow();
        QStringList unnamed;
        int shown = 0;
        for (const DocumentSetting& setting : DocumentSettings()) {
            if (!window->Binder().Shows(setting.id)) continue;  // a dialog's, whose steps the dialog names
            ++shown;
            const QString step = window->Binder().StepName(setting.id);
            if (!step.startsWith("txtUndoChange|")) unnamed << QString::fromUtf8(setting.element);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QVERIFY(shown >= 77);  // the controls of the tabs and of both design panels
    }

    // Repeated for both languages, with a fresh sandbox each time. The edit is chosen by widget
    // kind, and a compound widget is edited through its inner line edit. "8877AA" suits colour
    // fields as well as plain texts. A list moves to index 1, or to 2 if it is at 1 already, so
    // the value always changes.
    void aStepIsNamedByItsSettingsCaption() {
        QFETCH(QString, control);
        QFETCH(TextKey, captionKey);
        for (const char* language : {"Deutsch", "English"}) {
            DesignerSandbox box(QStringList{}, language);
            auto window = NewWindow();
            QWidget* widget = window->findChild<QWidget*>(control);
            QVERIFY2(widget, qPrintable(control));
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText("8877AA");
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->setPlainText("neu");
            else if (auto* check = qobject_cast<QCheckBox*>(widget)) check->toggle();
            else if (auto* list = qobject_cast<QComboBox*>(widget)) list->setCurrentIndex(list->currentIndex() == 1 ? 2 : 1);
            else if (auto* inner = widget->findChild<QLineEdit*>()) inner->setText("8877AA");
            const QString undo = window->findChild<QAction*>("actUndo")->text();
            // The undo action's text must be the "Undo" word, a colon and a space, and then the
            // step's name.
            const QString prefix = mqtest::LangText(language, "txtUndo") + ": ";
            QVERIFY2(undo.startsWith(prefix), qPrintable(undo));
            QString caption;
            if (captionKey != TextKey::None) {
                // The caption loses its accelerators and surrounding space. If it then ends with
                // ':', that colon and any space before it are also removed before it is put into
                // the txtUndoChange text.
                caption = StripAccelerators(mqtest::LangText(language, captionKey)).trimmed();
                if (caption.endsWith(':')) caption = caption.chopped(1).trimmed();
            }
            // The panels' colours are named by their captions too, whatever they are.
            QVERIFY2(undo != prefix + mqtest::LangText(language, "txtUndoSetting"), qPrintable(undo));
            if (!caption.isEmpty()) QCOMPARE(undo, prefix + mqtest::LangText(language, "txtUndoChange").arg(caption));
        }
    }

    // The toolbar's Undo and Redo keep their short caption and their width whatever the
    // step is called, so nothing beside them moves or leaves the toolbar; the step's name
    // is in their tool tips and in the menu.
    void theUndoButtonKeepsItsWidthAndNamesTheStepInItsTip() {
        DesignerSandbox box;
        auto window = NewWindow();
        ShowWithoutStartupDocument(*window);
        auto* bar = window->findChild<QToolBar*>("ToolBar");
        auto* undo = window->findChild<QAction*>("actUndo");
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(undo));
        QVERIFY(button);
        const int width = button->sizeHint().width();
        const auto onBar = [&](const char* action) {
            QWidget* w = bar->widgetForAction(window->findChild<QAction*>(action));
            return w && w->isVisible();
        };
        QVERIFY(onBar("actHelp") && onBar("actExit"));

        window->findChild<QLineEdit*>("edtEMail2")->setText("ein.sehr.langer.empfaenger@beispiel-firma.de");
        // processEvents lets the toolbar lay out again before the width and visibility are
        // compared.
        QApplication::processEvents();

        // edtEMail2 is the third recipient field, so its step is named after the Recipient3
        // caption, passed through CaptionAsName.
        const QString step = German("txtUndo") + ": " + German("txtUndoChange").arg(CaptionAsName(German(TextKey::Recipient3)));
        QCOMPARE(undo->text(), step);
        QCOMPARE(undo->toolTip(), step);
        QCOMPARE(button->text(), German("txtUndo"));
        QCOMPARE(button->sizeHint().width(), width);
        QVERIFY(onBar("actHelp") && onBar("actExit"));
        auto* redo = window->findChild<QAction*>("actRedo");
        // After the undo, the same step becomes the redo step, and its name moves to the redo tool
        // tip while that button keeps its short caption.
        undo->trigger();
        QCOMPARE(redo->toolTip(), German("txtRedo") + ": " + German("txtUndoChange").arg(CaptionAsName(German(TextKey::Recipient3))));
        QCOMPARE(qobject_cast<QToolButton*>(bar->widgetForAction(redo))->text(), German("txtRedo"));
    }

    // An unnamed document's Save asks for a name and then counts as named. Save As always asks,
    // and writes the same content under the new name. A cancelled Save As keeps the old name.
    void saveAndSaveAs() {
        DesignerSandbox box;
        auto window = NewWindow();
        const QString first = box.WorkFile("first.qvf");
        const QString second = box.WorkFile("second.qvf");

        // Unnamed: "Speichern" asks for a name.
        box.fake->saveFileNames.push_back(first);
        window->CommandSave();
        QCOMPARE(box.fake->dialogTitles, std::vector<QString>{"Datei speichern / Save File"});
        QVERIFY(window->HasFileName);
        QCOMPARE(window->CurrentFileName, first);
        QCOMPARE(window->StatusText(), first);
        QVERIFY(DesignerSandbox::ReadFile(first).contains("<Prog>Mailquill</Prog>"));

        // Named: "Speichern" writes without a dialog.
        window->findChild<QLineEdit*>("edtTitel")->setText("Zweiter Stand");
        window->CommandSave();
        QCOMPARE(box.fake->dialogTitles.size(), size_t(1));
        QVERIFY(DesignerSandbox::ReadFile(first).contains("<edtTitel>Zweiter Stand</edtTitel>"));

        // "Speichern unter" always asks; cancelled, nothing changes.
        box.fake->saveFileNames.push_back(QString());
        window->CommandSaveAs();
        QCOMPARE(window->CurrentFileName, first);
        box.fake->saveFileNames.push_back(second);
        window->CommandSaveAs();
        QCOMPARE(window->CurrentFileName, second);
        QCOMPARE(window->StatusText(), second);
        QCOMPARE(DesignerSandbox::ReadFile(second), DesignerSandbox::ReadFile(first));
        QVERIFY(box.fake->shown.empty());
        QCOMPARE(box.fake->unexpected, 0);
    }

    void aFailedSaveAsKeepsTheOldName() {
        DesignerSandbox box;
        auto window = NewWindow();
        // Root writes through read-only folders; a "folder" that is a regular file stops everyone.
        const QString notAFolder = box.WorkFile("plain-file");
        DesignerSandbox::WriteFile(notAFolder, "x");
        const QString blocked = notAFolder + "/form.qvf";

        // Unnamed: the document stays unnamed, and the next "Speichern" asks again.
        box.fake->saveFileNames.push_back(blocked);
        window->CommandSaveAs();
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        // Said in the interface language.
        QCOMPARE(box.fake->Of("message")[0].text,
                 German("txtFileErrCreate").arg(blocked, German("txtFileErrNotFolder")));
        QVERIFY(box.fake->Of("message")[0].text.startsWith(QString::fromUtf8("Die Datei \xE2\x80\x9E")));
        QVERIFY(!window->HasFileName);
        QVERIFY(window->CurrentFileName.isEmpty());
        // The status line never shows the path that failed.
        QVERIFY(window->StatusText() != blocked);

        // Named: a failed "Speichern unter" keeps the old name, and "Speichern" still writes there.
        const QString first = box.WorkFile("first.qvf");
        box.fake->saveFileNames.push_back(first);
        window->CommandSave();
        // The document was unnamed again after the failure, so this Save asked for a name: two
        // dialogs in all.
        QCOMPARE(box.fake->dialogTitles.size(), size_t(2));
        box.fake->saveFileNames.push_back(blocked);
        window->CommandSaveAs();
        QCOMPARE(box.fake->Of("message").size(), size_t(2));
        QCOMPARE(window->CurrentFileName, first);
        QCOMPARE(window->StatusText(), first);
        window->findChild<QLineEdit*>("edtTitel")->setText("Nach dem Fehler");
        window->CommandSave();
        QCOMPARE(box.fake->Of("message").size(), size_t(2));
        QVERIFY(DesignerSandbox::ReadFile(first).contains("<edtTitel>Nach dem Fehler</edtTitel>"));
    }

    // Recent entries read "&N", two spaces and the path, newest first. An '&' in a path is doubled
    // so it is not taken as an accelerator. The list is kept in the program settings, so a second
    // window shows the same entries.
    void theRecentProjectsAreListedNumberedAndAMissingOneIsRemoved() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto recent = [&window] {
            QStringList entries;
            for (QAction* a : window->findChild<QMenu*>("mnuFile")->actions())
                if (a->objectName().startsWith("actRecentFile")) entries << a->text();
            return entries;
        };
        QVERIFY(recent().isEmpty());
        const QString first = box.WorkFile("erstes.qvf"), second = box.WorkFile("zweites & mehr.qvf");
        box.fake->saveFileNames.push_back(first);
        window->CommandSaveAs();
        box.fake->saveFileNames.push_back(second);
        window->CommandSaveAs();
        QCOMPARE(recent(), (QStringList{"&1  " + QString(second).replace("&", "&&"), "&2  " + first}));

        // Opening one through the menu puts it on top.
        box.fake->answers.push_back(Answer::No);  // the save question
        window->findChild<QAction*>("actRecentFile2")->trigger();
        QCOMPARE(window->CurrentFileName, first);
        QCOMPARE(recent(), (QStringList{"&1  " + first, "&2  " + QString(second).replace("&", "&&")}));

        // A file that went away is removed with a message, and nothing else happens.
        QFile::remove(second);
        // The second entry now names a deleted file. Triggering it removes the entry and shows one
        // message naming the path, while the open document stays.
        window->findChild<QAction*>("actRecentFile2")->trigger();
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QVERIFY(box.fake->Of("message")[0].text.contains(second));
        QCOMPARE(recent(), (QStringList{"&1  " + first}));
        QCOMPARE(window->CurrentFileName, first);

        // A new window lists what the last one left.
        auto again = NewWindow();
        // The tool tip holds the full path without the numbering.
        QCOMPARE(again->findChild<QAction*>("actRecentFile1")->toolTip(), first);
    }

    // The document's name is moved under a folder that does not exist, so answering Yes to "Neu"
    // tries a save that fails. The failure shows one message naming the folder and stops the
    // command before the chooser. The old file and the edit both stay, and no file is created at
    // the new path.
    void aFailedSaveShowsItsMessageKeepsTheOldFileAndStopsTheCommand() {
        DesignerSandbox box;
        auto window = NewWindow();
        MakeNamed(*window, box);
        const QString path = window->CurrentFileName;
        const QByteArray before = DesignerSandbox::ReadFile(path);
        // A folder in place of the temporary file's folder: the write cannot happen.
        const QString blocked = box.WorkFile("no-such-folder/form.qvf");
        window->CurrentFileName = blocked;
        window->findChild<QLineEdit*>("edtBetreff")->setText("nicht gespeichert");

        box.fake->answers.push_back(Answer::Yes);
        window->CommandNew();

        const auto messages = box.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY2(messages[0].text.contains("no-such-folder"), qPrintable(messages[0].text));
        QVERIFY(box.fake->executedDialogs.empty());  // no new document after a failed save
        QCOMPARE(window->Doc().subject, std::string("nicht gespeichert"));
        QCOMPARE(DesignerSandbox::ReadFile(path), before);
        QVERIFY(!QFile::exists(blocked));

        // Closing: a failed save keeps the window open.
        box.fake->answers.push_back(Answer::Yes);
        // On closing, Yes followed by a failed save returns false, so the window stays open, and
        // the failure adds one more message.
        QVERIFY(!window->close());
        QCOMPARE(box.fake->Of("message").size(), size_t(2));
    }

    // The columns are name, caption with HTML tags removed, kind, "X" for a required field, and
    // the error message for required fields only. Optional fields and a required field with an
    // empty message leave the fifth cell unset. An item inside a check box list gets no row of its
    // own.
    void updateUIListsEveryFieldAndThePlaceholders() {
        DesignerSandbox box;
        auto window = NewWindow();
        Arrange(*window, [](Document& doc) {
            AddField<SingleLineField>(doc, "vorname", "<b>Name</b>", true, "Bitte Namen angeben");
            AddField<PasswordField>(doc, "pw", "Pass<br/>wort", true, "");
            AddField<MultiLineField>(doc, "text", "Nachricht", false, "nur mit Pflicht");
            AddField<DropDownField>(doc, "auswahl", "Auswahl");
            AddField<CheckBoxField>(doc, "ok", "Einverstanden");
            AddField<TextBlockField>(doc, "zw", "<h3>Abschnitt</h3>");
            AddField<RadioField>(doc, "anrede", "Anrede");
            AddField<FileUploadField>(doc, "anhang", "Anhang", true, "Datei fehlt");
            // The list's inner item is added only to its ItemList, so it must not appear among the
            // rows or the placeholders.
            auto& list = AddField<CheckBoxListField>(doc, "themen", "Themen");
            auto box1 = std::make_unique<CheckBoxListItem>();
            box1->name = "box_in_list";
            list.ItemList.push_back(std::move(box1));
            AddField<CalendarField>(doc, "termin", "Termin");
            AddField<CheckBoxListItem>(doc, "simple", "Einfach");
        });

        window->UpdateUI();

        const QList<QStringList> expected = {
            {"vorname", "Name", German(TextKey::KindSingleLine), "X", "Bitte Namen angeben"},
            {"pw", "Passwort", German(TextKey::KindPassword), "X"},
            {"text", "Nachricht", German(TextKey::KindMultiLine), ""},
            {"auswahl", "Auswahl", German(TextKey::KindDropDown), ""},
            {"ok", "Einverstanden", German(TextKey::KindCheckBox), ""},
            {"zw", "Abschnitt", German(TextKey::KindTextBlock), ""},
            {"anrede", "Anrede", German(TextKey::KindRadio), ""},
            {"anhang", "Anhang", German(TextKey::KindFileUpload), "X", "Datei fehlt"},
            {"themen", "Themen", German(TextKey::KindCheckBoxList), ""},
            {"termin", "Termin", German(TextKey::KindCalendar), ""},
            {"simple", "Einfach", German(TextKey::KindCheckBox), ""},
        };
        auto* view = window->findChild<QTreeWidget*>("itemList");
        QCOMPARE(view->topLevelItemCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(RowTexts(view->topLevelItem(i)), expected[i]);
        // Password, text block, upload and check box list fields are left out of the placeholders,
        // while the top-level check box item is listed.
        QCOMPARE(Items(window->findChild<QComboBox*>("cboPlatzhalter")),
                 (QStringList{"vorname", "pw", "text", "auswahl", "ok", "anrede", "termin", "simple"}));

        // The kind names follow the language at the next refresh; the rows are rebuilt, not added.
        ProgramSetting().SetLanguage("English");
        // After a language switch, a refresh gives the same row count, so the rows were rebuilt
        // and not appended. Row 9 is the calendar field.
        window->UpdateUI();
        QCOMPARE(view->topLevelItemCount(), expected.size());
        QCOMPARE(view->topLevelItem(9)->text(2), English(TextKey::KindCalendar));

        // After the fields are cleared, both the view and the placeholder list are empty.
        Arrange(*window, [](Document& d) { d.fields.Clear(); });
        window->UpdateUI();
        QCOMPARE(view->topLevelItemCount(), 0);
        QCOMPARE(window->findChild<QComboBox*>("cboPlatzhalter")->count(), 0);
    }

    void theListViewIsARowSelectingReadOnlyTable() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto* view = window->findChild<QTreeWidget*>("itemList");
        QCOMPARE(view->columnCount(), 5);
        QCOMPARE(view->headerItem()->text(4), QString("Fehlermeldung"));
        QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Only index 0 and 1 are handled. Any other index leaves the panels as the first call with 1
    // set them (type 0 panel hidden) and keeps the width 33em typed after that call.
    void handleComboFormTypeSelection_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("standardShown");
        QTest::addColumn<QString>("width");
        QTest::newRow("Standard") << 0 << true << "500px";
        QTest::newRow("Bootstrap") << 1 << false << "80%";
        QTest::newRow("negative: nothing") << -1 << false << "33em";
        QTest::newRow("2: nothing") << 2 << false << "33em";
    }
    void handleComboFormTypeSelection() {
        QFETCH(int, index);
        QFETCH(bool, standardShown);
        QFETCH(QString, width);
        DesignerSandbox box;
        auto window = NewWindow();
        // The first call gives a known panel state. The width is typed after it, so a change to
        // the width can come only from the second call.
        window->HandleComboFormTypeSelection(1);
        window->findChild<QLineEdit*>("edtTabWidth")->setText("33em");
        window->HandleComboFormTypeSelection(index);
        QCOMPARE(!window->findChild<QWidget*>("StandardDesignPanel")->isHidden(), standardShown);
        QCOMPARE(!window->findChild<QWidget*>("BootstrapDesignPanel")->isHidden(), !standardShown);
        QCOMPARE(QString::fromStdString(window->Doc().tableWidth), width);
    }

    // The type and the width that comes with it are one step: one undo restores both.
    void aFormTypeChoiceIsOneStepWithItsWidth() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto* type = window->findChild<QComboBox*>("ComboFormType");
        auto* width = window->findChild<QLineEdit*>("edtTabWidth");
        auto* stack = window->findChild<QUndoStack*>();
        type->setCurrentIndex(0);
        width->setText("420px");
        stack->clear();
        type->setCurrentIndex(1);
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QString("txtUndoChange|656"));  // "Formulartyp:"
        stack->undo();
        QCOMPARE(window->Doc().formType, 0);
        QCOMPARE(window->Doc().tableWidth, std::string("420px"));
        QCOMPARE(type->currentIndex(), 0);
        QCOMPARE(width->text(), QString("420px"));
        QVERIFY(!window->findChild<QWidget*>("StandardDesignPanel")->isHidden());
        stack->redo();
        QCOMPARE(window->Doc().formType, 1);
        QCOMPARE(window->Doc().tableWidth, std::string("80%"));
        QCOMPARE(type->currentIndex(), 1);
        QCOMPARE(width->text(), QString("80%"));
        QVERIFY(window->findChild<QWidget*>("StandardDesignPanel")->isHidden());
        QCOMPARE(stack->count(), 1);
    }

    // A type chosen by the user sets that type's width, while a load keeps the width stored in the
    // file. The file holds type 1 with 650px, not type 1's 80%.
    void theUsersFormTypeChoiceSetsTheWidthALoadKeepsTheStoredOne() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto* type = window->findChild<QComboBox*>("ComboFormType");
        type->setCurrentIndex(1);
        QCOMPARE(window->Doc().tableWidth, std::string("80%"));
        QVERIFY(window->findChild<QWidget*>("StandardDesignPanel")->isHidden());

        window->LoadFile(DesignerSandbox::Fixture("default_de.qvf"), false);  // Bootstrap, 650px
        // After the load, a user choice of type 0 still applies its own width of 500px.
        type->setCurrentIndex(0);
        QCOMPARE(window->Doc().tableWidth, std::string("500px"));
        window->LoadFile(DesignerSandbox::Fixture("default_de.qvf"), false);
        QCOMPARE(type->currentIndex(), 1);
        QCOMPARE(window->Doc().tableWidth, std::string("650px"));
        QCOMPARE(window->findChild<QLineEdit*>("edtTabWidth")->text(), QString("650px"));
        QVERIFY(window->findChild<QWidget*>("StandardDesignPanel")->isHidden());
        QVERIFY(!window->findChild<QWidget*>("BootstrapDesignPanel")->isHidden());
    }

    void everyControlWritesThroughAndEveryLoadRefreshesIt() {
        DesignerSandbox box;
        auto window = NewWindow();
        // A reference to the live document, so each check reads the value the control has just
        // written.
        const Document& doc = window->Doc();

        // Edits reach the document at once.
        for (const Binding& b : kBindings) {
            QWidget* control = window->findChild<QWidget*>(b.control);
            QVERIFY2(control, b.control);
            if (auto* text = std::get_if<std::string Document::*>(&b.member)) {
                const QString value = NewText(b.control, "edit");
                if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                    edit->setText(value);
                    QCOMPARE(QString::fromStdString(doc.*(*text)), value);
                } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                    memo->setPlainText(value + "\nzweite Zeile");
                    // The document stores line breaks as CRLF, so the newline typed into the memo
                    // comes back as "\r\n".
                    QCOMPARE(QString::fromStdString(doc.*(*text)), value + "\r\nzweite Zeile");
                } else {
                    auto* list = qobject_cast<QComboBox*>(control);
                    QVERIFY2(list && list->isEditable() && b.editableList, b.control);
                    list->lineEdit()->setText(value);  // typed, not chosen from the list
                    QCOMPARE(QString::fromStdString(doc.*(*text)), value);
                }
            } else if (auto* index = std::get_if<int Document::*>(&b.member)) {
                auto* list = qobject_cast<QComboBox*>(control);
                QVERIFY2(list && !list->isEditable(), b.control);
                // The last index differs from the current one for these lists, so the write is
                // visible.
                list->setCurrentIndex(list->count() - 1);
                QCOMPARE(doc.*(*index), list->count() - 1);
            } else {
                auto* check = qobject_cast<QCheckBox*>(control);
                const bool member = doc.*std::get<bool Document::*>(b.member);
                check->setChecked(!check->isChecked());
                QCOMPARE(doc.*std::get<bool Document::*>(b.member), !member);
            }
        }

        // A load shows every stored value.
        Document stored;
        for (const Binding& b : kBindings) {
            if (auto* text = std::get_if<std::string Document::*>(&b.member))
                stored.*(*text) = NewText(b.control, "geladen").toStdString();
            else if (auto* index = std::get_if<int Document::*>(&b.member))
                stored.*(*index) = 1;
            else
                stored.*std::get<bool Document::*>(b.member) = !(doc.*std::get<bool Document::*>(b.member));
        }
        // CRLF in the stored text checks the other direction: the memo must show plain "\n".
        stored.introduction = "Zeile 1\r\nZeile 2";
        const QString path = box.WorkFile("stored.qvf");
        ProjectFile::Write(stored, path.toStdString());
        window->LoadFile(path, false);
        // A load that succeeds shows no message at all.
        QVERIFY(box.fake->shown.empty());
        for (const Binding& b : kBindings) {
            QWidget* control = window->findChild<QWidget*>(b.control);
            if (auto* text = std::get_if<std::string Document::*>(&b.member)) {
                const QString value = QString::fromStdString(stored.*(*text)).replace("\r\n", "\n");
                if (auto* edit = qobject_cast<QLineEdit*>(control))
                    QCOMPARE(edit->text(), value);
                else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                    QCOMPARE(memo->toPlainText(), value);
                else
                    QCOMPARE(qobject_cast<QComboBox*>(control)->currentText(), value);
            } else if (std::holds_alternative<int Document::*>(b.member)) {
                QCOMPARE(qobject_cast<QComboBox*>(control)->currentIndex(), 1);
            } else {
                QCOMPARE(qobject_cast<QCheckBox*>(control)->isChecked(), stored.*std::get<bool Document::*>(b.member));
            }
        }
    }

    // The reset and print caption edits are shown only while their check boxes are ticked. Loading
    // a project applies the same rule, so the stored flags decide which edits are visible.
    void theButtonCaptionEditsFollowTheirCheckBoxes() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto* reset = window->findChild<QCheckBox*>("chkResetButton");
        auto* print = window->findChild<QCheckBox*>("chkPrintButton");
        auto* cancelEdit = window->findChild<QLineEdit*>("edtCancelButton");
        auto* printEdit = window->findChild<QLineEdit*>("edtPrint");
        // The built-in document: reset button on, print button off.
        QVERIFY(reset->isChecked() && !cancelEdit->isHidden());
        QVERIFY(!print->isChecked() && printEdit->isHidden());
        print->setChecked(true);
        QVERIFY(!printEdit->isHidden());
        reset->setChecked(false);
        QVERIFY(cancelEdit->isHidden());

        // A load sets them through the same rule.
        Document stored;
        stored.resetButton = true;
        stored.printButton = false;
        const QString path = box.WorkFile("buttons.qvf");
        ProjectFile::Write(stored, path.toStdString());
        window->LoadFile(path, false);
        QVERIFY(!cancelEdit->isHidden());
        QVERIFY(printEdit->isHidden());
    }

    // Reloading the mailer list keeps an address typed by the user, both as text and in the
    // document. A broken list file shows one message and keeps the four entries already there.
    void loadFormMailersKeepsTheAddressAndSurvivesABrokenList() {
        DesignerSandbox box;
        auto window = NewWindow();
        auto* mailers = window->findChild<QComboBox*>("cboFormMailer");
        mailers->lineEdit()->setText("https://eigene.example/fm.php");
        window->LoadFormMailers();
        QCOMPARE(mailers->count(), 4);
        QCOMPARE(mailers->currentText(), QString("https://eigene.example/fm.php"));
        QCOMPARE(window->Doc().formMailer, std::string("https://eigene.example/fm.php"));

        DesignerSandbox::CopyInto(QString(MQ_FIXTURE_DIR) + "/settings/formmailers_broken.xml",
                                  box.DataFile("formmailers.xml"));
        window->LoadFormMailers();
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QCOMPARE(mailers->count(), 4);
        QCOMPARE(mailers->currentText(), QString("https://eigene.example/fm.php"));

        // A project without an address takes the list's first entry.
        window->LoadFile(DesignerSandbox::Fixture("default_de.qvf"), true);
        QCOMPARE(window->Doc().formMailer, std::string("https://www.example.com/formmail.php"));
        QCOMPARE(mailers->currentText(), QString("https://www.example.com/formmail.php"));
    }

    // A project loaded without a captcha error message gets the text of the interface language,
    // here English.
    void aMissingCaptchaMessageTakesTheLanguageText() {
        DesignerSandbox box({"default_de.qvf"}, "English");
        auto window = NewWindow();
        window->LoadFile(DesignerSandbox::Fixture("default_de.qvf"), true);
        QCOMPARE(QString::fromStdString(window->Doc().extra.errorMessages.captchaErrorMessage),
                 English(TextKey::CaptchaMessage));
    }

    // The type, alignment and recipient are set before the switch, so the test can prove that
    // retranslating keeps the document's values and the combo indices. It replaces only the
    // visible texts.
    void aLanguageChangeRetranslatesTheWindow() {
        DesignerSandbox box;
        auto window = NewWindow();
        ShowWithoutStartupDocument(*window);
        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        auto* type = window->findChild<QComboBox*>("ComboFormType");
        auto* align = window->findChild<QComboBox*>("cboTabAusrichtung");
        type->setCurrentIndex(1);
        align->setCurrentIndex(2);
        window->findChild<QLineEdit*>("edtEMail")->setText("kunde@example.com");
        // Tab texts are shown without accelerators, so the English settings caption is compared
        // after StripAccelerators.
        QCOMPARE(tabs->tabText(1), QString("Einstellungen"));  // no accelerator on a tab
        QCOMPARE(window->findChild<QToolButton*>("sbUp")->toolTip(), QString("Nach oben"));

        ProgramSetting().SetLanguage("English");
        SetLanguage();

        QCOMPARE(window->findChild<QMenu*>("mnuFile")->title(), English(TextKey::MenuFile));
        QCOMPARE(window->findChild<QAction*>("actCopyHtml")->text(), English(TextKey::CopyHtmlSource));
        QCOMPARE(window->findChild<QAction*>("actPreview")->text(), English(TextKey::Preview));
        QCOMPARE(tabs->tabText(0), English(TextKey::PageFields));
        QCOMPARE(tabs->tabText(1), StripAccelerators(English(TextKey::Settings)));
        QCOMPARE(window->findChild<QTreeWidget*>("itemList")->headerItem()->text(2), English(TextKey::Type));
        QCOMPARE(window->findChild<QToolButton*>("sbUp")->toolTip(), English(TextKey::MoveUp));
        QCOMPARE(window->findChild<QToolButton*>("sbDown")->toolTip(), English(TextKey::MoveDown));
        QCOMPARE(window->findChild<QToolButton*>("sbTestDanke")->toolTip(), English(TextKey::TestLink));
        QCOMPARE(window->findChild<QToolButton*>("sbTestFormMailer")->toolTip(), English(TextKey::TestLink));
        QCOMPARE(window->findChild<QComboBox*>("cboMailFormat")->toolTip(), English(TextKey::MailFormatHint));
        QCOMPARE(window->findChild<QLineEdit*>("edtTabWidth")->toolTip(), English(TextKey::TableWidthHint));
        QCOMPARE(window->findChild<QCheckBox*>("chkCaptcha")->text(), English(TextKey::EnableCaptcha));
        QCOMPARE(window->findChild<QLineEdit*>("edtEMail")->text(), QString("kunde@example.com"));
        QCOMPARE(Items(type), (QStringList{English(TextKey::StandardForm), English(TextKey::BootstrapForm)}));
        QCOMPARE(type->currentIndex(), 1);
        QCOMPARE(Items(align), (QStringList{English("cboTabAusrichtung0"), English("cboTabAusrichtung1"),
                                            English("cboTabAusrichtung2")}));
        QCOMPARE(align->currentIndex(), 2);
        QCOMPARE(window->Doc().tableAlignment, 2);
        QCOMPARE(window->windowTitle(), QString::fromUtf8("unbenannt.qvf[*] \xE2\x80\x93 Mailquill"));
    }

    void theInfoCommandShowsTheAboutBox() {
        DesignerSandbox box(QStringList{}, "English");
        auto window = NewWindow();
        QString title, version;
        // The queued answer reads the dialog's title and version label before accepting, because
        // the about box exists only while it runs.
        box.fake->dialogs.push_back([&](QDialog& d) {
            title = d.windowTitle();
            version = d.findChild<QLabel*>("lblVersion")->text();
            return int(QDialog::Accepted);
        });
        window->findChild<QAction*>("actInfo")->trigger();
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{"TfrmAbout"});
        QCOMPARE(title, StripAccelerators(English(TextKey::About)));
        QCOMPARE(version, QString("3.2.6"));
    }

    // Checks the key shortcuts, the menu bar order, and the order of the File, Edit and Export
    // menus and of the toolbar. Separators appear as "-", and the two adjacent separators in the
    // File menu enclose the place where recent projects are inserted.
    void menusToolbarAndShortcuts() {
        DesignerSandbox box;
        auto window = NewWindow();
        const std::pair<const char*, QKeySequence> shortcuts[] = {
            {"actNew", QKeySequence("Ctrl+N")}, {"actOpen", QKeySequence("Ctrl+O")},
            {"actSave", QKeySequence("Ctrl+S")}, {"actProperties", QKeySequence("Ctrl+I")},
            {"actUndo", QKeySequence(QKeySequence::Undo)}, {"actRedo", QKeySequence(QKeySequence::Redo)},
            {"actHelp", QKeySequence(QKeySequence::HelpContents)}};
        for (const auto& [name, keys] : shortcuts) QCOMPARE(window->findChild<QAction*>(name)->shortcut(), keys);
        // Ctrl+Q quits on every platform, besides the platform's own quit key.
        const QList<QKeySequence> quit = window->findChild<QAction*>("actExit")->shortcuts();
        QVERIFY(quit.contains(QKeySequence("Ctrl+Q")));
        // Every key the platform binds to Quit must also be on the exit action, besides Ctrl+Q.
        for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit)) QVERIFY(quit.contains(key));
        QStringList menus;
        for (QAction* a : window->menuBar()->actions()) menus << a->text();
        QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "E&xport", "&Einstellungen", "&Hilfe"}));
        QStringList file;
        for (QAction* a : window->findChild<QMenu*>("mnuFile")->actions())
            file << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(file, (QStringList{"actNew", "actOpen", "-", "actSave", "actSaveAs", "-", "actProperties", "-",
                                    "actExtSettings", "-", "-", "actExit"}));  // the recent projects go between
        QStringList edit;
        for (QAction* a : window->findChild<QMenu*>("mnuEdit")->actions())
            edit << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(edit, (QStringList{"actUndo", "actRedo", "-", "actCopyHtml"}));
        QStringList exports;
        for (QAction* a : window->findChild<QMenu*>("mnuExport")->actions())
            exports << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(exports, (QStringList{"actExport", "actExportReceiver", "-", "actPublish", "actPublishTarget"}));
        QStringList toolbar;
        for (QAction* a : window->findChild<QToolBar*>("ToolBar")->actions()) toolbar << a->objectName();
        QCOMPARE(toolbar, (QStringList{"actNew", "actOpen", "actSave", "actUndo", "actRedo", "actExport", "actPreview",
                                       "actPublish", "actHelp", "actExit"}));
    }
};

MQ_UI_TEST(MainWindowTest)
}  // namespace main_window_test
#include "main_window_test.moc"
