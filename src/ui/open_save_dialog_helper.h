// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file dialogs: one place that knows the title, the filter, the
// default extension and the proposed name, so "Öffnen" and "Speichern unter"
// always look alike. Both run through the UI services, so tests answer them.
#include <QString>

class QWidget;

namespace mq::ui {

class OpenSaveDialogHelper {
public:
    static const QString kFilter;          // "Mailquill Datei (*.qvf)|*.qvf|Alle Dateien (*.*)|*.*"
    static const QString kOpenTitle;       // "Datei öffnen / Open File"
    static const QString kSaveTitle;       // "Datei speichern / Save File"
    static const QString kDefaultExt;      // ".qvf"
    static const QString kDefaultFileName; // "formular.qvf", proposed when the caller gives no name

    // Shows the project open dialog and returns the chosen path, or "" when
    // the user cancelled. The preset is `fileName` (through GetFileName; a
    // folder ending in "/" opens there), or "formular.qvf" when it is empty.
    static QString OpenDialogQvf(QWidget* owner, const QString& fileName);
    // Shows the project save dialog at `preset` (a folder, or a folder and the
    // proposed name) and returns the chosen path, or "" when the user cancelled.
    static QString SaveDialogQvf(QWidget* owner, const QString& preset);

    static QString GetFileName(const QString& name) { return name; }
};

}  // namespace mq::ui
