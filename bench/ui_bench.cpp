// Time of the main window's field list refresh (UpdateUI) and of showing the
// "HTML-Code" tab for large forms, with the window on screen (offscreen
// platform). Prints figures only.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/reporter.h"
#include "project_generator.h"
#include "settings/program_settings.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    mq::SilentReporter reporter;
    mq::TProgramSettings::SetInstance(std::make_unique<mq::TProgramSettings>(
        mq::TQVPlatform(QCoreApplication::applicationDirPath().toStdString() + "/", data.path().toStdString() + "/"),
        reporter));
    mq::ProgramSetting().SetInitialLanguage("Deutsch");

    std::printf("%-8s %14s %14s\n", "fields", "UpdateUI min ms", "median ms");
    for (int count : {100, 1000, 10000}) {
        auto window = std::make_unique<mq::ui::TfrmMain>();
        window->show();
        QApplication::processEvents();
        if (auto* timer = window->findChild<QTimer*>("StartupTimer")) timer->stop();
        window->Doc().fields = std::move(mqbench::MakeProject(count).fields);

        const int runs = count >= 10000 ? 5 : 20;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            window->UpdateUI();
            QApplication::processEvents();  // the repaint belongs to the refresh
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-8d %14.2f %14.2f\n", count, times.front(), times[times.size() / 2]);
    }

    // Showing the "HTML-Code" tab: the page generated afresh and put into the
    // code view, with the repaint. The tab must come up within a tenth of a
    // second for a form of 1,000 fields.
    std::printf("\n%-8s %18s %14s %10s\n", "fields", "HTML-Code min ms", "median ms", "lines");
    for (int count : {100, 1000, 10000}) {
        auto window = std::make_unique<mq::ui::TfrmMain>();
        window->show();
        QApplication::processEvents();
        if (auto* timer = window->findChild<QTimer*>("StartupTimer")) timer->stop();
        window->Doc().fields = std::move(mqbench::MakeProject(count).fields);
        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        auto* codePage = window->findChild<QWidget*>("tabHTMLCode");

        const int runs = count >= 10000 ? 5 : 20;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            tabs->setCurrentIndex(0);
            QApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            tabs->setCurrentWidget(codePage);
            QApplication::processEvents();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        const int lines = window->findChild<QPlainTextEdit*>("memoHTMLCode")->blockCount();
        std::printf("%-8d %18.2f %14.2f %10d\n", count, times.front(), times[times.size() / 2], lines);
    }
    mq::TProgramSettings::SetInstance(nullptr);
    return 0;
}
