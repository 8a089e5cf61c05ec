// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_reporter.h"

#include <QApplication>

#include "ui/setting_binder.h"
#include "ui/ui_services.h"

namespace mq::ui {

void QtReporter::ShowMessage(const std::string& text) {
    Ui().ShowMessage(QApplication::activeWindow(), ToQString(text));
}

}  // namespace mq::ui
