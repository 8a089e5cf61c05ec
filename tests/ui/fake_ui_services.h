// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted stand-in for every modal interaction: a test queues the answers
// the user would give and reads back what the program showed. A question that
// comes without a queued answer is recorded as unexpected and answered with
// Cancel (or an empty choice), so a test never hangs on a dialog.
#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/ui_services.h"

namespace mqtest {

class FakeUiServices : public mq::ui::UiServices {
public:
    struct Shown {
        QString kind;  // "message", "information", "question", "error"
        QString title;
        QString text;
    };

    // Scripted answers, used in order.
    std::deque<mq::ui::Answer> answers;
    // Answers of Choose: the index of the button, -1 for a box closed with Escape.
    std::deque<int> choices;
    std::deque<QString> openFileNames;
    std::deque<QString> saveFileNames;
    std::deque<QString> folderNames;
    std::deque<std::optional<QColor>> colours;
    // Each runs one of our own dialogs in place of exec(): fill it in, return the result code.
    std::deque<std::function<int(QDialog&)>> dialogs;

    // What the program did.
    std::vector<Shown> shown;
    std::vector<QString> dialogTitles;    // file dialogs, in order
    std::vector<QString> dialogPresets;   // their preset paths
    std::vector<QString> executedDialogs; // object names of dialogs run through Exec
    std::vector<QString> openedDocuments;
    std::vector<QString> openedUrls;
    std::vector<QStringList> chosenFrom;  // the buttons of each Choose
    // Whether the platform has a program for OpenUrl and OpenDocument; without one, they say
    // so at once.
    bool browserStarts = true;
    QString clipboard;
    int unexpected = 0;

    void ShowMessage(QWidget*, const QString& text) override { shown.push_back({"message", {}, text}); }
    void ShowInformation(QWidget*, const QString& title, const QString& text) override {
        shown.push_back({"information", title, text});
    }
    mq::ui::Answer Ask(QWidget*, mq::ui::QuestionKind kind, const QString& title, const QString& text,
                       bool withCancel) override {
        shown.push_back({kind == mq::ui::QuestionKind::Information ? "question-information" : "question-confirmation",
                         title, text});
        if (answers.empty()) {
            ++unexpected;
            return withCancel ? mq::ui::Answer::Cancel : mq::ui::Answer::No;
        }
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    int Choose(QWidget*, const QString& title, const QString& text, const QStringList& buttons) override {
        shown.push_back({"choice", title, text});
        chosenFrom.push_back(buttons);
        if (choices.empty()) {
            ++unexpected;
            return -1;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    QString GetOpenFileName(QWidget*, const QString& title, const QString& preset, const QString&) override {
        dialogTitles.push_back(title);
        dialogPresets.push_back(preset);
        return Next(openFileNames);
    }
    QString GetSaveFileName(QWidget*, const QString& title, const QString& preset, const QString&,
                            const QString&) override {
        dialogTitles.push_back(title);
        dialogPresets.push_back(preset);
        return Next(saveFileNames);
    }
    QString GetExistingFolder(QWidget*, const QString& title, const QString& preset) override {
        dialogTitles.push_back(title);
        dialogPresets.push_back(preset);
        return Next(folderNames);
    }
    std::optional<QColor> PickColor(QWidget*, const QColor&) override {
        if (colours.empty()) {
            ++unexpected;
            return std::nullopt;
        }
        auto c = colours.front();
        colours.pop_front();
        return c;
    }
    int Exec(QDialog& dialog) override {
        executedDialogs.push_back(dialog.objectName());
        if (dialogs.empty()) {
            ++unexpected;
            return QDialog::Rejected;
        }
        auto handler = std::move(dialogs.front());
        dialogs.pop_front();
        return handler(dialog);
    }
    void ShowError(QWidget*, const QString& message, const QString& internal) override {
        shown.push_back({"error", message, internal});
    }
    void OpenDocument(const QString& path, std::function<void()> failed) override {
        openedDocuments.push_back(path);
        if (!browserStarts) failed();
    }
    void OpenUrl(const QString& url, std::function<void()> failed) override {
        openedUrls.push_back(url);
        if (!browserStarts) failed();
    }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    QString ClipboardText() override { return clipboard; }
    // Long work runs at once, here; a true in `longWorkCancels` has the user cancel the next
    // one (after it ran: its result must then be dropped).
    std::deque<bool> longWorkCancels;
    std::vector<QString> longWorkLabels;
    bool RunLong(QWidget*, const QString& label, std::function<void()> work) override {
        longWorkLabels.push_back(label);
        work();
        if (longWorkCancels.empty()) return true;
        const bool cancel = longWorkCancels.front();
        longWorkCancels.pop_front();
        return !cancel;
    }

    // The shown entries of one kind.
    std::vector<Shown> Of(const QString& kind) const {
        std::vector<Shown> result;
        for (const auto& s : shown)
            if (s.kind == kind) result.push_back(s);
        return result;
    }

private:
    QString Next(std::deque<QString>& queue) {
        if (queue.empty()) {
            ++unexpected;
            return {};
        }
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace mqtest
