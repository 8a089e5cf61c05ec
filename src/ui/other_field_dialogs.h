// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two field dialogs that fit neither the text nor the choice family: the
// intermediate text (a piece of text or HTML between the fields) and the
// file-upload field. Both live for the program's lifetime and keep what the
// last use left in them until ClearAll or LoadFromObject overwrites it.
#include "ui/field_dialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mq::ui {

// "Zwischentext": edits a TextBlockField's `label`. No name, no tests on OK;
// EditIndex is not used.
class TextBlockFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit TextBlockFieldDialog(const mq::Document& doc, QWidget* parent = nullptr);

    void ClearAll() override;
    void LoadFromObject(const mq::FormField& field) override;
    void SaveToObject(mq::FormField& field) override;

protected:
    bool ValidateInput() override { return true; }
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* textEdit_ = nullptr;
};

// "Datei-Upload-Feld": edits a FileUploadField.
class FileUploadFieldDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit FileUploadFieldDialog(const mq::Document& doc, QWidget* parent = nullptr);

    void ClearAll() override;
    void LoadFromObject(const mq::FormField& field) override;
    void SaveToObject(mq::FormField& field) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* sizeEdit_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
};

}  // namespace mq::ui
