// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_services.h"

#include "ui/translator.h"

namespace mq::ui {

void OpenUrlOrSay(QWidget* parent, const QString& url) {
    if (!Ui().OpenUrl(url)) Ui().ShowMessage(parent, LanguageText("txtNoBrowser").replace("%1", url));
}

void OpenDocumentOrSay(QWidget* parent, const QString& path) {
    if (!Ui().OpenDocument(path)) Ui().ShowMessage(parent, LanguageText("txtNoBrowser").replace("%1", path));
}

}  // namespace mq::ui
