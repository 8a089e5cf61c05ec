// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The very first start asks for the program language before any language table has been read, so this dialog
// shows all four languages at once and is never translated.
#include <QDialog>
#include <QString>

namespace mq::ui {

class LanguageSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageSelectionDialog(QWidget* parent = nullptr);

    // The language name of the flag that was clicked ("Deutsch", "English", "Français", "Italiano"), or an
    // empty string when the dialog was closed without a choice.
    QString SelectedLanguage() const;

private:
    void Choose(const QString& language);

    QString selected_;
};

}  // namespace mq::ui
