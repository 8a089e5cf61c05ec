// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the designer: options, the first-start language choice, and the
// real program starting and ending on its own for the start-up benchmark.
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/qt_reporter.h"
#include "ui_test_support.h"

namespace application_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// Returns a dialog run that clicks the child widget with the given object name, the way a user
// picks a flag. If no such widget exists it returns Rejected and does not touch the dialog.
// Otherwise it returns whatever result the click left on the dialog, so a click that does not
// close it reports the result the dialog already had.
std::function<int(QDialog&)> ClickFlag(const char* flag) {
    return [flag](QDialog& d) {
        QWidget* picture = d.findChild<QWidget*>(flag);
        if (!picture) return int(QDialog::Rejected);
        QTest::mouseClick(picture, Qt::LeftButton);
        return d.result();
    };
}

// Reads "Language/first" from ProgramSettings.ini in the sandbox data folder. The tests expect "1"
// while no language has been chosen yet and "0" once one has been.
QString FirstFlag(const DesignerSandbox& box) {
    QSettings ini(box.DataFile("ProgramSettings.ini"), QSettings::IniFormat);
    return ini.value("Language/first").toString();
}

}  // namespace

// Covers the parsing of command-line options, the language choice on first start, the reporter's
// message box, and the built program run as a child process.
class ApplicationTest : public QObject {
    Q_OBJECT

    static DesignerOptions OptionsFor(const DesignerSandbox& box) {
        // Points the designer at the sandbox folders so a start reads and writes only there. Every
        // other option keeps its default.
        DesignerOptions options;
        options.appFolder = box.AppFolder();
        options.dataFolder = box.DataFolder();
        return options;
    }

private slots:
    // Empty folder columns mean the option was not given. The three columns after `valid` are only
    // read for valid rows, because the test returns early otherwise.
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("appFolder");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<bool>("quit");
        // The program name alone is valid: no folders, and the program does not quit after the
        // first document.
        QTest::newRow("none") << QStringList{"mailquill"} << true << "" << "" << false;
        QTest::newRow("all, any order")
            << QStringList{"mailquill", "--quit-after-first-document", "--data-folder", "/d", "--app-folder", "/a"}
            << true << "/a" << "/d" << true;
        // A folder option at the end of the list, with no value after it, is refused. An empty
        // string given as the value is refused too.
        QTest::newRow("folder missing") << QStringList{"mailquill", "--app-folder"} << false << "" << "" << false;
        QTest::newRow("empty folder") << QStringList{"mailquill", "--data-folder", ""} << false << "" << "" << false;
        QTest::newRow("unknown") << QStringList{"mailquill", "--fast"} << false << "" << "" << false;
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        QString error;
        // The parser returns an optional and fills `error`. Success and an empty error must always
        // go together, which the next two comparisons check.
        const auto options = ParseDesignerOptions(arguments, &error);
        QCOMPARE(options.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (!options) return;
        QTEST(options->appFolder, "appFolder");
        QTEST(options->dataFolder, "dataFolder");
        QTEST(options->quitAfterFirstDocument, "quit");
    }

    void aFirstStartAsksForTheLanguageOnce() {
        // The sandbox starts with the first-start flag at "1", checked just below, before any
        // window exists.
        DesignerSandbox box({"default_de.qvf"}, "Deutsch", true);
        // Puts English field templates into the app folder, so that choosing English has a file to
        // take over. The file is compared with the data folder's vorlagen.xml further down.
        DesignerSandbox::CopyInto(QString(MQ_RESOURCE_DIR) + "/vorlagen_en.xml", box.AppFile("vorlagen_en.xml"));
        QCOMPARE(FirstFlag(box), QString("1"));
        // The queued run answers the language dialog by clicking the English flag.
        box.fake->dialogs.push_back(ClickFlag("flagEnglish"));

        auto window = StartDesigner(*qApp, OptionsFor(box), box.reporter);

        // Exactly one dialog ran, and it was the language selection.
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{"TFormLanguageSelection"});
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("English"));
        QCOMPARE(FirstFlag(box), QString("0"));
        QVERIFY(!window->isVisible());  // the caller shows it and runs the loop
        QCOMPARE(QApplication::applicationDisplayName(), QString("Mailquill"));
        // The main window prepared the per-user lists.
        QVERIFY(QFile::exists(box.DataFile("formmailers.xml")));
        // The field templates in the chosen language.
        QCOMPARE(DesignerSandbox::ReadFile(box.DataFile("vorlagen.xml")),
                 DesignerSandbox::ReadFile(box.AppFile("vorlagen_en.xml")));
        // Destroys the first window before the second start, so the two starts do not overlap.
        window.reset();

        // The next start does not ask again.
        window = StartDesigner(*qApp, OptionsFor(box), box.reporter);
        // The count is still one, so the second start asked nothing. The unexpected counter also
        // stays at zero.
        QCOMPARE(box.fake->executedDialogs.size(), size_t(1));
        QCOMPARE(box.fake->unexpected, 0);
    }

    void aCancelledFirstStartIsAskedAgainNextTime() {
        DesignerSandbox box({"default_de.qvf"}, "Deutsch", true);
        // This run cancels the language dialog. Cancelling must keep the first-start flag at "1"
        // and leave the language at German.
        box.fake->dialogs.push_back([](QDialog& d) {
            d.reject();
            return d.result();
        });
        auto window = StartDesigner(*qApp, OptionsFor(box), box.reporter);
        QCOMPARE(FirstFlag(box), QString("1"));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("Deutsch"));
        window.reset();

        // The next start asks again; this time Italian is chosen.
        box.fake->dialogs.push_back(ClickFlag("flagItaliano"));
        window = StartDesigner(*qApp, OptionsFor(box), box.reporter);
        // Two executed dialogs across both starts: one cancelled, one answered.
        QCOMPARE(box.fake->executedDialogs.size(), size_t(2));
        QCOMPARE(ProgramSetting().Read(mq::kLanguage), std::string("Italiano"));
        QCOMPARE(FirstFlag(box), QString("0"));
    }

    // The sandbox is created even though no document is needed, because the shown message is read
    // back from `box.fake`.
    void theReporterShowsCoreMessagesInAMessageBox() {
        DesignerSandbox box(QStringList{});
        QtReporter reporter;
        reporter.ShowMessage("Setting-file doesnt exist!");
        // One shown entry of kind "message", with the text passed through unchanged.
        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].kind, QString("message"));
        QCOMPARE(box.fake->shown[0].text, QString("Setting-file doesnt exist!"));
    }

    void theProgramStartsShowsItsFirstDocumentAndEndsForTheBenchmark() {
        const QString program = QString(MQ_BIN_DIR) + "/mailquill";
        // Skips the test, rather than failing it, when the program binary is not present in the
        // build folder.
        if (!QFile::exists(program)) QSKIP("the designer is not built");
        DesignerSandbox box;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child process start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(program, {"--app-folder", box.AppFolder(), "--data-folder", box.DataFolder(),
                                "--quit-after-first-document"});
        // Waits at most 30 seconds. A hang fails the test instead of blocking it.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The data folder now holds vorlagen.xml, so the start ran through its preparation before
        // quitting.
        QVERIFY(QFile::exists(box.DataFile("vorlagen.xml")));

        // An unknown option must end the program with exit code 2 and name the option on standard
        // error.
        process.start(program, {"--no-such-option"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("--no-such-option"));
    }
};

MQ_UI_TEST(ApplicationTest)
}  // namespace application_test
#include "application_test.moc"
