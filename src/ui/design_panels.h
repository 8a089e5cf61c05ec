// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two panels of the "CSS" tab: the design of the Standard page and the
// design of the Bootstrap page. Every control holds one document setting and
// writes through to it at once; the binder shows the document after a load.
#include <QWidget>

class QLabel;
class QTabWidget;
class QTimer;

namespace mq {
class Document;
}

namespace mq::ui {

class SettingBinder;
class NumberEdit;
class ColumnGridPicture;

class StandardDesignPanel : public QWidget {
    Q_OBJECT
public:
    StandardDesignPanel(SettingBinder& binder, QWidget* parent = nullptr);
};

class BootstrapDesignPanel : public QWidget {
    Q_OBJECT
public:
    BootstrapDesignPanel(SettingBinder& binder, QWidget* parent = nullptr);
    // Brings the page "Schriftart / Design" to the front.
    void ShowFirstPage();

private:
    void UpdateRightColumn();

    QTabWidget* pages_ = nullptr;
    QTimer* columnTimer_ = nullptr;
    NumberEdit* leftColumn_ = nullptr;
    QLabel* rightColumn_ = nullptr;
    ColumnGridPicture* gridPicture_ = nullptr;
};

}  // namespace mq::ui
