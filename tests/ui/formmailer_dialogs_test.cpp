// SPDX-License-Identifier: GPL-3.0-or-later
// The form-mailer link list and its editor, driven through the main window's
// command "Formmailer-Links verwalten".
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <string>
#include <vector>

#include "ui_test_main.h"
#include "settings/form_mailers.h"
#include "settings/language.h"
#include "ui/formmailer_dialogs.h"
#include "ui/main_window.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace formmailer_dialogs_test {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;
using mqtest::DesignerSandbox;
using mqtest::Items;
using mqtest::LangText;

namespace {

using Links = std::vector<std::string>;

// Reads the link list that FormMailerLinkStore keeps for the platform of ProgramSetting; Store
// below writes one, so a test can set the file before the window loads it and check it after the
// dialog closes.
Links Stored() { return FormMailerLinkStore::LoadFormMailers(ProgramSetting().Platform()); }
void Store(const Links& links) { FormMailerLinkStore::SaveFormMailers(ProgramSetting().Platform(), links); }

// Valid only for the list dialog handed to a fake handler, never for the link editor, because the
// QDialog is cast down to FormMailerLinksDialog.
QStringList Rows(QDialog& d) { return static_cast<FormMailerLinksDialog&>(d).Links(); }

QTreeWidget* List(QDialog& d) { return d.findChild<QTreeWidget*>("lstLinks"); }

// Makes the row with that index the current item of lstLinks.
void Select(QDialog& d, int row) { List(d)->setCurrentItem(List(d)->topLevelItem(row)); }

// Fires the dialog's action with that object name; the action must exist in the dialog.
void Trigger(QDialog& d, const char* action) { d.findChild<QAction*>(action)->trigger(); }

// The main window with a known list, its items loaded and a document address that is not among them.
struct Window {
    // The links are stored before LoadFormMailers runs so the combo box is filled from them, and
    // the document's address is one that is not in the list, so tests can see that it survives
    // every change of the list.
    explicit Window(const Links& links) {
        Store(links);
        Arrange(window, [&](Document& d) { d.formMailer = "http://doc.example/own.php"; });
        window.LoadFormMailers();
        mailers = window.findChild<QComboBox*>("cboFormMailer");
    }
    MainWindow window;
    QComboBox* mailers = nullptr;
};

}  // namespace

class FormMailerDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The fake runs the queued handlers in the order the code opens dialogs: the first answers the
    // list dialog, the next three answer the editors that "Neu", "Bearbeiten" and the double click
    // open.
    void newEditAndDeleteWorkOnTheRowsAndYesWritesThem() {
        DesignerSandbox sandbox;
        Window w({"http://a.example/fm.php", "http://b.example/fm.php"});
        QStringList opened, afterNew, afterCancelledEdit, afterDelete, afterDoubleClick;
        QString editorStart, newEditorStart;
        // Both start at values the handler can never produce, so a check fails if the handler
        // stopped before the step that sets them.
        size_t questionsBeforeExit = 99;
        int editorsWithoutSelection = -1;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            // QVERIFY returns from the function it sits in, and the handler must return an int, so
            // the check is wrapped in a lambda that returns nothing.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&d)); }();
            opened = Rows(d);
            Trigger(d, "actNew");
            afterNew = Rows(d);
            Select(d, 0);
            // The third queued editor changes the text but rejects, so the rows stay as they were
            // after "Neu".
            Trigger(d, "actEdit");
            afterCancelledEdit = Rows(d);
            Select(d, 1);
            Trigger(d, "actDelete");
            afterDelete = Rows(d);
            // Without a selection "Bearbeiten" and "Löschen" do nothing.
            List(d)->clearSelection();
            // Comparing the number of executed dialogs before and after shows that neither action
            // opened an editor while nothing was selected.
            const size_t before = sandbox.fake->executedDialogs.size();
            Trigger(d, "actEdit");
            Trigger(d, "actDelete");
            editorsWithoutSelection = int(sandbox.fake->executedDialogs.size() - before);
            // A double click edits the row under the mouse.
            QTreeWidget* list = List(d);
            const QPoint second = list->visualItemRect(list->topLevelItem(1)).center();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
            afterDoubleClick = Rows(d);
            questionsBeforeExit = sandbox.fake->shown.size();
            // The Yes is queued just before leaving so that it answers the save question asked on
            // exit; the dialog's result becomes the handler's result.
            sandbox.fake->answers.push_back(Answer::Yes);
            Trigger(d, "actExit");
            return d.result();
        });
        sandbox.fake->dialogs.push_back([&](QDialog& editor) {  // "Neu", confirmed as it is
            newEditorStart = editor.findChild<QLineEdit*>("edtFormmailLink")->text();
            return int(QDialog::Accepted);
        });
        sandbox.fake->dialogs.push_back([&](QDialog& editor) {  // "Bearbeiten", cancelled
            editorStart = editor.findChild<QLineEdit*>("edtFormmailLink")->text();
            editor.findChild<QLineEdit*>("edtFormmailLink")->setText("changed");
            return int(QDialog::Rejected);
        });
        sandbox.fake->dialogs.push_back([&](QDialog& editor) {  // the double click, confirmed
            editor.findChild<QLineEdit*>("edtFormmailLink")->setText("http://c.example/fm.php?x=1&y=2");
            return int(QDialog::Accepted);
        });
        w.window.findChild<QAction*>("actFormMailers")->trigger();

        QCOMPARE(opened, (QStringList{"http://a.example/fm.php", "http://b.example/fm.php"}));
        QCOMPARE(newEditorStart, QString("http://"));
        QCOMPARE(afterNew, (QStringList{"http://a.example/fm.php", "http://b.example/fm.php", "http://"}));
        QCOMPARE(editorStart, QString("http://a.example/fm.php"));
        QCOMPARE(afterCancelledEdit, afterNew);
        QCOMPARE(afterDelete, (QStringList{"http://a.example/fm.php", "http://"}));
        QCOMPARE(editorsWithoutSelection, 0);
        QCOMPARE(afterDoubleClick, (QStringList{"http://a.example/fm.php", "http://c.example/fm.php?x=1&y=2"}));
        QCOMPARE(questionsBeforeExit, size_t(0));  // deleting asked nothing

        // Exactly one question was shown in the whole run, the txtSaveChanges question on leaving.
        const auto questions = sandbox.fake->Of("question-confirmation");
        QCOMPARE(questions.size(), size_t(1));
        QCOMPARE(questions[0].text, LangText("Deutsch", "txtSaveChanges"));
        // Yes wrote the edited list, including the link with & in its query.
        QCOMPARE(Stored(), (Links{"http://a.example/fm.php", "http://c.example/fm.php?x=1&y=2"}));
        // The main window shows the new list and keeps the document's address.
        QCOMPARE(Items(w.mailers), (QStringList{"http://a.example/fm.php", "http://c.example/fm.php?x=1&y=2"}));
        QCOMPARE(w.mailers->currentText(), QString("http://doc.example/own.php"));
        QCOMPARE(w.window.Doc().formMailer, std::string("http://doc.example/own.php"));
        // Four dialogs ran: the list and three editors, which confirms that the edit and delete
        // without a selection opened none.
        QCOMPARE(sandbox.fake->executedDialogs,
                 (std::vector<QString>{"TfrmFormMailerTemplates", "TfrmFormMailLinkEdit", "TfrmFormMailLinkEdit",
                                       "TfrmFormMailLinkEdit"}));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    // Duplicate links, an empty one, surrounding spaces and the characters &, < and > must come
    // back unchanged: in the dialog's rows, from the store and in the main window's combo box.
    void equalLinksAndMarkupCharactersSurviveTheRoundTrip() {
        DesignerSandbox sandbox;
        const Links links{"http://x.example/a.php?a=1&b=<2>", "same", "same", "", " spaced "};
        Window w(links);
        QStringList opened;
        // The handler leaves at once with Yes, so the list is saved back without changes.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            opened = Rows(d);
            sandbox.fake->answers.push_back(Answer::Yes);
            Trigger(d, "actExit");
            return int(QDialog::Rejected);
        });
        w.window.ShowFormMailerLinks();
        QStringList expected;
        for (const std::string& link : links) expected << QString::fromStdString(link);
        QCOMPARE(opened, expected);
        QCOMPARE(Stored(), links);
        // The list is stored as XML, so the raw bytes have to contain the escaped form of the
        // query.
        const QByteArray raw = DesignerSandbox::ReadFile(sandbox.DataFile("formmailers.xml"));
        QVERIFY2(raw.contains("a=1&amp;b=&lt;2"), raw.constData());
        QCOMPARE(Items(w.mailers), expected);
    }

    void theCloseQuestionDecides_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closeBox");  // the window's close box instead of "Verlassen"
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<bool>("written");
        // Each row gives the answer to the save question, whether the close box or "Verlassen"
        // asks it, and whether the dialog should stay open and the file be written.
        QTest::newRow("Yes writes the emptied list") << int(Answer::Yes) << false << false << true;
        QTest::newRow("No leaves the file") << int(Answer::No) << false << false << false;
        QTest::newRow("Cancel stays open") << int(Answer::Cancel) << false << true << false;
        QTest::newRow("close box, Yes") << int(Answer::Yes) << true << false << true;
        QTest::newRow("close box, Cancel") << int(Answer::Cancel) << true << true << false;
    }

    void theCloseQuestionDecides() {
        QFETCH(int, answer);
        QFETCH(bool, closeBox);
        QFETCH(bool, staysOpen);
        QFETCH(bool, written);
        DesignerSandbox sandbox;
        const Links links{"http://a.example/fm.php", "http://b.example/fm.php"};
        Window w(links);
        // The file is read before any change, so the rows that must not write can compare it byte
        // for byte.
        const QByteArray before = DesignerSandbox::ReadFile(sandbox.DataFile("formmailers.xml"));
        bool openAfterAnswer = false;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            // Delete every row, then close.
            while (List(d)->topLevelItemCount() > 0) {
                Select(d, 0);
                Trigger(d, "actDelete");
            }
            sandbox.fake->answers.push_back(static_cast<Answer>(answer));
            if (closeBox)
                d.close();
            else
                Trigger(d, "actExit");
            // Visibility right after the answer tells whether Cancel kept the dialog open.
            openAfterAnswer = d.isVisible();
            if (openAfterAnswer) {
                // A dialog that stayed open is left again with No, so the handler ends without
                // writing.
                sandbox.fake->answers.push_back(Answer::No);
                Trigger(d, "actExit");
            }
            return d.result();
        });
        w.window.ShowFormMailerLinks();
        QCOMPARE(openAfterAnswer, staysOpen);
        if (written) {
            QCOMPARE(Stored(), Links{});
            // An emptied list still writes a file that contains a formmailers element, and the
            // window's combo box is emptied as well.
            QVERIFY(DesignerSandbox::ReadFile(sandbox.DataFile("formmailers.xml")).contains("formmailers"));
            QCOMPARE(w.mailers->count(), 0);
        } else {
            QCOMPARE(DesignerSandbox::ReadFile(sandbox.DataFile("formmailers.xml")), before);
            QCOMPARE(Items(w.mailers), (QStringList{"http://a.example/fm.php", "http://b.example/fm.php"}));
        }
        // In every row the combo box keeps showing the document's own address, and the document
        // keeps it.
        QCOMPARE(w.mailers->currentText(), QString("http://doc.example/own.php"));
        QCOMPARE(w.window.Doc().formMailer, std::string("http://doc.example/own.php"));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void aBrokenListFileOpensTheDialogEmptyAndKeepsTheWindowsItems() {
        DesignerSandbox sandbox;
        Window w({"http://a.example/fm.php"});
        // The file is truncated after the window has loaded it, so the window already holds one
        // item when the dialog opens.
        DesignerSandbox::WriteFile(sandbox.DataFile("formmailers.xml"), "<?xml version=\"1.0\"?><xml><formmailers>");
        int rows = -1;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            rows = List(d)->topLevelItemCount();
            sandbox.fake->answers.push_back(Answer::No);
            Trigger(d, "actExit");
            return d.result();
        });
        w.window.ShowFormMailerLinks();
        // The dialog opens with no rows, and at least one message names the file it could not
        // read.
        QCOMPARE(rows, 0);
        const auto messages = sandbox.fake->Of("message");
        QVERIFY(!messages.empty());
        QVERIFY2(messages[0].text.contains("formmailers.xml"), qPrintable(messages[0].text));
        QCOMPARE(Items(w.mailers), QStringList{"http://a.example/fm.php"});
        QCOMPARE(w.mailers->currentText(), QString("http://doc.example/own.php"));
        // Leaving with No leaves the broken file exactly as it was.
        QCOMPARE(DesignerSandbox::ReadFile(sandbox.DataFile("formmailers.xml")),
                 QByteArray("<?xml version=\"1.0\"?><xml><formmailers>"));
    }

    void aFailedWriteIsShownAndTheDialogStaysOpen() {
        DesignerSandbox sandbox;
        Window w({"http://a.example/fm.php"});
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QFile::remove(sandbox.DataFile("formmailers.xml")));
        QVERIFY(QDir().mkpath(sandbox.DataFile("formmailers.xml")));
        bool openAfterYes = false;
        QStringList rowsAfterYes;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            sandbox.fake->answers.push_back(Answer::Yes);
            Trigger(d, "actNew");
            Trigger(d, "actExit");
            openAfterYes = d.isVisible();
            rowsAfterYes = Rows(d);
            // The second exit is answered with No, which closes the dialog without another attempt
            // to write.
            sandbox.fake->answers.push_back(Answer::No);
            Trigger(d, "actExit");
            return d.result();
        });
        // Accepts the editor that actNew opens, keeping its starting text.
        sandbox.fake->dialogs.push_back([](QDialog&) { return int(QDialog::Accepted); });
        w.window.ShowFormMailerLinks();
        QVERIFY(openAfterYes);
        QCOMPARE(rowsAfterYes, QStringList{"http://"});
        // Opening, the failed write, and the window's own reload each said why.
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(3));
        QCOMPARE(Items(w.mailers), QStringList{"http://a.example/fm.php"});
        QVERIFY(QFileInfo(sandbox.DataFile("formmailers.xml")).isDir());
    }

    void theLinkEditorConfirmsWithEnterAndTestsTheLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        // The test URL is the typed text followed by "?action=checkurl" in every case, even when
        // the link already has a query or is empty.
        QTest::newRow("plain") << "http://x.example/fm.php" << "http://x.example/fm.php?action=checkurl";
        QTest::newRow("with a query") << "http://x.example/fm.php?a=1" << "http://x.example/fm.php?a=1?action=checkurl";
        QTest::newRow("empty") << "" << "?action=checkurl";
    }

    void theLinkEditorConfirmsWithEnterAndTestsTheLink() {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        DesignerSandbox sandbox;
        FormMailerLinkDialog editor;
        auto* edit = editor.findChild<QLineEdit*>("edtFormmailLink");
        QCOMPARE(edit->text(), QString("http://"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        edit->setText(link);
        // Testing opens the URL through the fake, recorded in openedUrls, and leaves the editor
        // open.
        editor.findChild<QToolButton*>("btCheckFormmail")->click();
        QCOMPARE(sandbox.fake->openedUrls, std::vector<QString>{opened});
        QVERIFY(editor.isVisible());
        // Return in the line edit accepts the editor, and Link returns exactly the typed text, the
        // empty one included.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.Link(), link);
    }

    void bothDialogsAreTranslated() {
        DesignerSandbox sandbox({}, "English");
        Store({"http://a.example/fm.php"});
        FormMailerLinksDialog list;
        QCOMPARE(list.windowTitle(), LangText("English", TextKey::FormMailerLinks));
        // The header of the list column is compared against the link text with accelerators
        // removed.
        QCOMPARE(List(list)->headerItem()->text(0), StripAccelerators(LangText("English", TextKey::FormMailerLink)));
        QCOMPARE(list.findChild<QAction*>("actExit")->text(), LangText("English", TextKey::Leave));
        FormMailerLinkDialog editor;
        QCOMPARE(editor.windowTitle(), LangText("English", TextKey::EditFormMailerLink));
        QCOMPARE(editor.findChild<QLineEdit*>("edtFormmailLink")->text(), QString("http://"));
        QCOMPARE(editor.findChild<QToolButton*>("btCheckFormmail")->toolTip(), LangText("English", TextKey::TestLink));
    }

    // Not a check: with MQ_SCREENSHOT_DIR set, saves both dialogs in every language.
    void screenshots() {
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        // Without the variable the slot is skipped, so ordinary runs write no files.
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        DesignerSandbox sandbox;
        Store({"https://www.example.com/cgi-bin/formmailer.php", "https://forms.example.org/mail.php",
               "http://localhost/formmailer.php"});
        for (const auto& l : mqtest::kScreenshotLanguages) {
            // The language is set before each pair of dialogs is built, and each picture's file
            // name carries the language code.
            ProgramSetting().SetLanguage(l.language);
            FormMailerLinksDialog list;
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            // Row 1 is selected so the screenshot shows a selected row.
            Select(list, 1);
            QVERIFY(list.grab().save(folder + "/formmailer_links_" + l.code + ".png"));
            FormMailerLinkDialog editor;
            editor.SetLink("https://www.example.com/cgi-bin/formmailer.php");
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QVERIFY(editor.grab().save(folder + "/formmailer_link_edit_" + l.code + ".png"));
        }
    }
};

MQ_UI_TEST(FormMailerDialogsTest)
}  // namespace formmailer_dialogs_test
#include "formmailer_dialogs_test.moc"
