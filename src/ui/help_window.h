// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help pages in a simple window of the program's own, for a computer where no
// program is set up to show web pages. Qt's text browser shows the local pages well
// enough: text, headings, lists, pictures, and the links between them.
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace mq::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page (a local HTML file) and brings the window up.
    void ShowPage(const QString& path);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace mq::ui
