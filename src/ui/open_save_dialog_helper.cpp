// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/open_save_dialog_helper.h"

#include "ui/ui_services.h"

namespace mq::ui {

// Label and pattern alternate, separated by "|"; the open and the save dialog both hand this same
// text to the UI services.
const QString OpenSaveDialogHelper::kFilter = "Mailquill Datei (*.qvf)|*.qvf|Alle Dateien (*.*)|*.*";
const QString OpenSaveDialogHelper::kOpenTitle = QString::fromUtf8("Datei \xC3\xB6" "ffnen / Open File");
const QString OpenSaveDialogHelper::kSaveTitle = "Datei speichern / Save File";
const QString OpenSaveDialogHelper::kDefaultExt = ".qvf";
const QString OpenSaveDialogHelper::kDefaultFileName = "formular.qvf";

QString OpenSaveDialogHelper::OpenDialogQvf(QWidget* owner, const QString& fileName) {
    // An empty name proposes kDefaultFileName; any other name goes through GetFileName, which
    // returns it unchanged, so "C:/forms/a.qvf" is proposed as given.
    const QString proposed = fileName.isEmpty() ? kDefaultFileName : GetFileName(fileName);
    return Ui().GetOpenFileName(owner, kOpenTitle, proposed, kFilter);
}

// The preset goes through as given, with no default name, and kDefaultExt is passed along to the
// save call.
QString OpenSaveDialogHelper::SaveDialogQvf(QWidget* owner, const QString& preset) {
    return Ui().GetSaveFileName(owner, kSaveTitle, preset, kFilter, kDefaultExt);
}

}  // namespace mq::ui
