// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of unsaved work: written while the document has unsaved
// changes, gone once it is saved or closed on purpose, and offered at the next
// start when its designer was killed.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

#include <cstdio>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/recovery.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace recovery_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// The files of the recovery folder, sorted.
QStringList RecoveryFiles(const DesignerSandbox& box) {
    return QDir(box.DataFile("recovery")).entryList(QDir::Files, QDir::Name);
}

// A window on screen without its start-up document, writing its copy soon after a change.
std::unique_ptr<MainWindow> QuickWindow() {
    auto window = std::make_unique<MainWindow>();
    mqtest::ShowWithoutStartupDocument(*window);
    window->SetRecoveryInterval(20);
    return window;
}

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void aChangedDocumentGetsACopyThatGoesWhenItIsSaved() {
        DesignerSandbox box;
        auto window = QuickWindow();
        QVERIFY(!window->Recovery().HasCopy());

        window->findChild<QLineEdit*>("edtBetreff")->setText("Ungesichert");
        QTRY_VERIFY(window->Recovery().HasCopy());
        QVERIFY(DesignerSandbox::ReadFile(window->Recovery().CopyFile()).contains("<edtBetreff>Ungesichert</edtBetreff>"));

        // Back at the saved state by undo: nothing to recover.
        window->UndoStack().undo();
        QVERIFY(!window->Recovery().HasCopy());
        window->UndoStack().redo();
        QTRY_VERIFY(window->Recovery().HasCopy());

        box.fake->saveFileNames.push_back(box.WorkFile("gesichert.qvf"));
        window->CommandSave();
        QVERIFY(!window->Recovery().HasCopy());
        // No copy of a saved document comes later either.
        QTest::qWait(60);
        QVERIFY(!window->Recovery().HasCopy());
    }

    void closingOnPurposeRemovesTheCopy() {
        DesignerSandbox box;
        auto window = QuickWindow();
        window->findChild<QLineEdit*>("edtTitel")->setText("Verworfen");
        QTRY_VERIFY(window->Recovery().HasCopy());
        box.fake->answers.push_back(Answer::No);  // do not save
        QVERIFY(window->close());
        QVERIFY(!window->Recovery().HasCopy());
    }

    // Another designer still running keeps its copy to itself.
    void theCopyOfARunningDesignerIsNoOrphan() {
        DesignerSandbox box;
        auto window = QuickWindow();
        window->findChild<QLineEdit*>("edtTitel")->setText("In Arbeit");
        QTRY_VERIFY(window->Recovery().HasCopy());
        RecoveryKeeper other(box.DataFile("recovery"));
        QVERIFY(other.Orphans().empty());
    }

    // A designer that is killed with unsaved changes: the next start offers them back.
    void aKilledDesignersWorkIsOfferedBack_data() {
        QTest::addColumn<int>("choice");
        QTest::newRow("restore") << 0;
        QTest::newRow("discard") << 1;
        QTest::newRow("later") << 2;
        QTest::newRow("closed") << -1;
    }
    void aKilledDesignersWorkIsOfferedBack() {
        QFETCH(int, choice);
        DesignerSandbox box;
        const QString project = box.WorkFile("anfrage.qvf");
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), project);

        // The child: this test program, running the class below in a process of its own.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MQ_RECOVERY_APP_FOLDER", box.AppFolder());
        env.insert("MQ_RECOVERY_DATA_FOLDER", box.DataFolder());
        env.insert("MQ_RECOVERY_PROJECT", project);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"RecoveryChild"});
        QVERIFY(child.waitForStarted());
        // It says when its copy is written (the output may come in pieces); then it is
        // killed without a chance to tidy up.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("copy written") ||
                                     child.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(RecoveryFiles(box).filter(".qvf").size(), 1);

        const std::vector<RecoveryCopy> orphans = RecoveryKeeper(box.DataFile("recovery")).Orphans();
        QCOMPARE(orphans.size(), size_t(1));
        auto window = std::make_unique<MainWindow>();
        mqtest::ShowWithoutStartupDocument(*window);
        box.fake->choices.push_back(choice);
        box.fake->dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });  // a chooser, should one come
        const bool restored = window->OfferRecovery();

        const auto offers = box.fake->Of("choice");
        QCOMPARE(offers.size(), size_t(1));
        QCOMPARE(offers[0].title, LanguageText("txtRecoveryTitle"));
        // Which project, and when: the text with both filled in.
        QVERIFY2(offers[0].text.startsWith(LanguageText("txtRecoveryOffer").section("%1", 0, 0) + project),
                 qPrintable(offers[0].text));
        QVERIFY2(!offers[0].text.contains("%2"), qPrintable(offers[0].text));
        // The time as the interface language writes it, whatever the system's locale.
        QVERIFY2(offers[0].text.contains(QLocale(QLocale::German).toString(orphans[0].written, QLocale::ShortFormat)),
                 qPrintable(offers[0].text));
        QCOMPARE(box.fake->chosenFrom[0], (QStringList{LanguageText("txtRecoveryRestore"),
                                                       LanguageText("txtRecoveryDiscard"),
                                                       LanguageText("txtRecoveryLater")}));
        QCOMPARE(restored, choice == 0);
        if (choice == 0) {
            // The work is back, under its project's name, as unsaved changes.
            QCOMPARE(window->Doc().subject, std::string("Vor dem Absturz"));
            QCOMPARE(window->CurrentFileName, project);
            QVERIFY(window->HasFileName);
            QVERIFY(window->IsModified());
            QVERIFY(!DesignerSandbox::ReadFile(project).contains("Vor dem Absturz"));
            // The orphan is gone; this designer keeps a copy of its own now.
            QVERIFY(window->Recovery().HasCopy());
            QCOMPARE(RecoveryFiles(box).filter(".qvf"), QStringList{QFileInfo(window->Recovery().CopyFile()).fileName()});
        } else if (choice == 1) {
            QVERIFY(RecoveryFiles(box).filter(".qvf").isEmpty());
            QVERIFY(!window->IsModified());
        } else {
            // Kept, and offered again at the next start.
            QCOMPARE(RecoveryFiles(box).filter(".qvf").size(), 1);
            box.fake->choices.push_back(1);
            QVERIFY(!window->OfferRecovery());
            QCOMPARE(box.fake->Of("choice").size(), size_t(2));
            QVERIFY(RecoveryFiles(box).filter(".qvf").isEmpty());
        }
        QCOMPARE(box.fake->unexpected, 0);
    }

    // A timed start (--quit-after-first-document) asks nothing.
    void aTimedStartOffersNothing() {
        DesignerSandbox box;
        QDir().mkpath(box.DataFile("recovery"));
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), box.DataFile("recovery/99999999.qvf"));
        DesignerOptions options;
        options.appFolder = box.AppFolder();
        options.dataFolder = box.DataFolder();
        options.quitAfterFirstDocument = true;
        auto window = StartDesigner(*qApp, options, box.reporter);
        window->show();
        QTRY_VERIFY(!window->findChild<QTimer*>("StartupTimer")->isActive());
        QVERIFY(box.fake->Of("choice").empty());
        QVERIFY(QFile::exists(box.DataFile("recovery/99999999.qvf")));
        window->findChild<QTimer*>("StartupTimer")->stop();
    }
};

// Not a test of its own: the designer that aKilledDesignersWorkIsOfferedBack starts
// and kills. It opens the project it is given, changes it, says when its recovery
// copy is there and waits to be killed.
class RecoveryChild : public QObject {
    Q_OBJECT

private slots:
    void changeAndWaitToBeKilled() {
        ProgramSettings::SetInstance(std::make_unique<ProgramSettings>(
            AppFolders(qEnvironmentVariable("MQ_RECOVERY_APP_FOLDER").toStdString(),
                       qEnvironmentVariable("MQ_RECOVERY_DATA_FOLDER").toStdString()),
            reporter_));
        SetUiServices(std::make_unique<mqtest::FakeUiServices>());
        MainWindow window;
        mqtest::ShowWithoutStartupDocument(window);
        window.SetRecoveryInterval(20);
        QVERIFY(window.LoadFile(qEnvironmentVariable("MQ_RECOVERY_PROJECT"), false));
        window.findChild<QLineEdit*>("edtBetreff")->setText("Vor dem Absturz");
        QTRY_VERIFY(window.Recovery().HasCopy());
        std::printf("copy written\n");
        std::fflush(stdout);
        QTest::qWait(120000);
    }

private:
    mq::RecordingReporter reporter_;
};

MQ_UI_TEST(RecoveryTest)
MQ_UI_TEST(RecoveryChild)
}  // namespace recovery_test
#include "recovery_test.moc"
