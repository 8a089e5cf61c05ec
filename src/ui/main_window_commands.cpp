// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's page commands: the code view, export to a file, the
// browser preview, the copy to the clipboard; and the small commands around
// the page's settings: mail-text placeholders, the copy-to-sender rule, the
// link tests and the help commands.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QDir>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

#include "export/accessible_page.h"
#include "export/export_factory.h"
#include "export/export_context.h"
#include "export/page_design.h"
#include "export/page_file.h"
#include "export/page_libraries.h"
#include "export/receiver_config.h"
#include "export/receiver_update.h"
#include "settings/program_settings.h"
#include "model/errors.h"
#include "ui/code_view.h"
#include "ui/error_text.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/publish_command.h"
#include "ui/preview_folder.h"
#include "ui/qt_reporter.h"
#include "ui/receiver_written_dialog.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {

const QString kCheckUrlQuery = "?action=checkurl";
const QString kPreviewFileName = "tempqvform.htm";
// How long the status line says where an export went.
constexpr int kStatusMessageMs = 15000;
// Pages up to this size go into the code view even while it is off screen.
constexpr size_t kPageShownOffScreen = 256 * 1024;

// The names a field must have for the sender's copy to find an address.
const char* const kSenderAddressNames[] = {"email", "Email", "EMail", "EMAIL"};

// The designer's words for notes of the form mailer and the export.
QStringList NoteTexts(const std::vector<ReceiverNote>& notes) {
    QStringList texts;
    for (const ReceiverNote& note : notes) texts << LanguageText(note.key).replace("%1", QString::fromStdString(note.arg));
    return texts;
}

// Lets the event loop run for a while instead of freezing the window.
void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Checks every mouse press on "Kopie an Absender" before the box sees it: a
// copy to the sender needs a field holding the sender's address, so without
// one the press is refused, explained and the box left unticked.
class SenderCopyGuard : public QObject {
public:
    SenderCopyGuard(MainWindow* window, QCheckBox* box) : QObject(box), window_(window), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (watched != box_ || !press || window_->HasSenderAddressField()) return false;
        Ui().ShowInformation(window_, LanguageText("MsgInformation"), LanguageText("txtMainFrmEmailField"));
        box_->setChecked(false);  // through the binding, so the document follows
        return true;
    }

private:
    MainWindow* window_;
    QCheckBox* box_;
};

// File errors of an export or a preview are shown to the user as plain messages.
QtReporter& FileErrorReporter() {
    static QtReporter reporter;
    return reporter;
}

}  // namespace

void MainWindow::ConnectPageCommands() {
    connect(actExport_, &QAction::triggered, this, &MainWindow::CommandExport);
    connect(actExportReceiver_, &QAction::triggered, this, &MainWindow::CommandExportReceiver);
    connect(actPublish_, &QAction::triggered, this, &MainWindow::CommandPublish);
    connect(actPublishTarget_, &QAction::triggered, this, &MainWindow::CommandPublishTarget);
    connect(actPreview_, &QAction::triggered, this, &MainWindow::CommandPreview);
    connect(actCopyHtml_, &QAction::triggered, this, &MainWindow::CommandCopyHtml);

    // The code view always shows the page as the document stands when its tab comes up.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = pageControl_->widget(index);
        if (page && page->isAncestorOf(codeView_)) RunCommand([this] { GenerateHTML(); });
    });

    connect(actHelp_, &QAction::triggered, this, &MainWindow::ShowHelp);
}

void MainWindow::GuardSenderCopy(QCheckBox* box) { box->installEventFilter(new SenderCopyGuard(this, box)); }

void MainWindow::TestFormMailerLink() { OpenUrlOrSay(this, formMailerList_->currentText() + kCheckUrlQuery); }

void MainWindow::ShowHelp() {
    // The help lies beside the program, one folder per interface language.
    const AppFolders& platform = ProgramSetting().Platform();
    std::string page = platform.GetApplicationFolder("help/" + ProgramSetting().LanguageShort() + "/index.html");
    if (!AppFolders::FileExists(page)) page = platform.GetApplicationFolder("help/en/index.html");
    ShowHelpPage(QString::fromStdString(page));
}

void MainWindow::ShowFormMailerHelp() {
    const std::string page = ProgramSetting().GetHelpFormmailHtmFile();
    ShowHelpPage(QString::fromStdString(ProgramSetting().Platform().GetApplicationFolder(page)));
}

void MainWindow::ShowHelpPage(const QString& page) {
    // Without a program for web pages the help is still there: in a window of our own.
    Ui().OpenDocument(page, [self = QPointer<MainWindow>(this), page] {
        if (!self) return;
        const QString question = LanguageText("txtNoBrowserHelp").replace("%1", QDir::toNativeSeparators(page));
        if (Ui().Ask(self, QuestionKind::Information, LanguageText("MsgInformation"), question, false) != Answer::Yes)
            return;
        if (!self->helpWindow_) self->helpWindow_ = new HelpWindow(self);
        self->helpWindow_->ShowPage(page);
    });
}

std::string MainWindow::GenerateHTML(const QString& pageFile) {
    ExportContext context = ExportContext::FromProgramSettings(Doc());
    // The page names its form as the form mailer's configuration labels it: by the project's file name.
    if (HasFileName) context.formName = ToUtf8(QFileInfo(CurrentFileName).fileName());
    const PageDesign& design = PageDesign::ForExport(Doc().formType);
    if (!pageFile.isEmpty()) context.librariesFolder = LibrariesAddressFor(Doc(), design, ToUtf8(pageFile));
    const std::string page = ExportFactory::GenerateHTML(design, context);
    // A long page costs the view time and memory by the line: while the view is not on screen
    // it is emptied instead, and showing its tab makes the page again.
    if (codeView_->isVisible() || page.size() < kPageShownOffScreen)
        codeView_->SetPage(page);
    else
        codeView_->clear();
    return page;
}

bool MainWindow::ExportHTMLFile(const QString& fileName, const std::string& html) {
    try {
        WritePageLibraries(ProgramSetting().Platform(), html, ToUtf8(fileName));
    } catch (const FileAccessError& e) {
        Ui().ShowMessage(this, ErrorText(e));
        return false;
    }
    return mq::ExportHTMLFile(Doc(), ToUtf8(fileName), html, FileErrorReporter());
}

QString MainWindow::ExportPreset() const {
    const QString folder = DocumentFolder();
    if (!folder.isEmpty()) return folder + QFileInfo(CurrentFileName).completeBaseName() + ".html";
    return LastExportFolder.isEmpty() ? QString::fromStdString(AppFolders::GetHomeDir()) : LastExportFolder;
}

void MainWindow::CommandExport() {
    RunCommand([this] {
        const QString path = Ui().GetSaveFileName(this, "Export", ExportPreset(), "HTML-Datei|*.html;*.htm", ".html");
        if (path.isEmpty()) return;
        LastExportFolder = QFileInfo(path).absolutePath();
        if (!LastExportFolder.endsWith('/')) LastExportFolder += '/';
        if (!ExportHTMLFile(path, GenerateHTML(path))) return;
        statusBar()->showMessage(LanguageText("txtExportedTo").arg(QDir::toNativeSeparators(path)), kStatusMessageMs);
        const QStringList warnings = NoteTexts(FormWarnings(Doc(), PageDesign::ForExport(Doc().formType))) +
                                     NoteTexts(accessible::CaptionWarnings(Doc()));
        if (!warnings.isEmpty()) Ui().ShowInformation(this, LanguageText("MsgInformation"), warnings.join("\n\n"));
    });
}

void MainWindow::CommandExportReceiver() {
    RunCommand([this] {
        const QString folder = Ui().GetExistingFolder(this, LanguageText(TextKey::ChooseFormMailerFolder),
                                                      DocumentFolder().isEmpty() ? ExportPreset() : DocumentFolder());
        if (folder.isEmpty()) return;
        ProgramSettings& settings = ProgramSetting();
        const std::string source = settings.Platform().GetApplicationFolder("receiver");
        const int key = settings.Read(kFormMailerKey);
        const std::string language = settings.LanguageShort();
        const std::string label = HasFileName ? ToUtf8(QFileInfo(CurrentFileName).fileName()) : std::string();
        WrittenReceiver written = WriteReceiverForForm(Doc(), source, ToUtf8(folder), key, language, label);
        // What the form should not go out with comes first; where the form mailer lies and what to do with it,
        // the dialog's steps say.
        QStringList texts = NoteTexts(FormWarnings(Doc(), ReceiverDesign(Doc())));
        for (const ReceiverNote& note : written.notes)
            if (note.key != "txtReceiverWritten") texts += NoteTexts({note});
        const QString address = ProposedReceiverAddress(ToQString(Doc().formMailer),
                                                        ToQString(Doc().thanksPage), QFileInfo(folder).fileName());
        // The address the user takes goes through the list, so it is one step to undo; the form
        // mailer's configuration follows it at once: 'from' and 'address' depend on it.
        const auto takeAddress = [&, this](const QString& taken) {
            SetFormMailerAddress(taken);
            QStringList said;
            try {
                const std::vector<ReceiverNote> notes =
                    UpdateReceiverConfig(Doc(), source, ToUtf8(folder), key, language, label, written);
                for (const ReceiverNote& note : notes) {
                    if (note.key == "txtReceiverWritten") continue;  // the dialog's steps say where it lies
                    const QString text = NoteTexts({note}).first();
                    if (!texts.contains(text) && !said.contains(text)) said << text;
                }
            } catch (const std::exception& e) {
                said << ErrorText(e);
            }
            return said;
        };
        ReceiverWrittenDialog next(folder, texts, address, takeAddress, this);
        Ui().Exec(next);
    });
}

void MainWindow::CommandPublish() {
    RunCommand([this] { Publish(*this); });
}

void MainWindow::CommandPublishTarget() {
    RunCommand([this] { EditPublishTarget(*this); });
}

void MainWindow::SetFormMailerAddress(const QString& address) { formMailerList_->setEditText(address); }

void MainWindow::CommandPreview() {
    // The pauses run the event loop; a second click meanwhile must not start a second preview.
    if (previewRunning_) return;
    previewRunning_ = true;
    QPointer<MainWindow> self(this);
    RunCommand([this, &self] {
        // A folder of this designer's own: the shared temporary folder would let another user
        // read the page, be refused it, or plant a link the page is written through.
        QString error;
        const QString path = preview_->FilePath(kPreviewFileName, &error);
        if (path.isEmpty()) {
            Ui().ShowMessage(this, LanguageText("txtPreviewFolderError").arg(error));
            return;
        }
        if (QFileInfo::exists(path)) QFile::remove(path);
        // The browser may still hold the old file: give it a moment before the new one comes.
        Pause(50);
        if (!self) return;
        const std::string page = GenerateHTML(path);
        // A write that failed has been reported; the browser is asked all the same.
        ExportHTMLFile(path, page);
        Pause(100);
        if (!self) return;
        OpenDocumentOrSay(this, path);
    });
    if (self) previewRunning_ = false;
}

void MainWindow::CommandCopyHtml() {
    RunCommand([this] {
        const std::string page = GenerateHTML();
        // The page line by line as the code view shows it: the encoding of a page file does not apply here.
        Ui().SetClipboardText(CodeView::PageLines(page, CodeView::PlatformLineEnd()));
        QString message = LanguageText("txtMainFrmCopyToClipboard1");
        // Only a page file has a folder beside it; the copy keeps the CDN links.
        if (KeepsLibrariesBeside(Doc(), PageDesign::ForExport(Doc().formType)))
            message += "\n\n" + LanguageText("txtLibrariesCdnNote");
        Ui().ShowInformation(this, LanguageText("txtMainFrmCopyToClipboard2"), message);
    });
}

void MainWindow::InsertPlaceholder() {
    if (placeholderList_->count() == 0 || placeholderList_->currentIndex() < 0) return;
    // Replaces the selection, or goes in at the cursor; the binding passes it on to the document.
    QTextCursor cursor = mailTextEdit_->textCursor();
    cursor.insertText("{#" + placeholderList_->currentText() + "#}");
    mailTextEdit_->setTextCursor(cursor);
    mailTextEdit_->setFocus();
}

bool MainWindow::HasSenderAddressField() const {
    for (const auto& field : Doc().fields)
        for (const char* name : kSenderAddressNames)
            if (field->name == name) return true;
    return false;
}

}  // namespace mq::ui
