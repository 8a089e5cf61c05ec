// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Info" box: product name, version and what the program is for.
#include <QDialog>

namespace mq::ui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static const char* const kProductName;  // "Mailquill"
    static const char* const kVersion;      // "3.2.6"
};

}  // namespace mq::ui
