// Time of the main window's field list refresh (UpdateUI) for large forms,
// with the window on screen (offscreen platform). Prints figures only.
#include <QApplication>
#include <QElapsedTimer>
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
    mq::TProgramSettings::SetInstance(nullptr);
    return 0;
}
