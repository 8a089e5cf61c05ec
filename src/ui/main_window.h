// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The designer's main window. It shows the one open document (held by its
// DocumentEditor) on six tabs; every setting control changes it at once through
// the editor and shows it again after every load, new document, undo and redo.
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "ui/document_editor.h"
#include "ui/ui_services.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QUndoStack;
class QWidget;

namespace mq::ui {

class SettingBinder;
class BootstrapDesignPanel;
class StandardDesignPanel;
class AboutDialog;
class ExtendedSettingsDialog;
class ProgramSettingsDialog;
class CodeView;
class FieldDialog;
class HelpWindow;
class PreviewFolder;
class RecoveryKeeper;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Prepares the per-user data files and fills the field-template list.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open document: the single source of truth for fields and settings. The
    // window only shows it; every change is a step of its editor.
    const mq::Document& Doc() const { return editor_->Doc(); }
    DocumentEditor& Editor() { return *editor_; }
    SettingBinder& Binder() { return *binder_; }
    // Every change to the document is a step here; new and open clear it.
    QUndoStack& UndoStack() { return editor_->History(); }
    AboutDialog& AboutBox() { return *aboutBox_; }

    // File state: the project file the document is saved to; empty while unnamed.
    QString CurrentFileName;
    bool HasFileName = false;
    // Folder of the last HTML export in this run (with its final separator).
    QString LastExportFolder;

    // Rebuilds the field list view and the mail-text placeholder list from the
    // fields, and shows the design panel of the current form type.
    void UpdateUI();
    // 0 Standard, 1 Bootstrap: shows that type's design panel and sets the
    // type's default table width; any other value does nothing.
    void HandleComboFormTypeSelection(int index);
    // Loads a project in place of the document, all or nothing; a failure is
    // shown in the error dialog and leaves the document, its file, its undo
    // history and its modified state as they were. As a template the document
    // stays unnamed.
    // True when it was loaded.
    bool LoadFile(const QString& fileName, bool asTemplate);
    // Tests that the file exists and is a ".qvf" (any case), then loads it.
    void OpenFile(const QString& fileName);
    // The project open dialog; cancelling changes nothing.
    void ExecuteOpenDialog();
    // The form-type chooser, then a new unnamed document from the default
    // project of the user's language (or the chooser's "Öffnen").
    void FileNew();
    // Writes the document to fileName and makes it the document's file.
    // Raises when the file cannot be written (the old file stays intact).
    void FileSave(const QString& fileName);
    // Replaces the form-mailer list's items with the stored links, keeping the document's address.
    void LoadFormMailers();
    // Fills the template list with the stored field templates' names.
    void SetTemplates();
    // Files dropped on the window: after the save question, the first one is
    // loaded, without any test of its name.
    void DropFiles(const QStringList& paths);
    // The document differs from its saved state (or, unnamed, from the new document it was).
    bool IsModified() const;
    // A project named on the command line: when the window first appears it is
    // opened instead of the new-document chooser.
    void SetStartupFile(const QString& fileName) { startupFile_ = fileName; }
    // Whether the first document offers the recovery copies other designers left
    // behind (not when the start is only timed).
    void SetOfferRecovery(bool offer) { offerRecovery_ = offer; }
    // While the document has unsaved changes, its recovery copy is written at most
    // this long after a change (a minute; tests take less).
    void SetRecoveryInterval(int milliseconds);
    RecoveryKeeper& Recovery() { return *recovery_; }
    // The folder of this designer's previews (made by the first preview, removed with the window).
    PreviewFolder& Previews() { return *preview_; }
    // Offers each recovery copy of a designer that no longer runs: restore it (as the
    // document, with unsaved changes, under its project's name), discard it, or decide
    // later (kept for the next start). True when one was restored.
    bool OfferRecovery();

    int GetFieldNr(const QString& name) const;
    bool ContainsCalendarField() const { return Doc().ContainsCalendarField(); }

    // Menu and toolbar commands (each shows an unexpected failure as a message).
    void CommandNew();     // "Neu": save question, then FileNew
    void CommandOpen();    // "Öffnen": save question, then the open dialog
    void CommandSave();    // "Speichern"
    void CommandSaveAs();  // "Speichern unter"
    void ShowAboutBox();   // "Info"
    // The settings commands (main_window_settings.cpp).
    void ShowExtSettings();      // "Erweiterte Einstellungen": fill, show, on OK copy back
    void ShowProperties();       // "Eigenschaften": the five project properties
    void ShowProgramSettings();  // "Programmeinstellungen": language, then every window translated again
    void ShowFormMailerLinks();  // "Formmailer-Links verwalten", then LoadFormMailers

    // The page commands (main_window_commands.cpp).
    // The page of the current form type, shown in the code view. Raises what
    // the export raises; the code view then keeps what it showed. A page meant
    // for `pageFile` links the libraries folder beside that file when the
    // document keeps its libraries there.
    std::string GenerateHTML(const QString& pageFile = QString());
    // Writes a page in the document's encoding, after the libraries it links
    // into the folder beside it; a file error is shown to the user and gives
    // false, and a page whose libraries could not be written is not written.
    bool ExportHTMLFile(const QString& fileName, const std::string& html);
    void CommandExport();      // "HTML Export"
    void CommandExportReceiver();  // the form mailer for this form, with its configuration
    void CommandPublish();         // "Veröffentlichen": page and form mailer onto the target, then the checks
    void CommandPublishTarget();   // "Ziel der Veröffentlichung…"
    // The form's "Pfad zum FormMailer", as one step to undo (through its list, as typing would).
    void SetFormMailerAddress(const QString& address);
    void CommandPreview();     // "Vorschau"
    void CommandCopyHtml();    // "HTML-Quelltext kopieren"
    void InsertPlaceholder();  // "Einfügen" on the "Mailtext" tab
    // The link test of the form mailer's address: its check query is appended even when
    // the address holds a query already.
    void TestFormMailerLink();
    void ShowHelp();             // "Hilfe" and F1: the help pages beside the program, in the interface language
    void ShowFormMailerHelp();   // "Hilfe" of the form-mailer group: the local help page
    // A help page in the platform's program for web pages; without one, after a question,
    // in the window of our own.
    void ShowHelpPage(const QString& page);
    // That window, once it was asked for.
    HelpWindow* Help() const { return helpWindow_; }
    // The form has a field the sender's copy can go to ("email" and its three spellings).
    bool HasSenderAddressField() const;

    // The text of the status line: the project file's path or "unbenannt.qvf".
    QString StatusText() const;

    // The field commands of the "Felder" tab (main_window_fields.cpp). Each
    // changes the field list, then rebuilds the list view; a failure (a broken
    // template store) is shown as a message and leaves the form as it was.
    void AddField(mq::FieldKind kind);  // a field-kind menu entry: the kind's dialog, appended on OK
    void EditField();                    // "Bearbeiten": the selected field in its kind's dialog
    void DeleteField();                  // "Löschen", after the question
    void MoveFieldUp();
    void MoveFieldDown();
    void MoveField(int from, int to);  // a row dragged to another place, or up and down
    void InsertTemplate();   // "Einfügen": the template selected in cboVorlagen, appended
    void DuplicateField();   // "Duplizieren": a copy with free names right after the selected field
    // The recent projects in the "Datei" menu, numbered; opening a missing one removes it.
    void UpdateRecentFiles();
    void OpenRecentFile(const QString& path);
    // A project just opened or saved goes to the top of the list.
    void RememberRecentFile(const QString& fileName);
    void FieldAsTemplate();  // "Feld als Vorlage": the selected field stored as a template
    void ManageTemplates();  // "&Vorlagen verwalten", then SetTemplates
    void ShowFieldKindMenu();  // "Neu": the field-kind menu at the mouse position
    QMenu* FieldKindMenu() const { return fieldKindMenu_; }
    // The selected row of the field list, -1 without one.
    int SelectedField() const;

signals:
    // The window is on screen with its first (still empty) document.
    void FirstDocumentShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What happens once when the window first appears.
    void FormShow();
    // Asks whether to save; false when the user cancelled the question or, after
    // "Yes", the save dialog. A failed save raises, so nothing is discarded after it.
    bool AskToSave(QuestionKind kind);
    // "Speichern" and "Speichern unter": false when the save dialog was cancelled; a
    // failed write raises.
    bool Save();
    bool SaveAs();
    // Runs a command; an unexpected failure becomes a plain message box, the
    // program's default error report.
    void RunCommand(const std::function<void()>& command);
    void SetStatusFile(const QString& path);
    // The window's title: the document's file name, its modified marker, the program's name.
    void UpdateTitle();
    // Writes the recovery copy of a document with unsaved changes.
    void WriteRecoveryCopy();
    // The error dialog of a project that could not be opened.
    void ShowOpenError(const QString& fileName, const std::exception& error);
    void ShowDesignPanel(int formType);
    // The folder of the document's project file with its final "/"; "" while unnamed.
    QString DocumentFolder() const;
    // Where the page export starts: beside the project, as "<project name>.html"; for an
    // unnamed document the last export's folder, else the home folder.
    QString ExportPreset() const;
    // Connects the page commands and the help command.
    void ConnectPageCommands();
    // "Kopie an Absender" can only be ticked while a field holds the sender's address.
    void GuardSenderCopy(QCheckBox* box);

    // Building the window (main_window_pages.cpp).
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    QTabWidget* CreatePageControl();
    QWidget* CreateFieldsPage();
    QWidget* CreateSettingsPage();
    QWidget* CreateCaptionsPage();
    QWidget* CreateCssPage();
    QWidget* CreateMailTextPage();
    QWidget* CreateHtmlCodePage();
    void ConnectSettingsCommands();  // main_window_settings.cpp
    void ConnectFieldCommands();     // main_window_fields.cpp
    // The language key of a field kind's name: the "Typ" column's text and the field-kind menu's caption.
    static int FieldKindKey(mq::FieldKind kind);
    // The dialog of a kind that lives for the program's run, made on first use.
    FieldDialog* LifetimeFieldDialog(mq::FieldKind kind);
    // The dialog for one add (`newField`) or edit of a field of the kind, ready to be filled:
    // the kind's lifetime dialog, or one made for this use and owned by `perUse`. Null for a
    // kind without a dialog.
    FieldDialog* FieldDialogFor(mq::FieldKind kind, bool newField, std::unique_ptr<FieldDialog>& perUse);

    // The "Typ" column's texts by field kind in the current language.
    const std::vector<QString>& KindTexts();
    // After a step changed some rows: the placeholder list follows the fields, `row` is selected.
    void FieldRowsChanged(int row);
    // What a step changed, shown: a field's row of the list, or the dialogs' settings.
    void FieldInserted(int row);
    void FieldRemoved(int row);
    void FieldReplaced(int row);
    void FieldMoved(int from, int to);
    void SettingsChanged();
    // The field commands that need a selected field are on only with one.
    void UpdateFieldActions();
    // The undo and redo actions name the step they would take back or do again.
    void UpdateUndoTexts();

    DocumentEditor* editor_ = nullptr;
    SettingBinder* binder_ = nullptr;
    AboutDialog* aboutBox_ = nullptr;
    ExtendedSettingsDialog* extSettingsDialog_ = nullptr;  // made on first use, then kept
    ProgramSettingsDialog* programSettingsDialog_ = nullptr;    // made on first use, then kept
    std::map<mq::FieldKind, FieldDialog*> fieldDialogs_;  // by field kind; made on first use, then kept
    QMenu* fieldKindMenu_ = nullptr;
    CodeView* codeView_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;  // made when first asked for
    bool previewRunning_ = false;
    QTimer* startupTimer_ = nullptr;
    std::unique_ptr<RecoveryKeeper> recovery_;
    std::unique_ptr<PreviewFolder> preview_;
    QTimer* recoveryTimer_ = nullptr;
    bool offerRecovery_ = true;
    bool shown_ = false;
    QString startupFile_;

    QTabWidget* pageControl_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QTreeWidget* itemList_ = nullptr;
    QComboBox* templateList_ = nullptr;
    QComboBox* placeholderList_ = nullptr;
    QStringList placeholders_;  // the items of placeholderList_
    std::string kindTextsLanguage_;  // the language of kindTexts_
    std::vector<QString> kindTexts_;  // by kind number
    QPlainTextEdit* mailTextEdit_ = nullptr;
    QComboBox* formMailerList_ = nullptr;
    QComboBox* comboFormType_ = nullptr;
    QLineEdit* tableWidthEdit_ = nullptr;
    StandardDesignPanel* standardPanel_ = nullptr;
    BootstrapDesignPanel* bootstrapPanel_ = nullptr;

    // Actions shared by the menus, the toolbar and the buttons of the tabs.
    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actSaveAs_ = nullptr;
    QAction* actProperties_ = nullptr;
    QAction* actExtSettings_ = nullptr;
    QAction* actExit_ = nullptr;
    QAction* actCopyHtml_ = nullptr;
    QAction* actFieldEdit_ = nullptr;
    QAction* actFieldDelete_ = nullptr;
    QAction* actFieldUp_ = nullptr;
    QAction* actFieldDown_ = nullptr;
    QAction* actFieldDuplicate_ = nullptr;
    QAction* actAsTemplate_ = nullptr;
    QAction* actUndo_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QAction* actRedo_ = nullptr;
    QAction* actExport_ = nullptr;
    QAction* actExportReceiver_ = nullptr;
    QAction* actPublish_ = nullptr;
    QAction* actPublishTarget_ = nullptr;
    QAction* actPreview_ = nullptr;
    QAction* actTemplates_ = nullptr;
    QAction* actFormMailers_ = nullptr;
    QAction* actProgramSettings_ = nullptr;
    QAction* actHelp_ = nullptr;
    QAction* actInfo_ = nullptr;
};

}  // namespace mq::ui
