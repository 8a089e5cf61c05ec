// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the main window's field list refresh (UpdateUI) and of showing the
// "HTML-Code" tab for large forms, with the window on screen (offscreen
// platform). Prints figures only.
#include <QApplication>
#include <QCheckBox>
#include <QUndoStack>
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
#include <memory>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "model/reporter.h"
#include "project_generator.h"
#include "settings/program_settings.h"
#include "ui/main_window.h"
#include "../tests/ui/fake_ui_services.h"

namespace {

// The main window on screen with a generated form of COUNT fields, its start-up
// question put aside.
std::unique_ptr<mq::ui::MainWindow> WindowWithFields(int count) {
    auto window = std::make_unique<mq::ui::MainWindow>();
    window->show();
    QApplication::processEvents();
    if (auto* timer = window->findChild<QTimer*>("StartupTimer")) timer->stop();
    mq::Document document = window->Doc();
    document.fields = std::move(mqbench::MakeProject(count).fields);
    window->Editor().Replace(std::move(document));
    return window;
}

struct Times {
    double min;
    double median;
};

// RUNS timings of STEP with the repaint it causes; BEFORE prepares each run
// outside the clock.
Times Measure(int runs, const std::function<void()>& before, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer clock;
        clock.start();
        step();
        QApplication::processEvents();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    mq::SilentReporter reporter;
    mqbench::InstallBenchSettings(data, reporter);

    // `undo` as the only argument: the field commands and the undo and redo figures alone.
    const bool stepsOnly = argc > 1 && std::string(argv[1]) == "undo";
    if (!stepsOnly) std::printf("%-8s %14s %14s\n", "fields", "UpdateUI min ms", "median ms");
    for (int count : {100, 1000, 10000}) {
        if (stepsOnly) break;
        auto window = WindowWithFields(count);
        const Times t = Measure(count >= 10000 ? 5 : 20, [] {}, [&] { window->UpdateUI(); });
        std::printf("%-8d %14.2f %14.2f\n", count, t.min, t.median);
    }

    // Showing the "HTML-Code" tab: the page generated afresh and put into the
    // code view, with the repaint. The tab must come up within a tenth of a
    // second for a form of 1,000 fields.
    if (!stepsOnly) std::printf("\n%-8s %18s %14s %10s\n", "fields", "HTML-Code min ms", "median ms", "lines");
    for (int count : {100, 1000, 10000}) {
        if (stepsOnly) break;
        auto window = WindowWithFields(count);
        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        auto* codePage = window->findChild<QWidget*>("tabHTMLCode");
        const Times t = Measure(
            count >= 10000 ? 5 : 20,
            [&] {
                tabs->setCurrentIndex(0);
                QApplication::processEvents();
            },
            [&] { tabs->setCurrentWidget(codePage); });
        const int lines = window->findChild<QPlainTextEdit*>("memoHTMLCode")->blockCount();
        std::printf("%-8d %18.2f %14.2f %10d\n", count, t.min, t.median, lines);
    }
    // The field commands in a form of 1,000 fields: adding a single-line field
    // through its dialog (OK pressed at once), editing the selected field, and
    // moving it up. Each includes the dialog's name test and the list rebuild.
    {
        auto services = std::make_unique<mqtest::FakeUiServices>();
        mqtest::FakeUiServices* fake = services.get();
        mq::ui::SetUiServices(std::move(services));
        auto window = WindowWithFields(1000);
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
        auto report = [](const char* what, Times t) { std::printf("%-24s %10.2f %10.2f\n", what, t.min, t.median); };
        std::printf("\n%-24s %10s %10s\n", "1000 fields", "min ms", "median ms");
        auto selectRow500 = [&] { list->setCurrentItem(list->topLevelItem(500)); };
        report("add (single line)", Measure(20, [&] { fake->dialogs.push_back(pressOk); },
                                            [&] { window->AddField(mq::fkSingleLine); }));
        report("edit (row 500)", Measure(20, [&] {
                                             fake->dialogs.push_back(pressOk);
                                             selectRow500();
                                         },
                                         [&] { window->EditField(); }));
        report("move up (row 500)", Measure(20, selectRow500, [&] { window->MoveFieldUp(); }));

        // Undo and redo of each kind of step, with the repaint: each must stay within
        // one frame (16 ms) in a form of 1,000 fields.
        auto* stack = window->findChild<QUndoStack*>();
        auto* subject = window->findChild<QLineEdit*>("edtBetreff");
        auto* caption = window->findChild<QCheckBox*>("chkAbsender");
        struct Step {
            const char* name;
            std::function<void()> make;
        };
        const Step steps[] = {
            {"text setting", [&] { subject->setText(subject->text() + "x"); }},
            {"check box setting", [&] { caption->toggle(); }},
            {"add field", [&] {
                 fake->dialogs.push_back(pressOk);
                 window->AddField(mq::fkSingleLine);
             }},
            {"edit field (row 500)", [&] {
                 fake->dialogs.push_back(pressOk);
                 selectRow500();
                 window->EditField();
             }},
            {"move field (row 500)", [&] {
                 selectRow500();
                 window->MoveFieldDown();
             }},
            {"delete field (row 500)", [&] {
                 selectRow500();
                 fake->answers.push_back(mq::ui::Answer::Yes);
                 window->DeleteField();
             }},
            {"duplicate (row 500)", [&] {
                 selectRow500();
                 window->DuplicateField();
             }},
        };
        std::printf("\n%-24s %10s %10s %10s %10s\n", "1000 fields", "undo min", "median", "redo min", "median");
        for (const Step& step : steps) {
            subject->setFocus();  // a new focus: the text step does not merge into the last one
            step.make();
            QApplication::processEvents();
            const Times undo = Measure(20, [&] { stack->redo(); QApplication::processEvents(); }, [&] { stack->undo(); });
            const Times redo = Measure(20, [&] { stack->undo(); QApplication::processEvents(); }, [&] { stack->redo(); });
            std::printf("%-24s %10.2f %10.2f %10.2f %10.2f\n", step.name, undo.min, undo.median, redo.min, redo.median);
        }
        window.reset();
        mq::ui::SetUiServices(nullptr);
    }
    mq::ProgramSettings::SetInstance(nullptr);
    return 0;
}
