// SPDX-License-Identifier: GPL-3.0-or-later
// The extended settings, project properties and program settings dialogs,
// driven through the main window's commands.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "ui_test_main.h"
#include "model/errors.h"
#include "settings/language.h"
#include "ui/error_text.h"
#include "ui/main_window.h"
#include "ui/settings_dialogs.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace settings_dialogs_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;
using mqtest::Arrange;
using mqtest::LangText;
using mqtest::German;

namespace {

// The program's template files, as the editors show them (LF line ends).
QString TemplateFile(const char* name) {
    // Reads the template from the resource folder and turns CRLF into LF, so it compares equal to
    // what an editor shows. Comparing against the document needs the reverse step, LF to CRLF.
    return QString::fromStdString(AppFolders::OpenTextFile(std::string(MQ_RESOURCE_DIR) + "/" + name))
        .replace("\r\n", "\n");
}

// A sandbox whose application folder also holds both page templates.
struct Sandbox : DesignerSandbox {
    // The dialogs read the templates from the application folder. Both are copied there, and a
    // test can delete one to provoke the missing-file message.
    Sandbox() {
        for (const char* name : {"template.htm", "template_bootstrap.htm"})
            CopyInto(QString(MQ_RESOURCE_DIR) + "/" + name, AppFile(name));
    }
};

// Warns with the object name before returning null. A misspelled name then shows up in the log
// instead of only as a crash at the caller's dereference.
template <class T>
T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    if (!child) qWarning("no child %s", name);
    return child;
}

// Fills the document's extra settings. The templates use CRLF so the editors' LF conversion can be
// checked. The file page is left empty, and the captcha page holds UTF-8 bytes that must reach the
// line edit as the same text.
void SetFilledExtSettings(Document& doc) {
    ExtraSettings& ext = doc.extra;
    ext.copyFields = true;
    ext.ipInformation = false;
    ext.hideEmptyFields = true;
    ext.errorPages.ipErrorPage = "http://example.com/ip.htm";
    // Empty on purpose: its line edit must show an empty text, and the test button for it opens
    // "".
    ext.errorPages.fileErrorPage = "";
    ext.errorPages.captchaErrorPage = "captcha \xC3\xA4.htm";
    ext.encoding = "utf-8";
    ext.standardTemplate = "<html>\r\n<!-- FORM -->\r\n</html>";
    ext.bootstrapTemplate = "<b>\r\nboot";
}

}  // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each showing of the dialog goes through the fake's handler. The final check of
    // executedDialogs counts exactly two showings: the menu action and the settings page button.
    void extendedSettingsShowTheDocumentAndOkCopiesEverythingBack() {
        Sandbox sandbox;
        MainWindow window;
        Arrange(window, SetFilledExtSettings);
        bool checked = false;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            // QCOMPARE and QVERIFY return from the enclosing function on failure. Wrapping them in
            // an immediately called void lambda lets the int-returning handler still reach its
            // edits and return.
            [&] {
                QCOMPARE(d.objectName(), QString("TfrmErwEinstellungen"));
                // The dialog opens on its first tab.
                QCOMPARE(d.findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
                QVERIFY(Child<QCheckBox>(d, "chkMailFelder")->isChecked());
                QVERIFY(!Child<QCheckBox>(d, "chkIP")->isChecked());
                QVERIFY(Child<QCheckBox>(d, "chkEmptyFields")->isChecked());
                QCOMPARE(Child<QLineEdit>(d, "edtIPSperre")->text(), QString("http://example.com/ip.htm"));
                QCOMPARE(Child<QLineEdit>(d, "edtDateiUpload")->text(), QString());
                QCOMPARE(Child<QLineEdit>(d, "edtCaptcha")->text(), QString::fromUtf8("captcha \xC3\xA4.htm"));
                QCOMPARE(Child<QComboBox>(d, "cboEncoding")->currentText(), QString("utf-8"));
                QCOMPARE(Child<QPlainTextEdit>(d, "memoStandard")->toPlainText(),
                         QString("<html>\n<!-- FORM -->\n</html>"));
                QCOMPARE(Child<QPlainTextEdit>(d, "memoBootstrap")->toPlainText(), QString("<b>\nboot"));
                // Translated captions, values untouched.
                QCOMPARE(d.windowTitle(), LangText("Deutsch", TextKey::AdvancedFormSettings));
            }();

            Child<QCheckBox>(d, "chkMailFelder")->setChecked(false);
            Child<QCheckBox>(d, "chkIP")->setChecked(true);
            Child<QCheckBox>(d, "chkEmptyFields")->setChecked(false);
            Child<QLineEdit>(d, "edtIPSperre")->setText("");
            Child<QLineEdit>(d, "edtDateiUpload")->setText("upload & more");
            Child<QLineEdit>(d, "edtCaptcha")->setText("c");
            // Index 0 is stored as iso-8859-1, as checked after OK.
            Child<QComboBox>(d, "cboEncoding")->setCurrentIndex(0);
            Child<QPlainTextEdit>(d, "memoStandard")->setPlainText("new\nstandard");
            Child<QPlainTextEdit>(d, "memoBootstrap")->setPlainText("");
            checked = true;
            return int(QDialog::Accepted);
        });
        // The menu entry and the button on the settings page run the same command.
        window.findChild<QAction*>("actExtSettings")->trigger();
        QVERIFY(checked);

        const ExtraSettings& ext = window.Doc().extra;
        QCOMPARE(ext.copyFields, false);
        QCOMPARE(ext.ipInformation, true);
        QCOMPARE(ext.hideEmptyFields, false);
        QCOMPARE(ext.errorPages.ipErrorPage, std::string());
        QCOMPARE(ext.errorPages.fileErrorPage, std::string("upload & more"));
        QCOMPARE(ext.errorPages.captchaErrorPage, std::string("c"));
        QCOMPARE(ext.encoding, std::string("iso-8859-1"));
        // The editor's LF line ends are stored as CRLF.
        QCOMPARE(ext.standardTemplate, std::string("new\r\nstandard"));
        // An emptied editor stores the empty text: the page then uses the template file.
        QCOMPARE(ext.bootstrapTemplate, std::string());

        // The settings page button opens the same command, which is why executedDialogs counts
        // two.
        sandbox.fake->dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
        window.findChild<QPushButton*>("btErwEinstellungen")->click();
        QCOMPARE(sandbox.fake->executedDialogs.size(), size_t(2));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void theEncodingListKeepsItsSelectionForAnUnknownEncoding() {
        Sandbox sandbox;
        MainWindow window;
        // One dialog through the whole run: document encoding, shown item, encoding after OK.
        const struct {
            const char* encoding;
            const char* shown;
            int choose;  // -1: leave the selection
            const char* stored;
        } steps[] = {
            {"windows-1252", "iso-8859-1", -1, "iso-8859-1"},  // first use: the first item
            {"utf-8", "utf-8", -1, "utf-8"},
            {"windows-1252", "utf-8", -1, "utf-8"},  // the last selection stays
            {"UTF-8", "utf-8", 0, "iso-8859-1"},     // the match is case-sensitive
            {"", "iso-8859-1", -1, "iso-8859-1"},
        };
        for (const auto& step : steps) {
            Arrange(window, [&](Document& d) { d.extra.encoding = step.encoding; });
            QString shown;
            sandbox.fake->dialogs.push_back([&](QDialog& d) {
                auto* list = Child<QComboBox>(d, "cboEncoding");
                shown = list->currentText();
                if (step.choose >= 0) list->setCurrentIndex(step.choose);
                return int(QDialog::Accepted);
            });
            window.ShowExtSettings();
            QCOMPARE(shown, QString(step.shown));
            QCOMPARE(window.Doc().extra.encoding, std::string(step.stored));
        }
    }

    void emptyTemplatesShowTheFilesAndOnlyOkStoresThem() {
        Sandbox sandbox;
        MainWindow window;
        const Document& doc = window.Doc();
        QString standard, bootstrap;
        // Records both editors and then edits the IP page. Rejecting throws the edit away, and the
        // document must still hold empty templates and an empty IP page.
        auto look = [&](QDialog& d) {
            standard = Child<QPlainTextEdit>(d, "memoStandard")->toPlainText();
            bootstrap = Child<QPlainTextEdit>(d, "memoBootstrap")->toPlainText();
            Child<QLineEdit>(d, "edtIPSperre")->setText("changed, then cancelled");
            return int(QDialog::Rejected);
        };
        sandbox.fake->dialogs.push_back(look);
        window.ShowExtSettings();
        // Empty templates in the document make the editors show the template files' text.
        QCOMPARE(standard, TemplateFile("template.htm"));
        QCOMPARE(bootstrap, TemplateFile("template_bootstrap.htm"));
        QVERIFY(doc.extra.standardTemplate.empty());
        QVERIFY(doc.extra.bootstrapTemplate.empty());
        QVERIFY(doc.extra.errorPages.ipErrorPage.empty());

        // The next showing shows the document again, not what was cancelled.
        QString ipPage = "?";
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            ipPage = Child<QLineEdit>(d, "edtIPSperre")->text();
            return int(QDialog::Accepted);
        });
        // Accepting with editors that were filled from the files stores those texts in the
        // document, with CRLF line ends.
        window.ShowExtSettings();
        QCOMPARE(ipPage, QString());
        QCOMPARE(QString::fromStdString(doc.extra.standardTemplate),
                 TemplateFile("template.htm").replace("\n", "\r\n"));
        QCOMPARE(QString::fromStdString(doc.extra.bootstrapTemplate),
                 TemplateFile("template_bootstrap.htm").replace("\n", "\r\n"));
    }

    void restoringAsksFirstAndChangesTheDocumentOnlyOnOk() {
        Sandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.extra.standardTemplate = "mine";
            d.extra.bootstrapTemplate = "my bootstrap";
        });
        const Document& doc = window.Doc();

        // No keeps the editor; Yes loads the file; Cancel of the dialog keeps the document.
        sandbox.fake->answers = {Answer::No, Answer::Yes};
        QString afterNo, afterYes;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto* memo = Child<QPlainTextEdit>(d, "memoStandard");
            Child<QPushButton>(d, "btRestoreStandard")->click();
            afterNo = memo->toPlainText();
            Child<QPushButton>(d, "btRestoreStandard")->click();
            afterYes = memo->toPlainText();
            return int(QDialog::Rejected);
        });
        // Rejecting the dialog afterwards throws the restored editor text away, so the document
        // keeps "mine".
        window.ShowExtSettings();
        QCOMPARE(afterNo, QString("mine"));
        QCOMPARE(afterYes, TemplateFile("template.htm"));
        QCOMPARE(doc.extra.standardTemplate, std::string("mine"));
        const auto questions = sandbox.fake->Of("question-information");
        QCOMPARE(questions.size(), size_t(2));
        // Each restore click asks a question first. Two clicks give two questions, and the first
        // uses the standard template's text key.
        QCOMPARE(questions[0].text, LangText("Deutsch", "txtStandardTemplateRecover"));

        sandbox.fake->answers = {Answer::Yes};
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            Child<QPushButton>(d, "btRestoreBootstrap")->click();
            return int(QDialog::Accepted);
        });
        // Restoring only the bootstrap template and accepting changes only that template, stored
        // with CRLF; the standard template stays "mine".
        window.ShowExtSettings();
        QCOMPARE(doc.extra.standardTemplate, std::string("mine"));
        QCOMPARE(QString::fromStdString(doc.extra.bootstrapTemplate),
                 TemplateFile("template_bootstrap.htm").replace("\n", "\r\n"));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void aMissingTemplateFileIsReportedAndChangesNothing() {
        Sandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) { d.extra.standardTemplate = "mine"; });
        const Document& doc = window.Doc();
        // Removing the application folder's copy makes both restoring and filling an empty editor
        // fail for the standard template.
        QVERIFY(QFile::remove(sandbox.AppFile("template.htm")));

        // Restoring: the message, and the editor keeps its text.
        sandbox.fake->answers = {Answer::Yes};
        QString after;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            Child<QPushButton>(d, "btRestoreStandard")->click();
            after = Child<QPlainTextEdit>(d, "memoStandard")->toPlainText();
            return int(QDialog::Accepted);
        });
        // Restoring with the file missing shows one message naming template.htm. The editor keeps
        // "mine", and OK stores "mine" unchanged.
        window.ShowExtSettings();
        QCOMPARE(after, QString("mine"));
        QCOMPARE(doc.extra.standardTemplate, std::string("mine"));
        auto messages = sandbox.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY2(messages[0].text.contains("template.htm"), qPrintable(messages[0].text));

        // Filling an editor for an empty document template: the message, no dialog, nothing changed.
        Arrange(window, [](Document& d) {
            d.extra.standardTemplate.clear();
            d.extra.encoding = "utf-8";
        });
        // With the standard template empty, the editor has to be filled from the missing file. The
        // command shows a message and never opens the dialog, so executedDialogs stays at 1 and
        // the encoding is not changed.
        window.ShowExtSettings();
        QCOMPARE(sandbox.fake->executedDialogs.size(), size_t(1));
        messages = sandbox.fake->Of("message");
        QCOMPARE(messages.size(), size_t(2));
        QVERIFY(messages[1].text.contains("template.htm"));
        QVERIFY(doc.extra.standardTemplate.empty());
        QCOMPARE(doc.extra.encoding, std::string("utf-8"));
    }

    void linkTestButtonsOpenTheirTextAsItStands() {
        Sandbox sandbox;
        MainWindow window;
        Arrange(window, [&](Document& d) {
            d.extra.errorPages.captchaErrorPage = "not a url ?x=1";
            d.extra.errorPages.ipErrorPage = "http://example.com/ip.htm";
            d.extra.properties.url = "www.example.com";
        });
        // Each test button opens its line edit's text unchanged. The empty file page opens "", the
        // text that is not a URL opens as typed, and the project address opens without a scheme
        // being added.
        sandbox.fake->dialogs.push_back([](QDialog& d) {
            Child<QToolButton>(d, "btTestIPSperre")->click();
            Child<QToolButton>(d, "btTestDateiUpload")->click();
            Child<QToolButton>(d, "btTestCaptcha")->click();
            return int(QDialog::Rejected);
        });
        window.ShowExtSettings();
        sandbox.fake->dialogs.push_back([](QDialog& d) {
            Child<QToolButton>(d, "btTestURL")->click();
            return int(QDialog::Rejected);
        });
        window.ShowProperties();
        QCOMPARE(sandbox.fake->openedUrls,
                 (std::vector<QString>{"http://example.com/ip.htm", "", "not a url ?x=1", "www.example.com"}));
    }

    void projectPropertiesAreWrittenOnlyByOk() {
        Sandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.extra.properties.title = "Titel";
            d.extra.properties.comment = "eins\r\nzwei";
        });
        const ProjectProperties& props = window.Doc().extra.properties;

        const char* const edits[] = {"edtTitle", "edtAuthor", "edtCompany", "edtURL"};
        QStringList shown;
        // Builds a handler that records every line edit and the comment, then overwrites each with
        // its object name plus the salt and returns the given result. Each handler replaces shown,
        // and the handler runs before ShowProperties returns, so the captured reference is still
        // valid.
        auto fill = [&](const QString& salt, int result) {
            return [&, salt, result](QDialog& d) {
                shown.clear();
                [&] { QCOMPARE(d.objectName(), QString("TfrmProjectSettings")); }();
                for (const char* name : edits) {
                    shown << Child<QLineEdit>(d, name)->text();
                    Child<QLineEdit>(d, name)->setText(QString(name) + salt);
                }
                shown << Child<QPlainTextEdit>(d, "edtComment")->toPlainText();
                Child<QPlainTextEdit>(d, "edtComment")->setPlainText("c\n" + salt);
                return result;
            };
        };
        sandbox.fake->dialogs.push_back(fill(QString::fromUtf8(" \xC3\xA4"), QDialog::Accepted));
        window.findChild<QAction*>("actProperties")->trigger();
        // The comment is stored with CRLF and shown with LF. The fields without a value show
        // empty.
        QCOMPARE(shown, (QStringList{"Titel", "", "", "", "eins\nzwei"}));
        QCOMPARE(props.title, std::string("edtTitle \xC3\xA4"));
        QCOMPARE(props.author, std::string("edtAuthor \xC3\xA4"));
        QCOMPARE(props.company, std::string("edtCompany \xC3\xA4"));
        QCOMPARE(props.url, std::string("edtURL \xC3\xA4"));
        // The comment's LF is stored as CRLF; the salt keeps its UTF-8 bytes.
        QCOMPARE(props.comment, std::string("c\r\n \xC3\xA4"));

        // A rejected dialog leaves every property as the earlier OK stored it.
        sandbox.fake->dialogs.push_back(fill(" cancelled", QDialog::Rejected));
        window.ShowProperties();
        QCOMPARE(props.title, std::string("edtTitle \xC3\xA4"));
        QCOMPARE(props.comment, std::string("c\r\n \xC3\xA4"));

        sandbox.fake->dialogs.push_back(fill(" again", QDialog::Rejected));
        window.ShowProperties();
        // The dialog is refilled from the document each time, so the cancelled edits from the
        // showing before do not appear.
        QCOMPARE(shown.first(), QString::fromUtf8("edtTitle \xC3\xA4"));
        QCOMPARE(shown.last(), QString::fromUtf8("c\n \xC3\xA4"));
    }

    // Every setting of ProgramSettings.ini a user may change is in the dialog: shown as
    // stored, written back when changed, within its range, and left unwritten when not.
    void everyProgramSettingRoundTripsThroughTheDialog_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // Each row gives a spin box, its ini section and key, a stored value inside the range, and
        // the range the box must enforce.
        QTest::newRow("recent files") << "edtNumLastUsed" << "LastUsed" << "ShownNumber" << 7 << 1 << 20;
        QTest::newRow("scrambling key") << "edtKey" << "FormMailer" << "Key" << 12 << 0 << 255;
        QTest::newRow("page size limit") << "edtMaxPageMB" << "Export" << "MaxPageMB" << 100 << 1 << 4096;
    }
    void everyProgramSettingRoundTripsThroughTheDialog() {
        QFETCH(QString, spin);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        Sandbox sandbox;
        // Written to the ini before the window exists, so the dialog must show this stored value.
        ProgramSetting().WriteSetting(section.toStdString(), key.toStdString(), std::to_string(stored));
        // Reads the raw ini text, so the checks see exactly what the dialog wrote.
        const auto read = [&] { return ProgramSetting().ReadSettingsIniFile(section.toStdString(), key.toStdString()); };
        MainWindow window;

        // Opens the program settings with one handler, checks the box's range and visibility,
        // applies the edit and accepts. It returns the value the box showed when it opened.
        const auto run = [&](const std::function<void(QSpinBox*)>& edit) {
            int shown = -1;
            sandbox.fake->dialogs.push_back([&](QDialog& d) {
                auto* box = Child<QSpinBox>(d, spin.toUtf8().constData());
                shown = box->value();
                [&] {
                    QCOMPARE(box->minimum(), minimum);
                    QCOMPARE(box->maximum(), maximum);
                    QVERIFY(box->isVisibleTo(&d));
                }();
                edit(box);
                return int(QDialog::Accepted);
            });
            window.findChild<QAction*>("actProgramSettings")->trigger();
            return shown;
        };
        // Accepting without a change leaves the ini at the stored value.
        QCOMPARE(run([](QSpinBox*) {}), stored);
        QCOMPARE(read(), std::to_string(stored));
        for (const int value : {minimum, maximum}) {
            run([&](QSpinBox* box) { box->setValue(value); });
            QCOMPARE(read(), std::to_string(value));
        }
        // Out of the range the box keeps to its ends.
        run([&](QSpinBox* box) { box->setValue(maximum + 1); });
        QCOMPARE(read(), std::to_string(maximum));
        QCOMPARE(run([](QSpinBox*) {}), maximum);
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    // Each number shows its range beside it; a number typed outside the range stays as typed,
    // also when the focus leaves the box, and OK refuses it by name until it is right.
    void programSettingsRefuseANumberOutsideItsRange_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<TextKey>("caption");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // Each row types a value outside the range, or nothing, into one box. The caption key
        // names the setting in the refusal message.
        QTest::newRow("recent files above") << "edtNumLastUsed" << "25" << 1 << 20 << TextKey::RecentFileCount
                                            << "LastUsed" << "ShownNumber";
        QTest::newRow("recent files below") << "edtNumLastUsed" << "0" << 1 << 20 << TextKey::RecentFileCount
                                            << "LastUsed" << "ShownNumber";
        QTest::newRow("key above") << "edtKey" << "256" << 0 << 255 << TextKey::ScramblingKey << "FormMailer" << "Key";
        QTest::newRow("page size above") << "edtMaxPageMB" << "4097" << 1 << 4096 << TextKey::MaxPageSize << "Export"
                                         << "MaxPageMB";
        // An empty box counts as outside the range too.
        QTest::newRow("page size empty") << "edtMaxPageMB" << "" << 1 << 4096 << TextKey::MaxPageSize << "Export"
                                         << "MaxPageMB";
    }
    void programSettingsRefuseANumberOutsideItsRange() {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(TextKey, caption);
        QFETCH(QString, section);
        QFETCH(QString, key);
        Sandbox sandbox;
        MainWindow window;
        QString range, kept;
        bool refused = false;
        // The dialog is shown and activated for real so that key clicks and focus changes take
        // effect. The typed text goes through the line edit, not through setValue, so it is not
        // clamped.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            d.activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&d)); }();
            range = Child<QLabel>(d, (spin + "Range").toUtf8().constData())->text();
            auto* box = Child<QSpinBox>(d, spin.toUtf8().constData());
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed);
            // Tab moves the focus away. The box must keep the typed text rather than fix it up to
            // its range.
            QTest::keyClick(&d, Qt::Key_Tab);  // away: the typed number stays
            kept = box->text();
            // The first accept is refused: the dialog stays visible, no Accepted result is set,
            // and the focus returns to the box. Only after setValue(minimum) does the second
            // accept go through.
            d.accept();
            refused = d.isVisible() && d.result() != QDialog::Accepted && box->hasFocus();
            box->setValue(minimum);
            d.accept();
            return d.result();
        });
        window.findChild<QAction*>("actProgramSettings")->trigger();
        // The range hint beside the box is txtRangeHint filled with the minimum and the maximum.
        QCOMPARE(range, German("txtRangeHint").arg(minimum).arg(maximum));
        QCOMPARE(kept, typed);
        QVERIFY(refused);
        const auto messages = sandbox.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        // Exactly one message, naming the setting by its caption and giving the range. The
        // corrected minimum is what reaches the ini.
        QCOMPARE(messages[0].text,
                 German("txtSettingRange").arg(CaptionAsName(German(caption))).arg(minimum).arg(maximum));
        // Corrected, it is taken.
        QCOMPARE(ProgramSetting().ReadSettingsIniFile(section.toStdString(), key.toStdString()),
                 std::to_string(minimum));
    }

    // The language list takes the focus when the dialog opens, and the arrow keys choose.
    void theLanguageListFollowsTheArrowKeys() {
        Sandbox sandbox;
        MainWindow window;
        QStringList chosen;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            d.show();
            d.activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&d)); }();
            // The list must have the focus as soon as the dialog is active, with no click.
            auto* list = Child<QComboBox>(d, "CmbLanguage");
            [&] { QVERIFY(list->hasFocus()); }();
            chosen << list->currentText();
            // Down from Deutsch gives English. Down then Up goes to the next language and back, so
            // English shows again and is stored on OK.
            QTest::keyClick(list, Qt::Key_Down);
            chosen << list->currentText();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Up);
            chosen << list->currentText();
            return int(QDialog::Accepted);
        });
        window.findChild<QAction*>("actProgramSettings")->trigger();
        QCOMPARE(chosen, (QStringList{"Deutsch", "English", "English"}));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("English"));
    }

    void theKeyComesWithItsWarningAndNothingUnchangedIsWritten() {
        Sandbox sandbox;
        MainWindow window;
        // A byte-for-byte copy of the ini taken before the dialog, compared afterwards to show
        // that accepting without changes writes nothing.
        const QByteArray before = DesignerSandbox::ReadFile(sandbox.DataFile("ProgramSettings.ini"));
        QString warning;
        int key = -1;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            warning = Child<QLabel>(d, "lblKeyWarning")->text();
            key = Child<QSpinBox>(d, "edtKey")->value();
            return int(QDialog::Accepted);
        });
        window.findChild<QAction*>("actProgramSettings")->trigger();
        QCOMPARE(warning, LangText("Deutsch", TextKey::ScramblingKeyHint));
        // With nothing stored, the key box shows 77.
        QCOMPARE(key, 77);  // the built-in key
        // What the user did not change is not written: the file is as it was.
        QCOMPARE(DesignerSandbox::ReadFile(sandbox.DataFile("ProgramSettings.ini")), before);
    }

    void aLanguageChangeTranslatesTheOpenWindowsAtOnce() {
        Sandbox sandbox;
        MainWindow window;
        SetLanguage(&window);
        auto* fileMenu = window.findChild<QMenu*>("mnuFile");
        QCOMPARE(fileMenu->title(), LangText("Deutsch", TextKey::MenuFile));

        // Cancel changes nothing.
        QStringList offered;
        QString selected;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto* list = Child<QComboBox>(d, "CmbLanguage");
            for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
            selected = list->currentText();
            [&] { QVERIFY(Child<QSpinBox>(d, "edtNumLastUsed")->isVisibleTo(&d)); }();
            list->setCurrentText("English");
            return int(QDialog::Rejected);
        });
        window.findChild<QAction*>("actProgramSettings")->trigger();
        // The four interface languages in the order offered. The third name is given as UTF-8
        // bytes.
        QCOMPARE(offered, (QStringList{"Deutsch", "English", QString::fromUtf8("Fran\xC3\xA7" "ais"), "Italiano"}));
        QCOMPARE(selected, QString("Deutsch"));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("Deutsch"));
        QCOMPARE(fileMenu->title(), LangText("Deutsch", TextKey::MenuFile));

        // A step on the undo stack is named in the language of the moment.
        window.findChild<QLineEdit*>("edtBetreff")->setText("Betreff");
        QCOMPARE(window.findChild<QAction*>("actUndo")->text(),
                 LangText("Deutsch", "txtUndo") + ": " + LangText("Deutsch", "txtUndoChange").arg("Betreff der E-Mail"));
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            Child<QComboBox>(d, "CmbLanguage")->setCurrentText("English");
            return int(QDialog::Accepted);
        });
        window.ShowProgramSettings();
        // After switching to English, the undo action is renamed in English. The step is named by
        // the subject caption's English text with its last character dropped by chopped(1).
        QCOMPARE(window.findChild<QAction*>("actUndo")->text(),
                 LangText("English", "txtUndo") + ": " +
                     LangText("English", "txtUndoChange").arg(LangText("English", TextKey::MailSubject).chopped(1)));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("English"));
        // The recent files count reads 5 after the OK.
        QCOMPARE(ProgramSetting().Read(kRecentFilesShown), 5);
        QCOMPARE(fileMenu->title(), LangText("English", TextKey::MenuFile));
        QCOMPARE(window.findChild<QPushButton*>("btErwEinstellungen")->text(),
                 LangText("English", TextKey::AdvancedSettingsButton));

        // The dialog is kept: the next showing is in English and selects the stored language.
        QString title;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            title = d.windowTitle();
            selected = Child<QComboBox>(d, "CmbLanguage")->currentText();
            // Index -1 leaves nothing selected; OK then keeps the stored language instead of
            // clearing it.
            Child<QComboBox>(d, "CmbLanguage")->setCurrentIndex(-1);  // nothing selected: the language stays
            return int(QDialog::Accepted);
        });
        window.ShowProgramSettings();
        QCOMPARE(selected, QString("English"));
        QCOMPARE(title, LangText("English", TextKey::ProgramSettings));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("English"));
        // The same dialog object name appears for all three showings: Cancel, the change to
        // English and the one with nothing selected.
        QCOMPARE(sandbox.fake->executedDialogs,
                 (std::vector<QString>{"TfrmProgramSet", "TfrmProgramSet", "TfrmProgramSet"}));
    }

    // Not a check: with MQ_SCREENSHOT_DIR set, saves the three dialogs in every language.
    // File errors are said in the interface language; other errors as raised.
    void fileErrorsAreSaidInTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("stepKey");
        // Each row pairs a failing step and an errno value with the text keys expected in the
        // chosen language. An empty reason key means the system's strerror text is expected.
        QTest::addColumn<QString>("reasonKey");  // empty: the system's own text
        using Step = FileAccessError::Step;
        QTest::newRow("open, missing") << "English" << int(Step::Open) << ENOENT << "txtFileErrOpen" << "txtFileErrNotFound";
        QTest::newRow("read, folder") << "Deutsch" << int(Step::Read) << EISDIR << "txtFileErrRead" << "txtFileErrIsFolder";
        QTest::newRow("create, no right") << "Italiano" << int(Step::Create) << EACCES << "txtFileErrCreate" << "txtFileErrAccess";
        // EPERM is reported with the same access reason as EACCES.
        QTest::newRow("create, EPERM") << "English" << int(Step::Create) << EPERM << "txtFileErrCreate" << "txtFileErrAccess";
        QTest::newRow("write, read-only file")
            << QString::fromUtf8(
                   "Fran\xC3\xA7"
                   "ais")
            << int(Step::Write) << int(FileAccessError::kReadOnlyFile) << "txtFileErrWrite"
            << "txtFileErrReadOnlyFile";
        QTest::newRow("write, disk full") << "English" << int(Step::Write) << ENOSPC << "txtFileErrWrite" << "txtFileErrNoSpace";
        // A full quota, EDQUOT, is reported like a full disk.
        QTest::newRow("write, quota") << "Deutsch" << int(Step::Write) << EDQUOT << "txtFileErrWrite" << "txtFileErrNoSpace";
        // The Replace step is reported with the write step's text.
        QTest::newRow("replace, read-only disk") << "English" << int(Step::Replace) << EROFS << "txtFileErrWrite" << "txtFileErrReadOnlyDisk";
        QTest::newRow("create, not a folder") << "English" << int(Step::Create) << ENOTDIR << "txtFileErrCreate" << "txtFileErrNotFolder";
        QTest::newRow("write, another reason") << "English" << int(Step::Write) << EIO << "txtFileErrWrite" << "";
    }
    void fileErrorsAreSaidInTheInterfaceLanguage() {
        QFETCH(QString, language);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, stepKey);
        QFETCH(QString, reasonKey);
        DesignerSandbox sandbox;
        // Sets the interface language before the error is built. The error carries "English" as
        // its first argument, yet its text must follow the language set here.
        ProgramSetting().SetLanguage(language.toStdString());
        const std::string lang = language.toStdString();
        const QString reason = reasonKey.isEmpty() ? QString::fromUtf8(std::strerror(error))
                                                   : LangText(lang.c_str(), reasonKey.toUtf8().constData());
        const FileAccessError e("English", static_cast<FileAccessError::Step>(step), "/data/form.qvf", error);
        // The step text is filled with the path as %1 and the reason as %2.
        QCOMPARE(ErrorText(e), LangText(lang.c_str(), stepKey.toUtf8().constData()).arg("/data/form.qvf", reason));
        // No placeholder may be left unfilled in the text.
        QVERIFY(!ErrorText(e).contains("%"));
    }

    void otherErrorsAreSaidAsRaised() {
        DesignerSandbox sandbox;
        // Errors without a step and an errno value, and errors of other types, are shown with
        // their own message and are not translated.
        QCOMPARE(ErrorText(FileAccessError("Cannot read settings file \"x\"")),
                 QString("Cannot read settings file \"x\""));
        QCOMPARE(ErrorText(ConversionError("B\xC3\xA4r")), QString::fromUtf8("B\xC3\xA4r"));
        QCOMPARE(ErrorText(std::runtime_error("plain")), QString("plain"));
    }

    void screenshots() {
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        // Skipped unless the environment variable names a folder, so a normal run saves no images.
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        Sandbox sandbox;
        // For each language, the dialogs are built fresh after the language is set, so their
        // captions follow it. Each tab of the extended settings is grabbed separately.
        for (const auto& l : mqtest::kScreenshotLanguages) {
            ProgramSetting().SetLanguage(l.language);
            Document doc;
            doc.extra.encoding = "utf-8";
            doc.extra.errorPages.ipErrorPage = "https://www.example.com/ip-sperre.htm";
            ExtendedSettingsDialog ext;
            ext.LoadFromDocument(doc);
            ext.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ext));
            auto* pages = ext.findChild<QTabWidget*>("PageControl");
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                // A short wait after switching tabs before the grab.
                QTest::qWait(20);
                QVERIFY(ext.grab().save(folder + "/ext_settings" + QString::number(i) + "_" + l.code + ".png"));
            }
            ProjectProperties props;
            props.title = "Kontaktformular";
            props.url = "https://www.example.com/";
            ProjectSettingsDialog properties(props);
            properties.show();
            QVERIFY(QTest::qWaitForWindowExposed(&properties));
            QVERIFY(properties.grab().save(folder + "/properties_" + l.code + ".png"));
            ProgramSettingsDialog program;
            // PrepareShow is called before show, as the main window does for this dialog.
            program.PrepareShow();
            program.show();
            QVERIFY(QTest::qWaitForWindowExposed(&program));
            QVERIFY(program.grab().save(folder + "/program_settings_" + l.code + ".png"));
        }
    }
};

MQ_UI_TEST(SettingsDialogsTest)
}  // namespace settings_dialogs_test
#include "settings_dialogs_test.moc"
