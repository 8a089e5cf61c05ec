// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the designer.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QApplication;

namespace mq {
class Reporter;
}

namespace mq::ui {

class MainWindow;

struct DesignerOptions {
    QString appFolder;   // empty: beside the program
    QString dataFolder;  // empty: the per-user configuration folder
    // Ends the program as soon as the main window shows its first document
    // (for timing the start-up).
    bool quitAfterFirstDocument = false;
    // A project to open at start-up instead of the new-document chooser
    // (absolute); empty: none. Only the first file argument counts.
    QString projectFile;
};

// Reads the options after Qt took its own; nothing on a usage error, with the reason in `error`.
std::optional<DesignerOptions> ParseDesignerOptions(const QStringList& arguments, QString* error);

// Everything before the event loop, in order: the program settings (reporting
// through `reporter`), the main window and the windows that live as long as
// the program, the language choice of a first start, Qt's own texts in the
// chosen language. The caller shows the window and runs the loop.
std::unique_ptr<MainWindow> StartDesigner(QApplication& app, const DesignerOptions& options, mq::Reporter& reporter);

// Start-up of the designer and its event loop; returns the exit code.
int RunDesigner(int argc, char** argv);

}  // namespace mq::ui
