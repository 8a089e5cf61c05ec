// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/translator.h"

namespace mq::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TfrmHelp");
    SetTag(this, TextKey::Help);
    setWindowTitle(StripAccelerators(LanguageText(TextKey::Help)));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    NameControl(browser_, {TextKey::Help});
    // Links between the help pages stay here; links to the web go to the platform.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 640);
}

void HelpWindow::ShowPage(const QString& path) {
    SetLanguage(this);
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

}  // namespace mq::ui
