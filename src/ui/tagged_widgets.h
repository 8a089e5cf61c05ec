// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls whose caption the translator replaces: each is made with its German
// caption and carries its language key (see SetTag).
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QObject;
class QWidget;

namespace mq::ui {

QLabel* Caption(const QString& text, int key, QWidget* parent);
QCheckBox* Check(const char* name, const QString& text, int key, QWidget* parent);
// `name` may be left out for a group no one looks up.
QGroupBox* Group(const QString& title, int key, QWidget* parent, const char* name = nullptr);
// An action with an icon from the program's icons, or none.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, int key,
                    const char* icon = nullptr);

}  // namespace mq::ui
