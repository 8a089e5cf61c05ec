// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folder_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <utility>

namespace mq::ui {

FolderDialog::FolderDialog(QWidget* parent, const QString& title, const QString& preset)
    : QFileDialog(parent, title, preset) {
    setObjectName("FolderDialog");
    // The platform's own dialogs refuse a folder that is not there; Qt's lets us decide.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's dialog leaves two of its lists without the label beside them, so a screen
    // reader names them by their value only.
    const std::pair<const char*, const char*> named[] = {{"lookInLabel", "lookInCombo"},
                                                         {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto& [labelName, listName] : named) {
        auto* label = findChild<QLabel*>(labelName);
        auto* list = findChild<QComboBox*>(listName);
        if (label && list && !label->buddy()) label->setBuddy(list);
    }
}

void FolderDialog::accept() {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
        const QFileInfo folder(chosen.first());
        // A new name in a folder that exists: taken as it is, made by the caller.
        if (!folder.exists() && folder.absoluteDir().exists()) {
            newFolder_ = QDir::cleanPath(folder.absoluteFilePath());
            QDialog::done(QDialog::Accepted);
            return;
        }
    }
    newFolder_.clear();
    QFileDialog::accept();
}

QString FolderDialog::ChosenFolder() const {
    if (result() != QDialog::Accepted) return {};
    if (!newFolder_.isEmpty()) return newFolder_;
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace mq::ui
