// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_services.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

#include "ui/translator.h"

namespace mq::ui {

namespace {

// Tells the user, unless the window that asked has gone meanwhile.
std::function<void()> SayNoBrowser(QWidget* parent, const QString& target) {
    return [window = QPointer<QWidget>(parent), hadWindow = parent != nullptr, target] {
        if (hadWindow && !window) return;
        Ui().ShowMessage(window, LanguageText("txtNoBrowser").replace("%1", target));
    };
}

}  // namespace

void OpenUrlOrSay(QWidget* parent, const QString& url) { Ui().OpenUrl(url, SayNoBrowser(parent, url)); }

void OpenDocumentOrSay(QWidget* parent, const QString& path) {
    Ui().OpenDocument(path, SayNoBrowser(parent, QDir::toNativeSeparators(path)));
}

}  // namespace mq::ui
