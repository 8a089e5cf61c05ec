// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/open_save_dialog_helper.h"

#include "ui/ui_services.h"

namespace mq::ui {

const QString TOpenSaveDialogHelper::kFilter = "Mailquill Datei (*.qvf)|*.qvf|Alle Dateien (*.*)|*.*";
const QString TOpenSaveDialogHelper::kOpenTitle = QString::fromUtf8("Datei \xC3\xB6" "ffnen / Open File");
const QString TOpenSaveDialogHelper::kSaveTitle = "Datei speichern / Save File";
const QString TOpenSaveDialogHelper::kDefaultExt = ".qvf";
const QString TOpenSaveDialogHelper::kDefaultFileName = "formular.qvf";

QString TOpenSaveDialogHelper::OpenDialogQvf(QWidget* owner, const QString& fileName) {
    const QString proposed = fileName.isEmpty() ? kDefaultFileName : GetFileName(fileName);
    return Ui().GetOpenFileName(owner, kOpenTitle, proposed, kFilter);
}

QString TOpenSaveDialogHelper::SaveDialogQvf(QWidget* owner, const QString& preset) {
    return Ui().GetSaveFileName(owner, kSaveTitle, preset, kFilter, kDefaultExt);
}

}  // namespace mq::ui
