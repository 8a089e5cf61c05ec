// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/other_field_dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"

namespace mq::ui {

// ---------------------------------------------------------------- intermediate text

TextBlockFieldDialog::TextBlockFieldDialog(const mq::Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmZwText");
    setWindowTitle("Zwischentext");
    SetTag(this, TextKey::TextBlockTitle);

    QGroupBox* group =
        Group("Einstellungen Zwischentext (HTML-Code erlaubt)", TextKey::TextBlockSettings, this, "grpZwischentext");
    textEdit_ = new QPlainTextEdit(group);
    textEdit_->setObjectName("edtZwischentext");
    NameControl(textEdit_, {TextKey::TextBlockSettings});
    // Markup is easier to read and line up in a fixed-pitch font.
    QFont font("Courier New");
    // The style hint and fixed pitch let Qt match another monospaced font when Courier New is not
    // installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    textEdit_->setFont(font);
    // Tab moves the focus on instead of being typed, so the keyboard can leave the box; a tab
    // character cannot be entered here.
    textEdit_->setTabChangesFocus(true);
    textEdit_->setMinimumSize(440, 200);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(textEdit_);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the group, and so the text box, all the height the dialog gains when
    // resized, while the buttons keep their size.
    layout->addWidget(group, 1);
    layout->addWidget(MakeButtons());
}

void TextBlockFieldDialog::ClearAll() { textEdit_->clear(); }

// Line breaks are CR LF in the field, as every multi-line text of the document.
void TextBlockFieldDialog::LoadFromObject(const mq::FormField& field) {
    // A plain text edit, so any HTML in the label is shown as its source and not rendered.
    textEdit_->setPlainText(FromDocumentText(field.label));
}

void TextBlockFieldDialog::SaveToObject(mq::FormField& field) {
    field.label = ToDocumentText(textEdit_->toPlainText());
}

void TextBlockFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    // Set after the base showEvent and on every show, not in the constructor, because the dialog
    // is reused and the text box should have the focus each time it opens.
    textEdit_->setFocus();
}

// ---------------------------------------------------------------- file upload

FileUploadFieldDialog::FileUploadFieldDialog(const mq::Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmFileUpload");
    setWindowTitle("Datei-Upload-Feld");
    SetTag(this, TextKey::FileUploadTitle);

    QGroupBox* group = Group("Feldeinstellungen", TextKey::UploadFieldSettings, this, "grpFeldeinstellungen");
    auto* grid = new QGridLayout(group);
    Common.name = AddEdit(grid, 0, "edtName", "Name", TextKey::UploadName, group);
    InstallNameFilter(Common.name);
    Common.label = AddEdit(grid, 1, "edtBeschriftung", "Beschriftung", TextKey::UploadLabel, group);
    // sizeLabel_ receives the caption of this row so that showEvent can hide the caption and the
    // edit together.
    sizeEdit_ = AddEdit(grid, 2, "edtGroesse", U("Gr\xC3\xB6\xC3\x9F" "e"), TextKey::UploadSize, group, &sizeLabel_);
    sizeEdit_->setMaximumWidth(80);
    NumberProperty(sizeEdit_, 1, 999);
    Common.textAfter = AddEdit(grid, 3, "edtTextNach", "Text nach Feld:", TextKey::UploadTextAfter, group);
    // Column 1 holds the edits; the stretch and the 280-pixel minimum keep them wide while the
    // caption column stays at its natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 280);

    // No cookie option: an uploaded file cannot be put back into the field.
    auto* mandatory = new RequiredCheck(this);
    // The RequiredCheck owns the box and its message edit; Common only keeps pointers to them
    // beside the name and label edits.
    Common.mandatory = mandatory->CheckBox();
    Common.message = mandatory->MessageEdit();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(mandatory);
    layout->addStretch(1);
    layout->addWidget(MakeButtons());
    // Called last, once sizeEdit_ exists, so a new dialog starts with the size 15 like a cleared
    // one.
    ClearAll();
}

void FileUploadFieldDialog::ClearAll() {
    ClearCommon();
    sizeEdit_->setText("15");
}

void FileUploadFieldDialog::LoadFromObject(const mq::FormField& field) {
    LoadCommon(field);
    // For a field of another type the cast gives null and the size edit keeps what ClearAll or the
    // previous use left in it.
    if (auto* file = dynamic_cast<const mq::FileUploadFieldData*>(&field)) sizeEdit_->setText(ToQString(file->size));
}

void FileUploadFieldDialog::SaveToObject(mq::FormField& field) {
    SaveCommon(field);
    // Hidden in the Bootstrap design, the size still goes back into the field unchanged.
    if (auto* file = dynamic_cast<mq::FileUploadFieldData*>(&field)) file->size = ToUtf8(sizeEdit_->text());
}

void FileUploadFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    // Decided on each show rather than once, and adjustSize then fits the dialog to the controls
    // that remain visible.
    ShowForStandardDesignOnly({sizeEdit_, sizeLabel_});
    adjustSize();
}

}  // namespace mq::ui
