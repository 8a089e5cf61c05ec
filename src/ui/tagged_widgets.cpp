// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tagged_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "ui/program_icons.h"
#include "ui/translator.h"

namespace mq::ui {

QLabel* Caption(const QString& text, int key, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    SetTag(label, key);
    return label;
}

QCheckBox* Check(const char* name, const QString& text, int key, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    SetTag(box, key);
    return box;
}

QGroupBox* Group(const QString& title, int key, QWidget* parent, const char* name) {
    auto* group = new QGroupBox(title, parent);
    if (name) group->setObjectName(name);
    SetTag(group, key);
    return group;
}

QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, int key, const char* icon) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(objectName);
    SetTag(action, key);
    if (icon) action->setIcon(ProgramIcon(icon));
    return action;
}

}  // namespace mq::ui
