// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls whose caption the translator replaces: each is made with its German
// caption and carries its language key (see SetTag).
#include <QString>
#include <QStringList>

#include "model/text_keys.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace mq::ui {

// The captions are written as UTF-8 escapes in the sources.
QString U(const char* utf8);

// The choices the design lists offer; the user may type any other value.
const QStringList& FontFamilies();
const QStringList& BorderStyles();

QLabel* Caption(const QString& text, TextKey key, QWidget* parent);
// A caption that names `buddy` (none when null), so its accelerator reaches it.
QLabel* Caption(const QString& text, TextKey key, QWidget* buddy, QWidget* parent);
QCheckBox* Check(const char* name, const QString& text, TextKey key, QWidget* parent);
// `name` may be left out for a group no one looks up.
QGroupBox* Group(const QString& title, TextKey key, QWidget* parent, const char* name = nullptr);
QPushButton* Button(const char* name, const QString& caption, TextKey key, QWidget* parent);
// A page of a tab widget; the key translates the tab's caption.
QWidget* Page(const char* name, TextKey key);
// An editable list; the widest item decides the width, so a family name is never cut off.
QComboBox* EditableList(const char* name, const QStringList& items, QWidget* parent);
// A row "caption: edit" of a grid; the key goes on the caption, so a translation never touches
// the text. The caption goes to `label` where the caller shows or hides it.
// The edit takes `columns` columns of the grid.
QLineEdit* AddEdit(QGridLayout* grid, int row, const char* name, const QString& caption, TextKey key, QWidget* parent,
                   QLabel** label = nullptr, int columns = 1);
// "OK" and "Abbrechen" at the bottom right, accepting and rejecting the dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog);
// A hint in the current language. Hints are no captions, so the key rides on
// an action that is never shown: the translator sets its text, and every change
// of that text becomes the control's tool tip.
void TranslatedHint(QWidget* target, TextKey key, const QString& german);
// An action with an icon from the program's icons, or none.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, TextKey key,
                    const char* icon = nullptr);

}  // namespace mq::ui
