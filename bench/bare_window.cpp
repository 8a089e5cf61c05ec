// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: an empty Qt Widgets main window,
// started and ended the way `mailquill --quit-after-first-document` is.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare");
    window.resize(980, 700);
    window.show();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return app.exec();
}
