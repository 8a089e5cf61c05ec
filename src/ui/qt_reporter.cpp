// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_reporter.h"

#include <QApplication>
#include <QThread>

#include "ui/setting_binder.h"
#include "ui/ui_services.h"

namespace mq::ui {

void QtReporter::ShowMessage(const std::string& text) {
    // A message from long work on a thread of its own is shown by the window's thread,
    // which waits in its event loop meanwhile.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [text] { Ui().ShowMessage(QApplication::activeWindow(), ToQString(text)); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    Ui().ShowMessage(QApplication::activeWindow(), ToQString(text));
}

}  // namespace mq::ui
