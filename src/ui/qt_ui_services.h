// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's UI services: Qt's message boxes, dialogs and desktop services,
// and the slot that holds the services in use (Ui() in ui_services.h). Apart
// from the interface, since the error dialog they show uses the interface in turn.
#include "ui/ui_services.h"

namespace mq::ui {

class QtUiServices : public UiServices {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowInformation(QWidget* parent, const QString& title, const QString& text) override;
    Answer Ask(QWidget* parent, QuestionKind kind, const QString& title, const QString& text,
               bool withCancel) override;
    int Choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) override;
    QString GetOpenFileName(QWidget* parent, const QString& title, const QString& presetPath,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& title, const QString& presetPath, const QString& filter,
                            const QString& defaultSuffix) override;
    QString GetExistingFolder(QWidget* parent, const QString& title, const QString& presetPath) override;
    std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) override;
    int Exec(QDialog& dialog) override;
    void ShowError(QWidget* parent, const QString& message, const QString& internalInformation) override;
    void OpenDocument(const QString& path, std::function<void()> failed) override;
    void OpenUrl(const QString& url, std::function<void()> failed) override;
    void SetClipboardText(const QString& text) override;
    QString ClipboardText() override;
    bool RunLong(QWidget* parent, const QString& label, std::function<void()> work) override;
};

// How long work runs before its dialog comes, in milliseconds.
inline constexpr int kLongWorkDialogDelayMs = 400;

// Turns the "a|*.x|b|*.y" filter texts of the project into Qt's "a;;b" form.
QString QtFileFilter(const QString& pipeFilter);

}  // namespace mq::ui
