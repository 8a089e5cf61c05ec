// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace mq::ui {

namespace {

QString& ChosenProgram() {
    static QString program;
    return program;
}

}  // namespace

QString DesktopOpener::Program() {
    if (!ChosenProgram().isEmpty()) return ChosenProgram();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStandardPaths::findExecutable("xdg-open");
#else
    return {};
#endif
}

void DesktopOpener::SetProgram(const QString& program) { ChosenProgram() = program; }

void DesktopOpener::Open(const QUrl& target, std::function<void()> failed) {
    const QString program = Program();
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(target)) failed();
        return;
    }
    // Lives until the opener ends; one still waiting for its browser when the designer
    // quits is left to it (the browser goes on by itself).
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program);
    opener->setArguments({target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        failed();
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
        // xdg-open: 0 shown; 3 no program for it, 4 the program failed, anything else a failure too.
        if (status != QProcess::NormalExit || code != 0) failed();
        opener->deleteLater();
    });
    opener->start();
}

}  // namespace mq::ui
