// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/templates_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <vector>

#include "settings/field_templates.h"
#include "settings/program_settings.h"
#include "ui/error_text.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

// The dialog is modal. Its window title and captions carry keys, so SetLanguage in showEvent can
// translate them.
FieldTemplatesDialog::FieldTemplatesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmVorlagen");
    setWindowTitle("Vorlagen verwalten");
    SetTag(this, TextKey::ManageTemplates);
    setModal(true);

    auto* group = new QGroupBox("Vorlagen", this);
    group->setObjectName("grpVorlagen");
    SetTag(group, TextKey::Templates);
    templateList_ = new QListWidget(group);
    templateList_->setObjectName("lstVorlagen");
    NameControl(templateList_, {TextKey::Templates});
    // Only one row can be selected, so DeleteSelected always deletes a single template.
    templateList_->setSelectionMode(QAbstractItemView::SingleSelection);
    templateList_->setMinimumSize(300, 220);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(templateList_);

    btDelete_ = new QPushButton(QString::fromUtf8("&Vorlage l\xC3\xB6schen"), this);
    btDelete_->setObjectName("btDelete");
    SetTag(btDelete_, TextKey::DeleteTemplate);
    // Because the delete button is not auto-default, Enter falls to Close and never deletes by
    // accident.
    btDelete_->setAutoDefault(false);
    btClose_ = new QPushButton(QString::fromUtf8("&Schlie\xC3\x9F" "en"), this);
    btClose_->setObjectName("btClose");
    SetTag(btClose_, TextKey::Close);
    btClose_->setDefault(true);
    connect(btDelete_, &QPushButton::clicked, this, &FieldTemplatesDialog::DeleteSelected);
    // Close only accepts. Every deletion has already been written to the store, so there is
    // nothing left to save.
    connect(btClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btDelete_);
    buttons->addStretch(1);
    buttons->addWidget(btClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
}

// Only std::exception is caught and reported; any other exception passes through to the caller.
template <class F>
void FieldTemplatesDialog::Guarded(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Ui().ShowMessage(this, ErrorText(e));
    }
}

// The store is read before the list is cleared, so a failed read leaves the previous rows in
// place.
void FieldTemplatesDialog::RefreshList() {
    const std::vector<std::string> names = FieldTemplateStore::Load(ProgramSetting().Platform());
    templateList_->clear();
    for (const std::string& name : names) templateList_->addItem(ToQString(name));
}

void FieldTemplatesDialog::DeleteSelected() {
    const int index = templateList_->currentRow();
    // A row can be current without being selected, so both conditions are checked before anything
    // is asked.
    if (index < 0 || templateList_->selectedItems().isEmpty()) return;
    // Fixed texts: this question is not translated.
    const Answer answer = Ui().Ask(this, QuestionKind::Confirmation, QString::fromUtf8("Eintrag l\xC3\xB6schen"),
                                   QString::fromUtf8("Diesen Eintrag l\xC3\xB6schen?"), false);
    if (answer != Answer::Yes) return;
    Guarded([&] {
        // The row number is passed as the store position; this holds because the list was last
        // filled straight from the store. If the deletion raises, the refresh is skipped and the
        // message is shown.
        FieldTemplateStore::DeleteField(ProgramSetting().Platform(), index);
        RefreshList();
    });
}

// The texts are translated before the list is read. A failed read is shown as a message, but the
// dialog still opens, with the rows it had.
void FieldTemplatesDialog::showEvent(QShowEvent* event) {
    SetLanguage(this);
    Guarded([this] { RefreshList(); });
    QDialog::showEvent(event);
}

}  // namespace mq::ui
