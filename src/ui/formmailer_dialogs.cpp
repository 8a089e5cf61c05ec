// SPDX-License-Identifier: GPL-3.0-or-later
// The form-mailer link list and the one-link editor.
#include "ui/formmailer_dialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <vector>

#include "settings/form_mailers.h"
#include "settings/program_settings.h"
#include "ui/error_text.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/program_icons.h"
#include "ui/ui_services.h"
#include "ui/tagged_widgets.h"

namespace mq::ui {

// ---------------------------------------------------------------- link editor

FormMailerLinkDialog::FormMailerLinkDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmFormMailLinkEdit");
    setWindowTitle("Formmailer-Link bearbeiten");
    SetTag(this, TextKey::EditFormMailerLink);
    // A fixed-size dialog with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The group's caption uses the same key as the dialog's title.
    QGroupBox* group = Group("Formmailer-Link bearbeiten", TextKey::EditFormMailerLink, this, "grpLink");
    QLabel* label = Caption("Link", TextKey::Link, group);
    label->setObjectName("lblLink");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linkEdit_ = new QLineEdit("http://", group);
    linkEdit_->setObjectName("edtFormmailLink");
    linkEdit_->setMinimumWidth(380);
    // With the buddy set, the label names the edit for its mnemonic and for screen readers.
    label->setBuddy(linkEdit_);
    btCheckFormmail_ = new QToolButton(group);
    btCheckFormmail_->setObjectName("btCheckFormmail");
    btCheckFormmail_->setAutoRaise(true);
    btCheckFormmail_->setIcon(ProgramIcon("link_test"));
    btCheckFormmail_->setIconSize(QSize(16, 16));
    // Without the icon, the button shows "..." so that it stays visible and clickable.
    if (btCheckFormmail_->icon().isNull()) btCheckFormmail_->setText("...");
    TranslatedHint(btCheckFormmail_, TextKey::TestLink, "Link testen");
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(linkEdit_, 1);
    row->addWidget(btCheckFormmail_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(this));
    // The fixed-size constraint makes the window take its layout's size, matching the fixed-size
    // window flags.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the address confirms, as "OK" does.
    connect(linkEdit_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(btCheckFormmail_, &QToolButton::clicked, this, &FormMailerLinkDialog::TestLink);

    // SetLanguage runs after every child has been created, so every tagged control gets its
    // translation.
    SetLanguage(this);
}

// The text is returned as typed, without trimming or any check.
QString FormMailerLinkDialog::Link() const { return linkEdit_->text(); }

void FormMailerLinkDialog::SetLink(const QString& link) { linkEdit_->setText(link); }

// The query is appended to the text as typed; what happens when the address cannot be opened is
// left to OpenUrlOrSay.
void FormMailerLinkDialog::TestLink() { OpenUrlOrSay(this, linkEdit_->text() + "?action=checkurl"); }

// ---------------------------------------------------------------- link list

FormMailerLinksDialog::FormMailerLinksDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmFormMailerTemplates");
    setWindowTitle("FormMailer-Vorlagen");
    SetTag(this, TextKey::FormMailerLinks);
    setSizeGripEnabled(true);

    // Each action is shared by the menu and the toolbar, so both take the same path.
    actNew_ = MakeAction(this, "actNew", "&Neu", TextKey::New, "new");
    actEdit_ = MakeAction(this, "actEdit", "&Bearbeiten", TextKey::Edit, "edit");
    actDelete_ = MakeAction(this, "actDelete", U("&L\xC3\xB6schen"), TextKey::Delete, "delete");
    actExit_ = MakeAction(this, "actExit", "Verlassen", TextKey::Leave, "exit");
    connect(actNew_, &QAction::triggered, this, &FormMailerLinksDialog::New);
    connect(actEdit_, &QAction::triggered, this, &FormMailerLinksDialog::Edit);
    connect(actDelete_, &QAction::triggered, this, &FormMailerLinksDialog::Delete);
    // Exit goes through reject, as do the close box and Escape in a QDialog, so every way out runs
    // the save question.
    connect(actExit_, &QAction::triggered, this, &FormMailerLinksDialog::reject);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName("MainMenu");
    QMenu* file = menuBar->addMenu("&Datei");
    file->setObjectName("mnuFile");
    SetTag(file, TextKey::MenuFile);
    file->addAction(actNew_);
    file->addAction(actEdit_);
    file->addAction(actDelete_);
    file->addSeparator();
    file->addAction(actExit_);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("ToolBar");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(20, 20));
    for (QAction* action : {actNew_, actEdit_, actDelete_, actExit_}) toolBar->addAction(action);

    lstLinks_ = new QTreeWidget(this);
    lstLinks_->setObjectName("lstLinks");
    NameControl(lstLinks_, {TextKey::FormMailerLink});
    SetTag(lstLinks_, TextKey::MenuFile);  // so that the translation reaches its column
    lstLinks_->setColumnCount(1);
    lstLinks_->setHeaderLabels({"Link zum Formmailer"});
    // The column header gets its own key, so the translation renames it.
    SetColumnTags(lstLinks_, {TextKey::FormMailerLink});
    lstLinks_->setColumnWidth(0, 500);
    lstLinks_->setRootIsDecorated(false);
    lstLinks_->setUniformRowHeights(true);
    // With a single selection, Edit and Delete act on at most one row.
    lstLinks_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLinks_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows cannot be edited in place; a link changes only through the editor dialog.
    lstLinks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstLinks_->setAllColumnsShowFocus(true);
    // A report view with grid lines; a style sheet for the items must also say how a selection looks.
    lstLinks_->setStyleSheet(
        "QTreeWidget::item { border-bottom: 1px solid palette(midlight); padding: 1px; }"
        "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    // A double-click first makes the row current, so Edit acts on the clicked row.
    connect(lstLinks_, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(lstLinks_, 1);
    resize(660, 250);

    SetLanguage(this);
    try {
        // The stored links become rows in the order they are loaded. The message is owned by the
        // parent, because this dialog is not shown yet.
        for (const std::string& link : FormMailerLinkStore::LoadFormMailers(ProgramSetting().Platform()))
            AddRow(ToQString(link));
    } catch (const std::exception& e) {
        // The dialog still opens, without rows; a Yes on closing writes what it holds by then.
        Ui().ShowMessage(parent, ErrorText(e));
    }
}

// Each row holds its link in column 0, which is the only column that Links reads.
void FormMailerLinksDialog::AddRow(const QString& link) { lstLinks_->addTopLevelItem(new QTreeWidgetItem({link})); }

// Rows are read top to bottom, and SaveToFile writes them in this order.
QStringList FormMailerLinksDialog::Links() const {
    QStringList links;
    for (int i = 0; i < lstLinks_->topLevelItemCount(); ++i) links << lstLinks_->topLevelItem(i)->text(0);
    return links;
}

void FormMailerLinksDialog::New() {
    FormMailerLinkDialog editor(this);
    if (Ui().Exec(editor) == QDialog::Accepted) AddRow(editor.Link());
}

void FormMailerLinksDialog::Edit() {
    QTreeWidgetItem* row = lstLinks_->currentItem();
    // The current item can be set without being selected, so both conditions are needed before a
    // row is edited.
    if (!row || !row->isSelected()) return;
    FormMailerLinkDialog editor(this);
    editor.SetLink(row->text(0));
    // Cancel leaves the row's text unchanged.
    if (Ui().Exec(editor) == QDialog::Accepted) row->setText(0, editor.Link());
}

void FormMailerLinksDialog::Delete() {
    QTreeWidgetItem* row = lstLinks_->currentItem();
    if (!row || !row->isSelected()) return;
    // Deleting the item removes it from the tree at once, without asking. Nothing is written until
    // the dialog closes with Yes.
    delete row;
}

// The rows are converted to UTF-8 and handed over as a whole list. Exceptions are not caught here;
// QueryClose reports them.
void FormMailerLinksDialog::SaveToFile() const {
    std::vector<std::string> links;
    for (const QString& link : Links()) links.push_back(ToUtf8(link));
    FormMailerLinkStore::SaveFormMailers(ProgramSetting().Platform(), links);
}

bool FormMailerLinksDialog::QueryClose() {
    // The question is asked on every close, even when nothing changed. Yes saves, No closes
    // without saving, and any other answer keeps the dialog open.
    switch (Ui().Ask(this, QuestionKind::Confirmation, windowTitle(), LanguageText("txtSaveChanges"), true)) {
        case Answer::Yes:
            try {
                SaveToFile();
            } catch (const std::exception& e) {
                // The rows stay, so the user can try again or close without saving.
                Ui().ShowMessage(this, ErrorText(e));
                return false;
            }
            return true;
        case Answer::No: return true;
        default: return false;
    }
}

void FormMailerLinksDialog::reject() {
    // Only an answer that allows closing actually closes the dialog.
    if (QueryClose()) QDialog::reject();
}

}  // namespace mq::ui
