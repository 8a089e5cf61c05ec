// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "settings/program_settings.h"
#include "ui/error_text.h"
#include "ui/focus_style.h"
#include "ui/language_selection.h"
#include "ui/main_window.h"
#include "ui/qt_reporter.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"
#include "ui/program_icons.h"

namespace mq::ui {

namespace {

const char* const kUsage =
    "Usage: mailquill [options] [FILE.qvf]\n"
    "  FILE.qvf                      project to open instead of the new-document chooser\n"
    "  --app-folder DIR              folder with the program's resources (default: beside the program)\n"
    "  --data-folder DIR             per-user data folder (default: $XDG_CONFIG_HOME/mailquill/)\n"
    "  --quit-after-first-document   end as soon as the first document is shown (start-up timing)\n";

}  // namespace

std::optional<DesignerOptions> ParseDesignerOptions(const QStringList& arguments, QString* error) {
    DesignerOptions options;
    bool onlyFiles = false;  // after "--" every argument is a file
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (onlyFiles || !arg.startsWith('-')) {
            // Further files are ignored, as when several are dropped on the window.
            if (options.projectFile.isEmpty() && !arg.isEmpty())
                options.projectFile = QDir::cleanPath(QDir::current().absoluteFilePath(arg));
            continue;
        }
        auto value = [&](QString* target) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                *error = arg + " needs a folder";
                return false;
            }
            *target = arguments[++i];
            return true;
        };
        if (arg == "--app-folder") {
            if (!value(&options.appFolder)) return std::nullopt;
        } else if (arg == "--data-folder") {
            if (!value(&options.dataFolder)) return std::nullopt;
        } else if (arg == "--quit-after-first-document") {
            options.quitAfterFirstDocument = true;
        } else if (arg == "--") {
            onlyFiles = true;
        } else {
            *error = "unknown argument: " + arg;
            return std::nullopt;
        }
    }
    return options;
}

std::unique_ptr<MainWindow> StartDesigner(QApplication& app, const DesignerOptions& options, mq::Reporter& reporter) {
    // 1. The program settings come before anything else reads them.
    ProgramSettings::SetInstance(std::make_unique<ProgramSettings>(
        AppFolders(ToUtf8(options.appFolder), ToUtf8(options.dataFolder)), reporter));
    QApplication::setApplicationName("Mailquill");
    QApplication::setApplicationDisplayName("Mailquill");
    QApplication::setWindowIcon(ProgramIcon("mailquill"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("io.github.mailquill.Mailquill");

    // 2. A first start asks for the language; cancelled, it asks again next time.
    //    It comes before the main window, which fills the new data folder with the
    //    seed lists of that language.
    if (ProgramSetting().IsFirstStart()) {
        LanguageSelectionDialog selection;
        if (Ui().Exec(selection) == QDialog::Accepted && !selection.SelectedLanguage().isEmpty())
            ProgramSetting().SetInitialLanguage(ToUtf8(selection.SelectedLanguage()));
    }
    SetToolkitLanguage(app);

    // 3. The windows that live as long as the program (the main window makes
    //    its about box).
    auto window = std::make_unique<MainWindow>();
    window->SetStartupFile(options.projectFile);
    // A timed start shows its first document and ends: no question may come in between.
    window->SetOfferRecovery(!options.quitAfterFirstDocument);
    return window;
}

int RunDesigner(int argc, char** argv) {
    QApplication app(argc, argv);
    UseFocusFrameStyle();
    QString error;
    const std::optional<DesignerOptions> options = ParseDesignerOptions(QApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "mailquill: %s\n%s", qPrintable(error), kUsage);
        return 2;
    }

    static QtReporter reporter;
    std::unique_ptr<MainWindow> window;
    try {
        window = StartDesigner(app, *options, reporter);
    } catch (const std::exception& e) {
        // Nothing to show a document in: say why and end.
        Ui().ShowMessage(nullptr, ErrorText(e));
        return 1;
    }
    if (options->quitAfterFirstDocument) {
        QObject::connect(window.get(), &MainWindow::FirstDocumentShown, &app,
                         [] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); });
    }
    window->show();
    const int code = app.exec();
    window.reset();
    ProgramSettings::SetInstance(nullptr);
    return code;
}

}  // namespace mq::ui
