// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "export/html_tools.h"
#include "export/page_design.h"
#include "model/errors.h"
#include "model/field_kinds.h"
#include "settings/field_templates.h"
#include "settings/form_mailers.h"
#include "settings/open_project.h"
#include "settings/program_settings.h"
#include "ui/about_box.h"
#include "ui/code_view.h"
#include "ui/document_editor.h"
#include "ui/design_panels.h"
#include "ui/error_text.h"
#include "ui/form_type_dialog.h"
#include "ui/open_save_dialog_helper.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/preview_folder.h"
#include "ui/program_icons.h"
#include "ui/recovery.h"

namespace mq::ui {

namespace {

const QString kUnnamed = "unbenannt.qvf";

// The name of a step in the interface language. A step's text is a language key, so
// it follows a change of language; "txtUndoChange|KEY" names the setting by its caption
// ("KEY+KEY" by several words).
QString StepText(const QString& step) {
    const int bar = step.indexOf('|');
    if (bar < 0) return LanguageText(ToUtf8(step));
    QStringList words;
    for (const QString& key : step.mid(bar + 1).split('+')) words << CaptionAsName(LanguageText(ToUtf8(key)));
    return LanguageText(ToUtf8(step.left(bar))).arg(words.join(' '));
}

// Takes the undo and redo keys from a text box of the window, so that they reach the
// window's actions and act on the document's history: the box's own history would
// take back the typed text and an inserted placeholder at once and go no further.
class DocumentUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo)) return false;
        // Not overridden: the shortcut goes to the window's action. A key press that still
        // arrives (the action is off: nothing to take back) is swallowed.
        event->ignore();
        return true;
    }
};

// A field's row of the list; `kindTexts` are the "Typ" column's texts by kind.
QTreeWidgetItem* FieldRow(const FormField& field, const std::vector<QString>& kindTexts) {
    QStringList cells{ToQString(field.name), ToQString(HtmlTools::StripHTML(field.label)),
                      kindTexts[field.Kind()], field.required ? QStringLiteral("X") : QString()};
    // The message cell exists only for a mandatory field that has one.
    if (field.required && !field.errorMessage.empty()) cells << ToQString(field.errorMessage);
    return new QTreeWidgetItem(cells);
}

// The names the mail text can take as placeholders, in field order.
QStringList PlaceholderNames(const Document& document) {
    QStringList names;
    for (const auto& field : document.fields)
        if (FieldKindOf(field->Kind()).hasPlaceholder) names << ToQString(field->name);
    return names;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TfrmMain");
    setWindowIcon(ProgramIcon("mailquill"));
    setAcceptDrops(true);

    editor_ = new DocumentEditor(this);
    binder_ = new SettingBinder(*editor_, this);
    CreateActions();
    CreateMenus();
    CreateToolBar();

    pageControl_ = CreatePageControl();
    pageControl_->addTab(CreateFieldsPage(), "Felder");
    pageControl_->addTab(CreateSettingsPage(), "Einstellungen");
    pageControl_->addTab(CreateCaptionsPage(), "Beschriftungen");
    pageControl_->addTab(CreateCssPage(), "CSS");
    pageControl_->addTab(CreateMailTextPage(), "Mailtext");
    pageControl_->addTab(CreateHtmlCodePage(), "HTML-Code");
    pageControl_->setCurrentIndex(0);
    setCentralWidget(pageControl_);
    // One pair of keys for the main tabs wherever the focus is, as Qt's tab widgets have
    // them: also in the field list, in a text box and inside the design panel's own tabs.
    const std::pair<const char*, QKeyCombination> tabKeys[] = {{"actNextTab", Qt::CTRL | Qt::Key_PageDown},
                                                               {"actPreviousTab", Qt::CTRL | Qt::Key_PageUp}};
    for (const auto& [name, key] : tabKeys) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        const int step = key.key() == Qt::Key_PageDown ? 1 : -1;
        connect(action, &QAction::triggered, this, [this, step] {
            const int count = pageControl_->count();
            pageControl_->setCurrentIndex((pageControl_->currentIndex() + step + count) % count);
        });
        addAction(action);
    }

    statusLabel_ = new QLabel(kUnnamed, this);
    statusLabel_->setObjectName("lblStatusFile");
    statusBar()->addWidget(statusLabel_, 1);

    ConnectSettingsCommands();
    ConnectPageCommands();
    ConnectFieldCommands();
    // Every text box of the document; the code view's find field keeps its own keys.
    auto* undoKeys = new DocumentUndoKeys(this);
    for (QWidget* box : findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box)) && !codeView_->isAncestorOf(box))
            box->installEventFilter(undoKeys);
    }
    connect(comboFormType_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Only the user's choice sets the type's table width; a load keeps the stored one.
        // The type and its width are one step to undo.
        if (binder_->Refreshing() || index < 0) return;
        editor_->BeginStep(binder_->StepName(SettingId::formType));
        binder_->Change(SettingId::formType, index);
        HandleComboFormTypeSelection(index);
        editor_->EndStep();
    });
    ShowDesignPanel(Doc().formType);

    // Undo and redo show a setting again in its control; what depends on it follows.
    connect(binder_, &SettingBinder::SettingShown, this, [this] { ShowDesignPanel(Doc().formType); });
    // The window shows what the steps change.
    connect(editor_, &DocumentEditor::FieldInserted, this, &MainWindow::FieldInserted);
    connect(editor_, &DocumentEditor::FieldRemoved, this, &MainWindow::FieldRemoved);
    connect(editor_, &DocumentEditor::FieldReplaced, this, &MainWindow::FieldReplaced);
    connect(editor_, &DocumentEditor::FieldMoved, this, &MainWindow::FieldMoved);
    connect(editor_, &DocumentEditor::ExtraSettingsChanged, this, &MainWindow::SettingsChanged);
    connect(editor_, &DocumentEditor::Replaced, this, &MainWindow::UpdateUI);
    QUndoStack* history = &editor_->History();
    connect(actUndo_, &QAction::triggered, history, &QUndoStack::undo);
    connect(actRedo_, &QAction::triggered, history, &QUndoStack::redo);
    connect(history, &QUndoStack::indexChanged, this, &MainWindow::UpdateUndoTexts);
    connect(history, &QUndoStack::cleanChanged, this, &MainWindow::UpdateUndoTexts);
    connect(history, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });

    // The recovery copy follows the unsaved changes: written at most a minute after a
    // change, gone once the document is back at its saved state.
    recovery_ = std::make_unique<RecoveryKeeper>(
        QString::fromStdString(ProgramSetting().Platform().GetApplicationDataFolder("recovery")));
    preview_ = std::make_unique<PreviewFolder>();
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setObjectName("RecoveryTimer");
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(60 * 1000);
    connect(recoveryTimer_, &QTimer::timeout, this, &MainWindow::WriteRecoveryCopy);
    connect(history, &QUndoStack::indexChanged, this, [this] {
        if (IsModified() && !recoveryTimer_->isActive()) recoveryTimer_->start();
    });
    connect(history, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!clean) return;
        recoveryTimer_->stop();
        recovery_->Remove();
    });
    UpdateUndoTexts();
    UpdateTitle();
    UpdateRecentFiles();

    aboutBox_ = new AboutDialog(this);

    startupTimer_ = new QTimer(this);
    startupTimer_->setObjectName("StartupTimer");
    startupTimer_->setSingleShot(true);
    startupTimer_->setInterval(100);
    connect(startupTimer_, &QTimer::timeout, this, [this] {
        RunCommand([this] {
            if (offerRecovery_ && OfferRecovery()) return;
            if (startupFile_.isEmpty()) {
                FileNew();
            } else if (!QFileInfo(startupFile_).isFile()) {
                Ui().ShowMessage(this, LanguageText("txtMainFrmFileNotFound"));
            } else {
                // The desktop also hands over projects it recognised by their
                // content under another name, so the ending is not tested here.
                LoadFile(startupFile_, false);
            }
        });
    });

    // The seed field templates in the user's language (asked before, at a first start).
    ConfigFile::Init(ProgramSetting().Platform(), ProgramSetting().LanguageShort());
    RunCommand([this] { SetTemplates(); });
    resize(980, 700);
}

MainWindow::~MainWindow() {
    // The children go after this body, and their last signals (a list emptied, a stack
    // cleared) must not reach a window that is no longer one.
    itemList_->disconnect(this);
    editor_->History().disconnect(this);
    editor_->disconnect(this);
    binder_->disconnect(this);
}

void MainWindow::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        Ui().ShowMessage(this, ErrorText(e));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void MainWindow::FormShow() {
    SetLanguage(this);
    LoadFormMailers();
    SetStatusFile(QString());
    UpdateUI();
    bootstrapPanel_->ShowFirstPage();
    // The chooser of the first document comes once the window is on screen.
    startupTimer_->start();
    emit FirstDocumentShown();
}

void MainWindow::SetStatusFile(const QString& path) {
    statusLabel_->setText(path.isEmpty() ? kUnnamed : path);
    UpdateTitle();
}

void MainWindow::UpdateTitle() {
    // The file's name, the marker while it differs from what is saved ("[*]"), the program.
    const QString name = HasFileName && !CurrentFileName.isEmpty() ? QFileInfo(CurrentFileName).fileName() : kUnnamed;
    setWindowTitle(QString(name).replace("[*]", "[[*]]") + "[*] \u2013 Mailquill");
    setWindowModified(IsModified());
}

bool MainWindow::IsModified() const { return editor_->IsModified(); }

void MainWindow::SetRecoveryInterval(int milliseconds) { recoveryTimer_->setInterval(milliseconds); }

void MainWindow::WriteRecoveryCopy() {
    if (!IsModified()) return;
    try {
        recovery_->Write(Doc(), HasFileName ? CurrentFileName : QString());
    } catch (const std::exception& e) {
        // The work itself is untouched; the user hears of it once a minute at most.
        statusBar()->showMessage(LanguageText("txtRecoveryNotWritten").arg(ErrorText(e)));
    }
}

bool MainWindow::OfferRecovery() {
    for (const RecoveryCopy& copy : recovery_->Orphans()) {
        const QString name =
            copy.originalFile.isEmpty() ? kUnnamed : QDir::toNativeSeparators(copy.originalFile);
        const QString when = InterfaceLocale().toString(copy.written, QLocale::ShortFormat);
        const int choice = Ui().Choose(this, LanguageText("txtRecoveryTitle"),
                                       LanguageText("txtRecoveryOffer").arg(name, when),
                                       {LanguageText("txtRecoveryRestore"), LanguageText("txtRecoveryDiscard"),
                                        LanguageText("txtRecoveryLater")});
        if (choice == 1) {
            RecoveryKeeper::Discard(copy);
        } else if (choice == 0) {
            // A copy that cannot be read has been reported; it stays for another try.
            if (!LoadFile(copy.copyFile, true)) continue;
            if (!copy.originalFile.isEmpty()) {
                HasFileName = true;
                CurrentFileName = copy.originalFile;
                SetStatusFile(copy.originalFile);
            }
            // The copy holds changes that were never saved.
            editor_->MarkUnsaved();
            // This designer's own copy takes over before the orphan goes.
            WriteRecoveryCopy();
            RecoveryKeeper::Discard(copy);
            return true;
        }
        // Later: it stays for the next start.
    }
    return false;
}

void MainWindow::ShowOpenError(const QString& fileName, const std::exception& error) {
    Ui().ShowError(this, OpenErrorText(QDir::toNativeSeparators(fileName), error), TechnicalDetails(error));
}

QString MainWindow::StatusText() const { return statusLabel_->text(); }

void MainWindow::ShowDesignPanel(int formType) {
    const PageDesign* design = PageDesign::ForFormType(formType);
    if (!design) return;
    standardPanel_->setVisible(design == &PageDesign::Standard());
    bootstrapPanel_->setVisible(design == &PageDesign::Bootstrap());
}

void MainWindow::HandleComboFormTypeSelection(int index) {
    const PageDesign* design = PageDesign::ForFormType(index);
    if (!design) return;
    ShowDesignPanel(index);
    tableWidthEdit_->setText(design->TableWidth());
}

const std::vector<QString>& MainWindow::KindTexts() {
    // The language and its table are files: they are read once per list or row, and the
    // table once per language.
    const std::string language = ProgramSetting().Read(mq::kLanguage);
    if (kindTexts_.empty() || language != kindTextsLanguage_) {
        const Translator texts = Translator::Current();
        for (const FieldKindInfo& kind : FieldKinds()) {
            if (kind.kind >= static_cast<int>(kindTexts_.size())) kindTexts_.resize(kind.kind + 1);
            kindTexts_[kind.kind] = texts.Text(FieldKindKey(kind.kind));
        }
        kindTextsLanguage_ = language;
    }
    return kindTexts_;
}

void MainWindow::UpdateUI() {
    ShowDesignPanel(Doc().formType);
    kindTexts_.clear();  // a whole new list reads the language table afresh

    itemList_->setUpdatesEnabled(false);
    itemList_->clear();
    placeholderList_->clear();
    placeholders_ = PlaceholderNames(Doc());
    QList<QTreeWidgetItem*> rows;
    rows.reserve(Doc().fields.Count());
    const std::vector<QString>& kindTexts = KindTexts();
    for (const auto& field : Doc().fields) rows << FieldRow(*field, kindTexts);
    itemList_->addTopLevelItems(rows);
    placeholderList_->addItems(placeholders_);
    itemList_->setUpdatesEnabled(true);
    UpdateFieldActions();
}

// A step changes one row: only that row is made again. The list always shows the
// editor's document, since every change of its fields is a step or a new document.
void MainWindow::FieldInserted(int row) {
    itemList_->insertTopLevelItem(row, FieldRow(Doc().fields[row], KindTexts()));
    FieldRowsChanged(row);
}

void MainWindow::FieldRemoved(int row) {
    const int count = Doc().fields.Count();
    delete itemList_->takeTopLevelItem(row);
    FieldRowsChanged(count == 0 ? -1 : std::min(row, count - 1));
}

void MainWindow::FieldReplaced(int row) {
    delete itemList_->takeTopLevelItem(row);
    itemList_->insertTopLevelItem(row, FieldRow(Doc().fields[row], KindTexts()));
    FieldRowsChanged(row);
}

void MainWindow::FieldMoved(int from, int to) {
    itemList_->insertTopLevelItem(to, itemList_->takeTopLevelItem(from));
    FieldRowsChanged(to);
}

void MainWindow::FieldRowsChanged(int row) {
    // A step changes one run of the placeholder list at most: the equal ends stay as they are.
    // They are compared in the copy of the list's items, which is cheaper to read than the list.
    const QStringList names = PlaceholderNames(Doc());
    const int count = static_cast<int>(placeholders_.size());
    const int wanted = static_cast<int>(names.size());
    int front = 0;
    while (front < count && front < wanted && placeholders_[front] == names[front]) ++front;
    int back = 0;
    while (back < count - front && back < wanted - front && placeholders_[count - 1 - back] == names[wanted - 1 - back])
        ++back;
    for (int i = count - back - 1; i >= front; --i) placeholderList_->removeItem(i);
    placeholderList_->insertItems(front, names.mid(front, wanted - front - back));
    placeholders_ = names;
    // Selecting updates the field commands; without a row to select they follow the list as it is.
    if (row >= 0 && row < itemList_->topLevelItemCount()) itemList_->setCurrentItem(itemList_->topLevelItem(row));
    UpdateFieldActions();
}

void MainWindow::UpdateFieldActions() {
    const int row = SelectedField();
    for (QAction* a : {actFieldEdit_, actFieldDelete_, actFieldDuplicate_, actAsTemplate_}) a->setEnabled(row >= 0);
    actFieldUp_->setEnabled(row > 0);
    actFieldDown_->setEnabled(row >= 0 && row + 1 < Doc().fields.Count());
}

void MainWindow::SettingsChanged() {
    // The dialogs' settings show nowhere in the field list; the list stays as it is.
    binder_->RefreshAll();
    ShowDesignPanel(Doc().formType);
}

void MainWindow::UpdateUndoTexts() {
    auto named = [](const QString& action, const QString& step) {
        return step.isEmpty() ? action : action + ": " + StepText(step);
    };
    const QUndoStack& history = editor_->History();
    // The menu and the tool tip name the step; the toolbar's button keeps its short caption,
    // so that it keeps its width and the buttons beside it stay where they are.
    const std::pair<QAction*, const char*> actions[] = {{actUndo_, "txtUndo"}, {actRedo_, "txtRedo"}};
    for (const auto& [action, key] : actions) {
        const QString text = named(LanguageText(key), action == actUndo_ ? history.undoText() : history.redoText());
        action->setText(text);
        action->setIconText(LanguageText(key));
        action->setToolTip(text);
    }
    actUndo_->setEnabled(history.canUndo());
    actRedo_->setEnabled(history.canRedo());
}

int MainWindow::GetFieldNr(const QString& name) const { return Doc().GetFieldNr(ToUtf8(name)); }

bool MainWindow::LoadFile(const QString& fileName, bool asTemplate) {
    // The first address the user sees in the list, not a fresh read of the stored one.
    const std::string firstLink = formMailerList_->count() > 0 ? ToUtf8(formMailerList_->itemText(0)) : std::string();
    try {
        // A large project takes a while to read: on a thread of its own, behind a dialog that
        // can cancel it. The read fills a copy, which the document becomes only once complete.
        struct Reading {
            Document document;
            std::exception_ptr error;
        };
        auto reading = std::make_shared<Reading>();
        reading->document = editor_->SettingsCopy();
        const std::string path = ToUtf8(fileName);
        const bool read = Ui().RunLong(
            this, LanguageText("txtOpeningProject").replace("%1", QDir::toNativeSeparators(fileName)),
            [reading, path, firstLink] {
                try {
                    OpenProject(reading->document, path, [firstLink] { return firstLink; });
                } catch (...) {
                    reading->error = std::current_exception();
                }
            });
        // Cancelled: the document, its name, its history and its state are as they were.
        if (!read) return false;
        if (reading->error) std::rethrow_exception(reading->error);
        editor_->Replace(std::move(reading->document));
        if (!asTemplate) {
            HasFileName = true;
            CurrentFileName = fileName;
            SetStatusFile(fileName);
            RememberRecentFile(fileName);
        }
        return true;
    } catch (const std::exception& e) {
        // The document, its name, its history and its modified state are as they were.
        ShowOpenError(fileName, e);
        return false;
    }
}

void MainWindow::OpenFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        Ui().ShowMessage(this, LanguageText("txtMainFrmFileNotFound"));
        return;
    }
    if (info.suffix().compare("qvf", Qt::CaseInsensitive) != 0) {
        Ui().ShowMessage(this, LanguageText("txtMainFrmExtUnknown"));
        return;
    }
    LoadFile(fileName, false);
}

void MainWindow::UpdateRecentFiles() {
    for (QAction* action : recentActions_) {
        fileMenu_->removeAction(action);
        // It may be the one being triggered right now: it goes once that is over.
        action->setObjectName(QString());
        action->deleteLater();
    }
    recentActions_.clear();
    int number = 0;
    for (const std::string& file : ProgramSetting().RecentFiles()) {
        const QString path = ToQString(file);
        ++number;
        // Numbered with an accelerator, as desktop editors do; "&&" keeps a "&" of the path.
        const QString caption =
            (number < 10 ? "&" + QString::number(number) : QString::number(number)) + "  " + QString(path).replace("&", "&&");
        auto* action = new QAction(caption, fileMenu_);
        action->setObjectName(QString("actRecentFile%1").arg(number));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        fileMenu_->insertAction(recentSeparator_, action);
        recentActions_ << action;
    }
    recentSeparator_->setVisible(!recentActions_.isEmpty());
}

void MainWindow::RememberRecentFile(const QString& fileName) {
    ProgramSetting().AddRecentFile(ToUtf8(QFileInfo(fileName).absoluteFilePath()));
    UpdateRecentFiles();
}

void MainWindow::OpenRecentFile(const QString& path) {
    RunCommand([this, path] {
        if (!QFileInfo(path).isFile()) {
            Ui().ShowMessage(this, LanguageText("txtMainFrmFileNotFound") + "\n" + path);
            ProgramSetting().RemoveRecentFile(ToUtf8(path));
            UpdateRecentFiles();
            return;
        }
        if (AskToSave(QuestionKind::Confirmation)) OpenFile(path);
    });
}

QString MainWindow::DocumentFolder() const {
    if (!HasFileName || CurrentFileName.isEmpty()) return {};
    const QString folder = QFileInfo(CurrentFileName).absolutePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

void MainWindow::ExecuteOpenDialog() {
    // Where the work is: the document's folder; an unnamed document proposes the usual name.
    const QString path = OpenSaveDialogHelper::OpenDialogQvf(this, DocumentFolder());
    if (!path.isEmpty()) OpenFile(path);
}

void MainWindow::FileNew() {
    int chosenType = -1;
    {
        FormTypeDialog chooser(this);
        const int result = Ui().Exec(chooser);
        if (result == FormTypeDialog::kOpenResult) {
            ExecuteOpenDialog();
            return;
        }
        // Closing the chooser makes a document too, of the default project's type.
        if (result == QDialog::Accepted) chosenType = chooser.SelectedFormType();
    }

    HasFileName = false;
    CurrentFileName.clear();
    editor_->ClearHistory();
    SetStatusFile(QString());

    const AppFolders& platform = ProgramSetting().Platform();
    std::string project = platform.GetApplicationFolder("default_" + ProgramSetting().LanguageShort() + ".qvf");
    if (!AppFolders::FileExists(project)) project = platform.GetApplicationFolder("default_Deutsch.qvf");
    LoadFile(QString::fromStdString(project), true);

    if (chosenType >= 0) {
        comboFormType_->setCurrentIndex(chosenType);
        HandleComboFormTypeSelection(chosenType);
    }
    // The chosen design is part of the new document, not a step to take back.
    editor_->ClearHistory();
}

void MainWindow::FileSave(const QString& fileName) {
    // A failed save raises here and leaves the document under its old name.
    editor_->Save(ToUtf8(fileName));
    HasFileName = true;
    CurrentFileName = fileName;
    RememberRecentFile(fileName);
    SetStatusFile(fileName);
}

bool MainWindow::AskToSave(QuestionKind kind) {
    // Every change is a step on the undo stack: at its saved state there is nothing to lose.
    if (!IsModified()) return true;
    const Answer answer =
        Ui().Ask(this, kind, LanguageText("txtMainFrmSave2"), LanguageText("txtMainFrmSave1"), true);
    if (answer == Answer::Cancel) return false;
    // "Yes" means keep the work: a save dialog cancelled stops the command as a failed
    // save (which raises) does, and the document, its history and its recovery copy stay.
    if (answer == Answer::Yes) return Save();
    return true;
}

void MainWindow::CommandNew() {
    RunCommand([this] {
        if (AskToSave(QuestionKind::Information)) FileNew();
    });
}

void MainWindow::CommandOpen() {
    RunCommand([this] {
        if (AskToSave(QuestionKind::Confirmation)) ExecuteOpenDialog();
    });
}

void MainWindow::CommandSave() {
    RunCommand([this] { Save(); });
}

void MainWindow::CommandSaveAs() {
    RunCommand([this] { SaveAs(); });
}

bool MainWindow::Save() {
    if (HasFileName && !CurrentFileName.isEmpty()) {
        FileSave(CurrentFileName);
        return true;
    }
    return SaveAs();
}

bool MainWindow::SaveAs() {
    // The document's own name in its folder; an unnamed one in the home folder, by the name it shows.
    const QString folder = DocumentFolder();
    const QString preset = folder.isEmpty()
                               ? QDir(QString::fromStdString(AppFolders::GetHomeDir())).filePath(kUnnamed)
                               : folder + QFileInfo(CurrentFileName).fileName();
    const QString path = OpenSaveDialogHelper::SaveDialogQvf(this, preset);
    if (path.isEmpty()) return false;
    // The new name is taken only once the file is there.
    FileSave(path);
    return true;
}

void MainWindow::ShowAboutBox() {
    SetLanguage(aboutBox_);
    Ui().Exec(*aboutBox_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool close = false;
    RunCommand([this, &close] { close = AskToSave(QuestionKind::Confirmation); });
    if (close) {
        // Closed on purpose: what was not saved was given up.
        recoveryTimer_->stop();
        recovery_->Remove();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::LoadFormMailers() {
    std::vector<std::string> links;
    try {
        links = FormMailerLinkStore::LoadFormMailers(ProgramSetting().Platform());
    } catch (const std::exception& e) {
        // The list stays as it was; the document's address is untouched either way.
        Ui().ShowMessage(this, ErrorText(e));
        return;
    }
    const QString text = formMailerList_->currentText();
    const QSignalBlocker quiet(formMailerList_);
    formMailerList_->clear();
    for (const std::string& link : links) formMailerList_->addItem(ToQString(link));
    formMailerList_->setCurrentIndex(-1);
    formMailerList_->setEditText(text);
}

void MainWindow::SetTemplates() {
    const std::vector<std::string> names = FieldTemplateStore::Load(ProgramSetting().Platform());
    templateList_->clear();
    for (const std::string& name : names) templateList_->addItem(ToQString(name));
}

void MainWindow::DropFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    RunCommand([this, &paths] {
        if (AskToSave(QuestionKind::Confirmation)) LoadFile(paths.first(), false);
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    DropFiles(paths);
}

}  // namespace mq::ui
