// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_ui_services.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QUrl>

#include "ui/desktop_opener.h"
#include "ui/error_dialog.h"
#include "ui/folder_dialog.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {
// A function-local static, so the slot exists from its first use on and stays empty until Ui or
// SetUiServices fills it.
std::unique_ptr<UiServices>& Slot() {
    static std::unique_ptr<UiServices> services;
    return services;
}
}  // namespace

// The slot lives here, beside the services it falls back to.
UiServices& Ui() {
    auto& slot = Slot();
    // Without services set beforehand, as by a test, the first call creates the Qt ones, and later
    // calls reuse them.
    if (!slot) slot = std::make_unique<QtUiServices>();
    return *slot;
}

// Passing nullptr empties the slot, so the next call to Ui creates fresh Qt services.
void SetUiServices(std::unique_ptr<UiServices> services) { Slot() = std::move(services); }

// Turns name|patterns pairs into Qt's form: "Forms|*.htm;*.html" becomes "Forms (*.htm *.html)",
// and pairs are joined by ";;". A trailing name without patterns is dropped, a name that already
// has "(" keeps its own text, and an empty filter gives "".
QString QtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        if (!name.contains('(')) name += " (" + patterns + ")";
        filters << name;
    }
    return filters.join(";;");
}

void QtUiServices::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

void QtUiServices::ShowInformation(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

Answer QtUiServices::Ask(QWidget* parent, QuestionKind kind, const QString& title, const QString& text,
                         bool withCancel) {
    // Only QuestionKind::Information gets the information icon, and Cancel is offered only when
    // withCancel is set.
    QMessageBox box(kind == QuestionKind::Information ? QMessageBox::Information : QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
                    parent);
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        // Any other outcome, such as closing the box, counts as Cancel when Cancel was offered and
        // as No otherwise.
        default: return withCancel ? Answer::Cancel : Answer::No;
    }
}

// Returns the index of the clicked caption, or -1 when the box ends without one of them; the first
// caption is the default and the last answers Escape.
int QtUiServices::Choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::ActionRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
    }
    box.exec();
    return added.indexOf(box.clickedButton());
}

QString QtUiServices::GetOpenFileName(QWidget* parent, const QString& title, const QString& presetPath,
                                      const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, presetPath, QtFileFilter(filter));
}

QString QtUiServices::GetSaveFileName(QWidget* parent, const QString& title, const QString& presetPath,
                                      const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, presetPath, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix may come with or without its dot: ".html" becomes "html", the form QFileDialog
    // expects.
    dialog.setDefaultSuffix(defaultSuffix.startsWith('.') ? defaultSuffix.mid(1) : defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString QtUiServices::GetExistingFolder(QWidget* parent, const QString& title, const QString& presetPath) {
    FolderDialog dialog(parent, title, presetPath);
    dialog.exec();
    return dialog.ChosenFolder();
}

std::optional<QColor> QtUiServices::PickColor(QWidget* parent, const QColor& initial) {
    const QColor colour = QColorDialog::getColor(initial, parent);
    // QColorDialog returns an invalid colour when the user cancels, and that becomes no value.
    if (!colour.isValid()) return std::nullopt;
    return colour;
}

int QtUiServices::Exec(QDialog& dialog) { return dialog.exec(); }

void QtUiServices::ShowError(QWidget* parent, const QString& message, const QString& internalInformation) {
    ErrorDialog::ShowDialog(parent, message, internalInformation);
}

void QtUiServices::OpenDocument(const QString& path, std::function<void()> failed) {
    DesktopOpener::Open(QUrl::fromLocalFile(path), std::move(failed));
}

void QtUiServices::OpenUrl(const QString& url, std::function<void()> failed) {
    DesktopOpener::Open(QUrl(url), std::move(failed));
}

void QtUiServices::SetClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

QString QtUiServices::ClipboardText() { return QApplication::clipboard()->text(); }

// Returns false only when the user pressed Cancel; the work is not stopped then but runs to its
// end on its own thread.
bool QtUiServices::RunLong(QWidget* parent, const QString& label, std::function<void()> work) {
    // The thread goes once its work is done, also after a cancel, when no one waits for it.
    QThread* thread = QThread::create(std::move(work));
    thread->setObjectName("MailquillLongWork");
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // deleteLater can remove the thread while the loops below run events, and the QPointer then
    // turns null instead of dangling.
    QPointer<QThread> running(thread);
    // A range of 0 to 0 makes the bar a busy indicator, and with auto-reset and auto-close off,
    // only the loop decides when it goes.
    QProgressDialog progress(label, StripAccelerators(LanguageText(TextKey::Cancel)), 0, 0, parent);
    progress.setObjectName("LongWorkProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // One loop serves both waits and quits on whichever comes first: the work's end, Cancel, or
    // the timer.
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    thread->start();
    // First a moment in which the window takes no input (what the user does meanwhile comes
    // after): short work ends there without a dialog. Then the dialog, modal, with Cancel.
    const auto working = [&running] { return running && !running->isFinished(); };
    if (working()) {
        QTimer::singleShot(kLongWorkDialogDelayMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Work that ended during the first wait skips this, so no dialog is ever shown, and
    // wasCanceled stays false.
    if (working()) {
        progress.show();
        loop.exec();
    }
    return !progress.wasCanceled();
}

}  // namespace mq::ui
