// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the fields that offer choices: list or dropdown, radio-button
// group, single checkbox (also one box of a checkbox list) and checkbox list.
#include <memory>
#include <vector>

#include "ui/field_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace mq::ui {

class DropDownFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit DropDownFieldDialog(const Document& doc, QWidget* parent = nullptr);
    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

private:
    QLineEdit* sizeEdit = nullptr;
    QLineEdit* optionsEdit = nullptr;
};

class RadioFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit RadioFieldDialog(const Document& doc, QWidget* parent = nullptr);
    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

private:
    QLineEdit* optionsEdit = nullptr;
    QCheckBox* CheckSingleRow = nullptr;
};

class CheckBoxFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CheckBoxFieldDialog(const Document& doc, QWidget* parent = nullptr);
    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

    // Set while the dialog edits a box of a checkbox list: the list tests box
    // names itself, so the name-in-use test is skipped.
    bool ListItemMode() const { return listItemMode; }
    void SetListItemMode(bool on) { listItemMode = on; }
    // Boxes of a list have no text after them; the list dialog hides the edit.
    void SetTextAfterVisible(bool visible);
    QString NameText() const;

protected:
    bool ValidateInput() override;

private:
    bool listItemMode = false;
    QLineEdit* defaultValueEdit = nullptr;
    QLabel* textAfterLabel = nullptr;
};

class CheckBoxListDialog : public FieldDialog {
    Q_OBJECT
public:
    // `boxDialog` edits the boxes; without one the dialog makes its own.
    explicit CheckBoxListDialog(const Document& doc, QWidget* parent = nullptr,
                                CheckBoxFieldDialog* boxDialog = nullptr);
    ~CheckBoxListDialog() override;

    // A newly made dialog is already empty; ClearAll empties it again.
    void ClearAll() override;
    void LoadFromObject(const FormField& field) override;
    void SaveToObject(FormField& field) override;

    // Uses of `name` in the form, in the other checkbox lists and in BoxList
    // (except the box at `skip`).
    int GetFieldCountByName(const std::string& name, int skip) const;

    // The dialog's own copies of the boxes; the edited list changes only on SaveToObject.
    std::vector<std::unique_ptr<CheckBoxListItem>> BoxList;

    void NewBox();
    void EditBox();
    void DeleteBox();
    void MoveBoxUp();
    void MoveBoxDown();

private:
    void RebuildView(int select);
    int SelectedIndex() const;
    CheckBoxFieldDialog* BoxDialog();

    CheckBoxFieldDialog* boxDialog_ = nullptr;  // not owned when handed in
    QTreeWidget* ListItems = nullptr;
};

}  // namespace mq::ui
