// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal interaction of the designer goes through this one interface:
// message boxes and questions, file dialogs, the colour picker, our own modal
// dialogs, opening documents and addresses, and the clipboard. The program
// installs the Qt implementation; GUI tests install a scripted fake that
// answers the next question and records what was shown, so no test ever
// waits for a real modal dialog.
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace mq::ui {

enum class Answer { Ok, Yes, No, Cancel };

enum class QuestionKind {
    Information,   // an information dialog with Yes/No(/Cancel)
    Confirmation,  // a confirmation dialog with Yes/No(/Cancel)
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // A plain message box with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // An information box with a title and an OK button.
    virtual void ShowInformation(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with Yes and No, and Cancel when `withCancel`.
    virtual Answer Ask(QWidget* parent, QuestionKind kind, const QString& title, const QString& text,
                       bool withCancel) = 0;

    // A question with buttons of its own, the first the default and the last the one
    // Escape presses; returns the index of the button pressed, -1 when the box was
    // closed otherwise.
    virtual int Choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) = 0;

    // File dialogs; an empty text means the user cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& title, const QString& presetPath,
                                    const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& title, const QString& presetPath,
                                    const QString& filter, const QString& defaultSuffix) = 0;

    // A folder to write into, an existing one or a new name typed in (the caller
    // makes it); an empty text means the user cancelled.
    virtual QString GetExistingFolder(QWidget* parent, const QString& title, const QString& presetPath) = 0;

    // The platform's colour picker; nothing when cancelled.
    virtual std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) = 0;

    // Runs one of our own dialogs modally and returns its result code
    // (QDialog::Accepted, QDialog::Rejected or a code of the dialog's own).
    virtual int Exec(QDialog& dialog) = 0;

    // The error dialog: a language text as message and the failure's details.
    virtual void ShowError(QWidget* parent, const QString& message, const QString& internalInformation) = 0;

    // Opens a file with its default application, or an address in the browser;
    // the text is handed over as one argument, never through a shell. `failed` runs,
    // at once or a little later, when no program could show it (none is set up for
    // web pages, say).
    virtual void OpenDocument(const QString& path, std::function<void()> failed) = 0;
    virtual void OpenUrl(const QString& url, std::function<void()> failed) = 0;

    virtual void SetClipboardText(const QString& text) = 0;
    virtual QString ClipboardText() = 0;

    // Runs `work` on a thread of its own while the window stays responsive; when it takes
    // more than a moment, a dialog with `label` shows that it runs and offers Cancel. True
    // when the work is done; false when the user cancelled it: the work may still be running
    // then, so it must own whatever it writes, and its result is dropped.
    virtual bool RunLong(QWidget* parent, const QString& label, std::function<void()> work) = 0;
};

// The services the program uses: Qt's (qt_ui_services.h) unless a test installed
// its fake; installing nullptr goes back to Qt's.
UiServices& Ui();
void SetUiServices(std::unique_ptr<UiServices> services);

// Open an address or a file; when no program could show it, the user is told so
// in the interface language instead of seeing nothing happen.
void OpenUrlOrSay(QWidget* parent, const QString& url);
void OpenDocumentOrSay(QWidget* parent, const QString& path);

}  // namespace mq::ui
