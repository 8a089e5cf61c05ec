// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a project in the designer's main window (offscreen), timed, and the memory
// it took: mailquill_open_bench FILE.qvf [tabs] prints "ok OPEN_MS TABS_MS PEAK_KIB
// BASE_KIB OPEN_PEAK_KIB": the open's time, the time to show every tab once (with
// `tabs`, else 0), the process's peak resident memory at the end and after the open,
// and what the window held before the project came. MQ_BENCH_TABS=1 also prints each
// tab's time and the CPU it takes while idle. Driven by bench/open_bench.sh, which sets
// these next to `mailquill-cli check` and the file's size. Figures only.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench_settings.h"
#include "model/reporter.h"
#include "settings/program_settings.h"
#include "ui/main_window.h"
#include "../tests/ui/fake_ui_services.h"

namespace {

// The resident memory now, in KiB (Linux).
long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
}

long PeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mailquill_open_bench FILE.qvf [tabs]\n");
        return 2;
    }
    QTemporaryDir data;
    mq::SilentReporter reporter;
    mqbench::InstallBenchSettings(data, reporter);
    // Any question (there should be none) is answered at once.
    mq::ui::SetUiServices(std::make_unique<mqtest::FakeUiServices>());

    auto window = std::make_unique<mq::ui::MainWindow>();
    window->SetOfferRecovery(false);
    window->show();
    QApplication::processEvents();
    if (auto* timer = window->findChild<QTimer*>("StartupTimer")) timer->stop();
    QApplication::processEvents();
    const long base = ResidentKib();

    QElapsedTimer clock;
    clock.start();
    const bool opened = window->LoadFile(QString::fromLocal8Bit(argv[1]), false);
    QApplication::processEvents();
    const double openMs = clock.nsecsElapsed() / 1e6;
    const long openPeak = PeakKib();

    // Every tab once, as a user looks through a project just opened.
    auto* tabs = window->findChild<QTabWidget*>("PageControl");
    clock.restart();
    const bool visitTabs = argc == 3 && std::string(argv[2]) == "tabs";
    for (int i = 1; visitTabs && i < tabs->count(); ++i) {
        QElapsedTimer tab;
        tab.start();
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const double shownMs = tab.nsecsElapsed() / 1e6;
        if (qEnvironmentVariableIsSet("MQ_BENCH_TABS")) {
            const double cpu = CpuMs();
            QEventLoop idle;
            QTimer::singleShot(1000, &idle, &QEventLoop::quit);
            idle.exec();
            std::fprintf(stderr, "tab %d: %.1f ms, then %.1f ms of CPU in 1 s idle, peak %ld KiB\n", i, shownMs,
                         CpuMs() - cpu, PeakKib());
        }
    }
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    const double tabsMs = clock.nsecsElapsed() / 1e6;

    std::printf("%s %.1f %.1f %ld %ld %ld\n", opened ? "ok" : "failed", openMs, tabsMs, PeakKib(), base, openPeak);
    window.reset();
    mq::ui::SetUiServices(nullptr);
    mq::ProgramSettings::SetInstance(nullptr);
    return opened ? 0 : 1;
}
