// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a file or an address to the desktop's program for it and learns whether one
// took it. Where the desktop has an opener command (xdg-open), that runs as a process
// of its own, the target as its one argument and no shell in between, and its exit
// status says whether a program showed the target: Qt's own call reports success as
// soon as the opener has started, also when the opener then finds no browser.
// Elsewhere the platform's call answers at once.
#include <QString>
#include <QUrl>

#include <functional>

namespace mq::ui {

class DesktopOpener {
public:
    // Opens `target`; `failed` runs, at once or once the opener has given up, when no
    // program could show it. An opener that keeps running (it waits for the browser it
    // started) has succeeded.
    static void Open(const QUrl& target, std::function<void()> failed);

    // The opener command, found on the PATH at the first use; empty where there is none.
    static QString Program();
    // Another opener command (tests); empty goes back to finding it.
    static void SetProgram(const QString& program);
};

}  // namespace mq::ui
