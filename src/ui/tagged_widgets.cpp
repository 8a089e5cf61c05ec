// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tagged_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/program_icons.h"
#include "ui/translator.h"

namespace mq::ui {

// Reads the bytes as UTF-8 up to the first zero byte, so the escaped umlauts in the captions
// arrive as the intended characters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Built once, on the first call, and shared by every caller through the returned reference. Each
// entry is one comma-separated list of family names and is offered as a single value.
const QStringList& FontFamilies() {
    static const QStringList families = {"Arial,Helvetica,Geneva", "Verdana,Arial,Geneva",
                                         "Comic Sans MS,Sans Serif,Geneva", "Times New Roman,Serif",
                                         "Trebuchet MS,Verdana,Geneva"};
    return families;
}

// Built once, like the font list. The names are offered as they stand; EditableList lets the user
// type any other value.
const QStringList& BorderStyles() {
    static const QStringList styles = {"dotted", "dashed", "solid", "groove", "double", "ridge", "inset", "outset"};
    return styles;
}

// The label belongs to `parent`. SetTag attaches the key, so the translator can replace the German
// text later.
QLabel* Caption(const QString& text, TextKey key, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    SetTag(label, key);
    return label;
}

// Builds the tagged caption first, so the buddy is the only difference from the plain overload.
QLabel* Caption(const QString& text, TextKey key, QWidget* buddy, QWidget* parent) {
    QLabel* label = Caption(text, key, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// The box belongs to `parent`. Its object name and key are set before it is returned, so the first
// translation already reaches it.
QCheckBox* Check(const char* name, const QString& text, TextKey key, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    SetTag(box, key);
    return box;
}

// With a null `name` the group keeps an empty object name.
QGroupBox* Group(const QString& title, TextKey key, QWidget* parent, const char* name) {
    auto* group = new QGroupBox(title, parent);
    if (name) group->setObjectName(name);
    SetTag(group, key);
    return group;
}

QPushButton* Button(const char* name, const QString& caption, TextKey key, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    SetTag(button, key);
    return button;
}

// Created without a parent; the tab widget that receives the page through addTab takes it over.
QWidget* Page(const char* name, TextKey key) {
    auto* page = new QWidget;
    page->setObjectName(name);
    SetTag(page, key);
    return page;
}

// Because of NoInsert, text the user types becomes the current text but is never added as a new
// item. AdjustToContents sizes the list after the items that were added.
QComboBox* EditableList(const char* name, const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// The caption goes in column 0 and the edit in column 1, spanning `columns` columns. With `label`
// null the caption is still made and placed, just not handed back.
QLineEdit* AddEdit(QGridLayout* grid, int row, const char* name, const QString& caption, TextKey key, QWidget* parent,
                   QLabel** label, int columns) {
    QLabel* captionLabel = Caption(caption, key, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    AttachLabel(edit, captionLabel);  // also makes the edit the label's buddy
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(edit, row, 1, 1, columns);
    if (label) *label = captionLabel;
    return edit;
}

// The row is not installed anywhere, so the caller must add it to the dialog's layout. The stretch
// pushes both buttons to the right. Because OK is the default, Enter accepts the dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog) {
    auto* ok = Button("btOK", "OK", TextKey::Ok, dialog);
    ok->setDefault(true);
    auto* cancel = Button("btCancel", "Abbrechen", TextKey::Cancel, dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// The carrier belongs to `target` and is destroyed with it. Its name is the target's name plus
// "Hint", so an unnamed target yields just "Hint". Whether the button is named by its hint is
// decided once, here: a button that gets a caption later keeps this choice.
void TranslatedHint(QWidget* target, TextKey key, const QString& german) {
    auto* carrier = new QAction(german, target);
    carrier->setObjectName(target->objectName() + "Hint");
    SetTag(carrier, key);
    // A button that shows only a picture is named by its hint.
    auto* button = qobject_cast<QAbstractButton*>(target);
    const bool namedByHint = button && button->text().isEmpty();
    const auto show = [target, namedByHint](const QString& text) {
        target->setToolTip(text);
        if (namedByHint) target->setAccessibleName(text);
    };
    show(german);
    // The connection uses `target` as its context and ends when the target goes away.
    // QAction::changed also fires for other property changes; each one simply applies the current
    // text again.
    QObject::connect(carrier, &QAction::changed, target, [show, carrier] { show(carrier->text()); });
}

// With `icon` null the action stays without an icon.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, TextKey key, const char* icon) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(objectName);
    SetTag(action, key);
    if (icon) action->setIcon(ProgramIcon(icon));
    return action;
}

}  // namespace mq::ui
