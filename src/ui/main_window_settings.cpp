// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's settings commands: extended settings, project properties,
// program settings and the form-mailer link list.
#include <QAction>
#include <QDialog>
#include <QTreeWidget>

#include "ui/formmailer_dialogs.h"
#include "ui/document_editor.h"
#include "ui/translator.h"
#include "ui/main_window.h"
#include "ui/settings_dialogs.h"
#include "ui/ui_services.h"

namespace mq::ui {

void MainWindow::ConnectSettingsCommands() {
    connect(actExtSettings_, &QAction::triggered, this, &MainWindow::ShowExtSettings);
    connect(actProperties_, &QAction::triggered, this, &MainWindow::ShowProperties);
    connect(actProgramSettings_, &QAction::triggered, this, &MainWindow::ShowProgramSettings);
    connect(actFormMailers_, &QAction::triggered, this, &MainWindow::ShowFormMailerLinks);
}

void MainWindow::ShowExtSettings() {
    RunCommand([this] {
        // Kept for the program's run, so the encoding list remembers its last choice.
        if (!extSettingsDialog_) extSettingsDialog_ = new ExtendedSettingsDialog(this);
        extSettingsDialog_->LoadFromDocument(Doc());
        if (Ui().Exec(*extSettingsDialog_) != QDialog::Accepted) return;
        // The dialog writes into a copy; the step then swaps it in.
        ExtraSettings edited = Doc().extra;
        extSettingsDialog_->SaveTo(edited);
        editor_->ChangeExtraSettings(edited, QStringLiteral("txtUndoExtSettings"));
    });
}

void MainWindow::ShowProperties() {
    RunCommand([this] {
        ProjectSettingsDialog dialog(Doc().extra.properties, this);
        if (Ui().Exec(dialog) != QDialog::Accepted) return;
        ExtraSettings edited = Doc().extra;
        dialog.SaveToObject(edited.properties);
        editor_->ChangeExtraSettings(edited, QStringLiteral("txtUndoProperties"));
    });
}

void MainWindow::ShowProgramSettings() {
    RunCommand([this] {
        if (!programSettingsDialog_) programSettingsDialog_ = new ProgramSettingsDialog(this);
        programSettingsDialog_->PrepareShow();
        if (Ui().Exec(*programSettingsDialog_) != QDialog::Accepted) return;
        programSettingsDialog_->Apply();
        UpdateUndoTexts();  // the steps' names in the new language
        UpdateRecentFiles();  // as many as the settings say now
        // The "Typ" column shows the document, so it carries no key: it follows the language here.
        const std::vector<QString>& kindTexts = KindTexts();
        for (int row = 0; row < itemList_->topLevelItemCount() && row < Doc().fields.Count(); ++row)
            itemList_->topLevelItem(row)->setText(2, kindTexts[Doc().fields[row].Kind()]);
    });
}

void MainWindow::ShowFormMailerLinks() {
    RunCommand([this] {
        {
            FormMailerLinksDialog dialog(this);
            Ui().Exec(dialog);
        }
        // The items follow the file; the document's address stays as it is.
        LoadFormMailers();
    });
}

}  // namespace mq::ui
