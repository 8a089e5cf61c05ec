// SPDX-License-Identifier: GPL-3.0-or-later
// Large projects: opening runs on a thread of its own behind a dialog that can cancel
// it (and a cancel leaves the document as it was), a long page goes into the code view
// by parts that can be cancelled, and a long text goes into its box when its tab shows.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

#include "ui_test_main.h"
#include "persistence/project_file.h"
#include "ui/code_view.h"
#include "ui/main_window.h"
#include "ui/qt_reporter.h"
#include "ui/qt_ui_services.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace long_work_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;
using mqtest::German;

namespace {

// A project of the test's own with `fields` fields and a mail text of `mailText` bytes.
QString WriteProject(DesignerSandbox& box, const QString& name, int fields, size_t mailText = 0) {
    Document doc;
    doc.formTitle = name.toStdString();
    for (int i = 0; i < fields; ++i) mqtest::AddField<SingleLineField>(doc, ("feld" + std::to_string(i)).c_str());
    while (doc.mailText.size() < mailText) doc.mailText += "Eine Zeile der Mail.\r\n";
    const QString path = box.WorkFile(name + ".qvf");
    ProjectFile::Write(doc, path.toStdString());
    return path;
}

// Presses Cancel on the first dialog of the class that comes up, looking each time the
// events are handled; should none come within half a minute, `giveUp` ends the wait instead.
void CancelWhenShown(const char* dialogName, bool* pressed, std::function<void()> giveUp = [] {}) {
    auto* watch = new QTimer(QCoreApplication::instance());
    watch->setInterval(0);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(watch, &QTimer::timeout, watch, [watch, dialogName, pressed, clock, giveUp] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (!progress || progress->objectName() != dialogName || !progress->isVisible()) continue;
            if (auto* cancel = progress->findChild<QPushButton*>()) cancel->click();
            *pressed = true;
            watch->deleteLater();
            return;
        }
        if (clock->elapsed() > 30000) {
            giveUp();
            watch->deleteLater();
        }
    });
    watch->start();
}

}  // namespace

class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CodeView::SetLongPage(1 << 20, 20000, kLongWorkDialogDelayMs); }

    // Every open reads the file behind the dialog; cancelled, nothing of the file arrives:
    // the document, its name, its history and its modified state stay.
    void aCancelledOpenLeavesTheDocumentAsItWas() {
        DesignerSandbox box;
        auto window = mqtest::ShownWindow();
        const QString first = WriteProject(box, "erstes", 3);
        const QString second = WriteProject(box, "zweites", 5);
        QVERIFY(window->LoadFile(first, false));
        QCOMPARE(box.fake->longWorkLabels.back(), German("txtOpeningProject").replace("%1", first));
        window->findChild<QLineEdit*>("edtBetreff")->setText("ungesichert");
        const int steps = window->UndoStack().count();

        box.fake->longWorkCancels.push_back(true);
        QVERIFY(!window->LoadFile(second, false));

        QCOMPARE(window->Doc().formTitle, std::string("erstes"));
        QCOMPARE(window->Doc().fields.Count(), 3);
        QCOMPARE(window->findChild<QTreeWidget*>("itemList")->topLevelItemCount(), 3);
        QCOMPARE(window->Doc().subject, std::string("ungesichert"));
        QCOMPARE(window->CurrentFileName, first);
        QVERIFY(window->IsModified());
        QCOMPARE(window->UndoStack().count(), steps);
        QVERIFY(box.fake->shown.empty());
        QCOMPARE(ProgramSetting().RecentFiles().front(), first.toStdString());
    }

    // The program's own dialog: it comes once the work takes a moment, Cancel returns at
    // once while the work goes on by itself, and work done without a cancel is done.
    void theLongWorkDialogCancelsAtOnce() {
        DesignerSandbox box;
        QtUiServices services;
        std::atomic<bool> release{false};
        std::atomic<bool> finished{false};
        bool pressed = false;
        CancelWhenShown("LongWorkProgress", &pressed, [&release] { release = true; });
        const bool done = services.RunLong(nullptr, "lange", [&release, &finished] {
            while (!release) QThread::msleep(2);
            finished = true;
        });
        QVERIFY(pressed);
        QVERIFY(!done);
        QVERIFY(!finished);
        release = true;
        QTRY_VERIFY(finished);

        int answer = 0;
        QVERIFY(services.RunLong(nullptr, "kurz", [&answer] { answer = 42; }));
        QCOMPARE(answer, 42);
    }

    // A message the work has to give is shown by the window's thread.
    void aMessageFromTheWorkReachesTheUser() {
        DesignerSandbox box;
        QtUiServices services;
        QtReporter reporter;
        QVERIFY(services.RunLong(nullptr, "lange", [&reporter] { reporter.ShowMessage("aus der Arbeit"); }));
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QCOMPARE(box.fake->Of("message")[0].text, QString("aus der Arbeit"));
    }

    // A long page goes in by parts; cancelled, the view is empty rather than half a page.
    void aLongPageCanBeCancelled() {
        DesignerSandbox box;
        CodeView::SetLongPage(1000, 500, 0);
        std::string page;
        for (int i = 0; i < 20000; ++i) page += "<p>Zeile " + std::to_string(i) + "</p>\r\n";
        CodeView view;
        view.show();
        QVERIFY(view.SetPage(page));
        QCOMPARE(view.blockCount(), 20000);
        QCOMPARE(view.LinesText("\n"), CodeView::PageLines(page, "\n"));
        QCOMPARE(view.textCursor().position(), 0);

        bool pressed = false;
        CancelWhenShown("PageProgress", &pressed);
        QVERIFY(!view.SetPage(page + "<p>mehr</p>\r\n"));
        QVERIFY(pressed);
        QVERIFY(view.document()->isEmpty());
        QCOMPARE(view.LinesText("\n"), QString());
    }

    // A long text reaches its box when the box's tab comes up, not with every load; the
    // document holds it all along, and showing it is no step.
    void aLongTextGoesIntoItsBoxWhenItsTabShows() {
        DesignerSandbox box;
        auto window = mqtest::ShownWindow();
        const QString path = WriteProject(box, "lang", 2, 300 * 1024);
        QVERIFY(window->LoadFile(path, false));
        auto* memo = window->findChild<QPlainTextEdit*>("memoMailtext");
        QVERIFY(!memo->isVisible());
        const std::string text = window->Doc().mailText;
        QVERIFY(text.size() >= 300 * 1024);
        QVERIFY(memo->document()->isEmpty());

        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        tabs->setCurrentWidget(window->findChild<QWidget*>("tabMailtext"));
        QCOMPARE(memo->toPlainText(), FromDocumentText(text));
        QVERIFY(!window->IsModified());
        QCOMPARE(window->UndoStack().count(), 0);
        // Typed into, it is one step as any text box.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, "!");
        QCOMPARE(window->Doc().mailText, text + "!");
        QCOMPARE(window->UndoStack().count(), 1);
    }
};

MQ_UI_TEST(LongWorkTest)
}  // namespace long_work_test
#include "long_work_test.moc"
