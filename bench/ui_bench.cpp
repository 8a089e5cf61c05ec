// Time of the main window's field list refresh (UpdateUI) and of showing the
// "HTML-Code" tab for large forms, with the window on screen (offscreen
// platform). Prints figures only.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/reporter.h"
#include "project_generator.h"
#include "settings/program_settings.h"
#include "ui/main_window.h"
#include "../tests/ui/fake_ui_services.h"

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
    // The field commands in a form of 1,000 fields: adding a single-line field
    // through its dialog (OK pressed at once), editing the selected field, and
    // moving it up. Each includes the dialog's name test and the list rebuild.
    {
        auto services = std::make_unique<mqtest::FakeUiServices>();
        mqtest::FakeUiServices* fake = services.get();
        mq::ui::SetUiServices(std::move(services));
        auto window = std::make_unique<mq::ui::TfrmMain>();
        window->show();
        QApplication::processEvents();
        if (auto* timer = window->findChild<QTimer*>("StartupTimer")) timer->stop();
        window->Doc().fields = std::move(mqbench::MakeProject(1000).fields);
        window->UpdateUI();
        auto* list = window->findChild<QTreeWidget*>("itemList");
        int serial = 0;
        auto pressOk = [&serial](QDialog& d) {
            if (auto* name = d.findChild<QLineEdit*>("edtName"); name && name->text().isEmpty())
                name->setText(QString("bench_%1").arg(++serial));
            d.show();
            d.accept();
            if (!d.isVisible()) return int(QDialog::Accepted);
            d.reject();
            return int(QDialog::Rejected);
        };
        auto measure = [&](const char* what, const std::function<void()>& before, const std::function<void()>& step) {
            std::vector<double> times;
            for (int i = 0; i < 20; ++i) {
                before();
                QElapsedTimer clock;
                clock.start();
                step();
                QApplication::processEvents();
                times.push_back(clock.nsecsElapsed() / 1e6);
            }
            std::sort(times.begin(), times.end());
            std::printf("%-24s %10.2f %10.2f\n", what, times.front(), times[times.size() / 2]);
        };
        std::printf("\n%-24s %10s %10s\n", "1000 fields", "min ms", "median ms");
        measure("add (single line)", [&] { fake->dialogs.push_back(pressOk); },
                [&] { window->AddField(mq::fkEinzField); });
        measure("edit (row 500)", [&] {
            fake->dialogs.push_back(pressOk);
            list->setCurrentItem(list->topLevelItem(500));
        }, [&] { window->EditField(); });
        measure("move up (row 500)", [&] { list->setCurrentItem(list->topLevelItem(500)); },
                [&] { window->MoveFieldUp(); });
        window.reset();
        mq::ui::SetUiServices(nullptr);
    }
    mq::TProgramSettings::SetInstance(nullptr);
    return 0;
}
