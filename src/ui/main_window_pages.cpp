// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window: actions, menus, toolbar and the six tabs. The
// built-in captions are the German texts; each translated control carries its
// language key. Controls that hold document values never carry a key, so a
// translation can never overwrite what the user typed.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "settings/program_settings.h"
#include "ui/code_view.h"
#include "ui/design_panels.h"
#include "ui/field_list_view.h"
#include "ui/main_window.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"
#include "ui/program_icons.h"
#include "ui/tagged_widgets.h"

namespace mq::ui {

namespace {

// A flat "speed" button showing an action. The button takes the action's text
// without its accelerator mark, so it never competes with the menu bar's keys.
QToolButton* SpeedButton(QAction* action, const char* objectName, QWidget* parent,
                         Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    // The action drives the button: its text, icon, tool tip and enabled state follow the action
    // and a click triggers it, so switching an action off greys every button that shows it.
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    // A flat button that raises only under the mouse; the form-mailer group turns this off again
    // for the two buttons that should look like ordinary push buttons.
    button->setAutoRaise(true);
    // Small 16 px icons, against the 24 px of the main toolbar.
    button->setIconSize(QSize(16, 16));
    return button;
}

// Puts a caption in column 0 and a combo box in column 1 of grid row `row` and returns the box, so
// the caller can bind it to a setting. The items keep the order of `items`, which matters wherever
// the box is bound by index.
QComboBox* AddList(QGridLayout* grid, int row, const char* name, const QString& caption, TextKey key, bool editable,
                   const QStringList& items, QWidget* parent) {
    auto* label = Caption(caption, key, parent);
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    // With NoInsert, pressing Enter in an editable box keeps the typed text as the current text
    // but never appends it as a new item.
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    // The caption's accelerator key moves the focus to the box.
    label->setBuddy(list);
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

// Tab captions share keys with menu titles ("&Einstellungen"); on a tab the
// accelerator mark is dropped so that Alt+E stays the menu's.
class PlainTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // The base class adds the tab first; only then does the new tab's caption exist to lose its
    // '&'.
    void tabInserted(int index) override {
        QTabBar::tabInserted(index);
        Strip();
    }
    // Runs after the bar lays its tabs out again, as it does when a tab's text is set, so a
    // translated caption that brings its '&' back loses it once more.
    void tabLayoutChange() override {
        QTabBar::tabLayoutChange();
        Strip();
    }

private:
    void Strip() {
        for (int i = 0; i < count(); ++i) {
            const QString text = tabText(i);
            // Only captions that hold a mark are rewritten; the rest are left as they are during
            // each layout pass.
            if (text.contains('&')) setTabText(i, StripAccelerators(text));
        }
    }
};

class MainTabs : public QTabWidget {
public:
    // The bar is set in the constructor because QTabWidget expects setTabBar before any tab
    // exists; every tab added later therefore goes through PlainTabBar.
    explicit MainTabs(QWidget* parent) : QTabWidget(parent) { setTabBar(new PlainTabBar(this)); }
};

// A frameless scroll area holding `content`, for a tab whose controls may not fit the window.
QScrollArea* ScrollArea(const char* name, QWidget* content, QWidget* page) {
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    // With a resizable widget the content stretches to the viewport's size, and scroll bars appear
    // only when its minimum size no longer fits.
    scroll->setWidgetResizable(true);
    // No frame, so the page shows no second border inside the tab.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

// Builds every window-level action from object name, German caption, language key and icon name.
// CreateMenus, CreateToolBar, ConnectFieldCommands and CreateSettingsPage use these members, so
// this must run before them.
void MainWindow::CreateActions() {
    actNew_ = MakeAction(this, "actNew", "&Neu", TextKey::New, "new");
    actNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actOpen_ = MakeAction(this, "actOpen", U("\xC3\x96" "&ffnen"), TextKey::Open, "open");
    actOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actSave_ = MakeAction(this, "actSave", "&Speichern", TextKey::Save, "save");
    actSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveAs_ = MakeAction(this, "actSaveAs", "Speichern unter", TextKey::SaveAs, "save_as");
    actProperties_ = MakeAction(this, "actProperties", "Eigensch&aften", TextKey::Properties, "properties");
    actProperties_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actExtSettings_ =
        MakeAction(this, "actExtSettings", "Erweiterte Einstellungen", TextKey::AdvancedSettings, "settings");
    actExit_ = MakeAction(this, "actExit", "&Beenden", TextKey::Exit, "exit");
    // Ctrl+Q also where the platform has no quit key of its own (Windows, some desktops).
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    // Checked first so that Ctrl+Q is not listed twice where the platform's own quit binding
    // already is Ctrl+Q.
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q))) quitKeys << QKeySequence(Qt::CTRL | Qt::Key_Q);
    // setShortcuts keeps the whole list, so every platform binding and Ctrl+Q all close the
    // window.
    actExit_->setShortcuts(quitKeys);
    actCopyHtml_ = MakeAction(this, "actCopyHtml", "HTML-Quelltext kopieren", TextKey::CopyHtmlSource, "copy");
    // No language key: their texts name the step and follow the undo stack (UpdateUndoTexts).
    actUndo_ = new QAction(ProgramIcon("undo"), QString::fromUtf8("R\xC3\xBC" "ckg\xC3\xA4ngig"), this);
    actUndo_->setObjectName("actUndo");
    actUndo_->setShortcuts(QKeySequence::Undo);  // every binding of the platform (Ctrl+Shift+Z and Ctrl+Y for redo)
    actRedo_ = new QAction(ProgramIcon("redo"), "Wiederherstellen", this);
    actRedo_->setObjectName("actRedo");
    // The platform's whole list of redo bindings, as for undo.
    actRedo_->setShortcuts(QKeySequence::Redo);
    actExport_ = MakeAction(this, "actExport", "HTML Export", TextKey::HtmlExport, "export");
    actExportReceiver_ = MakeAction(this, "actExportReceiver", "FormMailer f\u00fcr dieses Formular schreiben\u2026",
                                    TextKey::WriteFormMailer, "formmailer");
    actPublish_ = MakeAction(this, "actPublish", U("Ver\xC3\xB6" "ffentlichen"), TextKey::Publish, "publish");
    actPublishTarget_ = MakeAction(this, "actPublishTarget", U("Ziel der Ver\xC3\xB6" "ffentlichung\xE2\x80\xA6"),
                                   TextKey::PublishTarget, "settings");
    actPreview_ = MakeAction(this, "actPreview", "Vorschau", TextKey::Preview, "preview");
    actTemplates_ = MakeAction(this, "actTemplates", "&Vorlagen verwalten", TextKey::ManageTemplates, "templates");
    actFormMailers_ =
        MakeAction(this, "actFormMailers", "Formmailer-Links verwalten", TextKey::ManageFormMailerLinks, "formmailer");
    actProgramSettings_ =
        MakeAction(this, "actProgramSettings", "Programmeinstellungen", TextKey::ProgramSettings, "settings");
    actHelp_ = MakeAction(this, "actHelp", "&Hilfe", TextKey::Help, "help");
    // The platform's help key rather than a fixed one.
    actHelp_->setShortcut(QKeySequence::HelpContents);
    actInfo_ = MakeAction(this, "actInfo", "&Info", TextKey::About, "info");

    // Only these commands are connected here; the others are wired where their dialogs live.
    connect(actNew_, &QAction::triggered, this, &MainWindow::CommandNew);
    connect(actOpen_, &QAction::triggered, this, &MainWindow::CommandOpen);
    connect(actSave_, &QAction::triggered, this, &MainWindow::CommandSave);
    connect(actSaveAs_, &QAction::triggered, this, &MainWindow::CommandSaveAs);
    // Exit goes through close(), so it raises the same close event as the title bar's close
    // button.
    connect(actExit_, &QAction::triggered, this, &QWidget::close);
    connect(actInfo_, &QAction::triggered, this, &MainWindow::ShowAboutBox);
    // Properties, extended settings, copy, export, preview, the template and
    // form-mailer managers, program settings and help come with their own dialogs.
}

QTabWidget* MainWindow::CreatePageControl() {
    // A MainTabs, so every page caption added later loses its accelerator mark on the tab.
    auto* tabs = new MainTabs(this);
    tabs->setObjectName("PageControl");
    return tabs;
}

void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    // Each menu gets an object name and its language key, so a translation can replace its title;
    // the lambda returns the menu so that actions can be added to it.
    auto addMenu = [bar](const char* name, const QString& title, TextKey key) {
        QMenu* menu = bar->addMenu(title);
        menu->setObjectName(name);
        SetTag(menu, key);
        return menu;
    };
    QMenu* file = addMenu("mnuFile", "&Datei", TextKey::MenuFile);
    file->addAction(actNew_);
    file->addAction(actOpen_);
    file->addSeparator();
    file->addAction(actSave_);
    file->addAction(actSaveAs_);
    file->addSeparator();
    file->addAction(actProperties_);
    file->addSeparator();
    file->addAction(actExtSettings_);
    file->addSeparator();
    // The recent projects come in here (UpdateRecentFiles).
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setObjectName("sepRecentFiles");
    file->addAction(actExit_);
    // Kept so that the menu can be reached after construction.
    fileMenu_ = file;

    QMenu* edit = addMenu("mnuEdit", "&Bearbeiten", TextKey::Edit);
    edit->addAction(actUndo_);
    edit->addAction(actRedo_);
    edit->addSeparator();
    edit->addAction(actCopyHtml_);
    // A menu of its own in the bar, not a submenu of Edit, which ends with the copy command.
    QMenu* exportMenu = addMenu("mnuExport", "E&xport", TextKey::MenuExport);
    exportMenu->addAction(actExport_);
    exportMenu->addAction(actExportReceiver_);
    exportMenu->addSeparator();
    exportMenu->addAction(actPublish_);
    exportMenu->addAction(actPublishTarget_);

    // This title uses the same key as the settings tab; PlainTabBar is what keeps the tab from
    // taking the menu's Alt key.
    QMenu* settings = addMenu("mnuSettings", "&Einstellungen", TextKey::Settings);
    settings->addAction(actTemplates_);
    settings->addAction(actFormMailers_);
    settings->addAction(actProgramSettings_);

    QMenu* help = addMenu("mnuHelp", "&Hilfe", TextKey::Help);
    help->addAction(actHelp_);
    help->addAction(actInfo_);
}

void MainWindow::CreateToolBar() {
    // The string is the bar's window title, which the platform shows where tool bars are toggled.
    QToolBar* bar = addToolBar("Mailquill");
    // QMainWindow::saveState tells bars apart by their object names.
    bar->setObjectName("ToolBar");
    bar->setMovable(false);
    // Text under the icons with 24 px icons, unlike the 16 px speed buttons on the pages.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    // The bar shows the actions in this order; properties, settings and the managers are only in
    // the menus.
    for (QAction* action :
         {actNew_, actOpen_, actSave_, actUndo_, actRedo_, actExport_, actPreview_, actPublish_, actHelp_, actExit_})
        bar->addAction(action);
}

namespace {

// Keys that run a command while a view has the focus. The view would take
// Enter for itself, so they are caught before it sees them.
class ListKeys : public QObject {
public:
    // The filter is a child of the view, so it is deleted with it; the key list is copied, while
    // the actions are not owned.
    ListKeys(QWidget* view, std::initializer_list<std::pair<int, QAction*>> keys) : QObject(view), keys_(keys) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events other than key presses go on to the view unchanged.
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* press = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad flag lets the key through, so Ctrl+Delete or
        // Shift+Enter still reach the view; the keypad flag is allowed because Enter on the number
        // pad comes with it.
        if (press->modifiers() & ~Qt::KeypadModifier) return false;
        for (const auto& [key, action] : keys_) {
            if (press->key() != key) continue;
            // The first entry whose key matches triggers its action, and returning true keeps the
            // press from the view; a key with no entry returns false and the view handles it.
            action->trigger();
            return true;
        }
        return false;
    }

private:
    // Pairs of a Qt key code and the action it triggers, searched in the order given.
    std::vector<std::pair<int, QAction*>> keys_;
};

}  // namespace

// Builds the field tab: page-level actions, a row of speed buttons with the template list, and the
// field list, whose selection, keys and context menu all lead back to the same actions.
QWidget* MainWindow::CreateFieldsPage() {
    QWidget* page = Page("tabFelder", TextKey::PageFields);

    // These actions belong to the page, not to the window, so their shortcuts work only where they
    // are added to a widget below.
    auto* actFieldNew = MakeAction(page, "actFieldNew", "&Neu", TextKey::New, "new");
    auto* actFieldEdit = MakeAction(page, "actFieldEdit", "&Bearbeiten", TextKey::Edit, "edit");
    auto* actFieldDelete = MakeAction(page, "actFieldDelete", U("&L\xC3\xB6schen"), TextKey::Delete, "delete");
    auto* actFieldUp = MakeAction(page, "actFieldUp", "Nach oben", TextKey::MoveUp, "up");
    auto* actFieldDown = MakeAction(page, "actFieldDown", "Nach unten", TextKey::MoveDown, "down");
    auto* actInsertTemplate = MakeAction(page, "actInsertTemplate", U("Einf\xC3\xBCgen"), TextKey::Insert, "insert");
    auto* actFieldDuplicate = MakeAction(page, "actFieldDuplicate", "Duplizieren", TextKey::Duplicate, "copy");
    actFieldDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // New only opens the menu of field kinds at the mouse; the field is added once a kind is
    // chosen there.
    connect(actFieldNew, &QAction::triggered, this, &MainWindow::ShowFieldKindMenu);
    connect(actFieldEdit, &QAction::triggered, this, &MainWindow::EditField);
    connect(actFieldDelete, &QAction::triggered, this, &MainWindow::DeleteField);
    connect(actFieldUp, &QAction::triggered, this, &MainWindow::MoveFieldUp);
    connect(actFieldDown, &QAction::triggered, this, &MainWindow::MoveFieldDown);
    connect(actInsertTemplate, &QAction::triggered, this, &MainWindow::InsertTemplate);
    connect(actFieldDuplicate, &QAction::triggered, this, &MainWindow::DuplicateField);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton(actFieldNew, "sbNew", page));
    buttons->addWidget(SpeedButton(actFieldEdit, "sbEdit", page));
    buttons->addWidget(SpeedButton(actFieldDelete, "sbDelete", page));
    // An 8 px gap sets the two move arrows apart from the editing buttons.
    buttons->addSpacing(8);
    // The arrows show no caption; their text is the tool tip.
    buttons->addWidget(SpeedButton(actFieldUp, "sbUp", page, Qt::ToolButtonIconOnly));
    buttons->addWidget(SpeedButton(actFieldDown, "sbDown", page, Qt::ToolButtonIconOnly));
    buttons->addStretch(1);
    auto* templatesLabel = Caption("Vorlagen", TextKey::Templates, page);
    templateList_ = new QComboBox(page);
    templateList_->setObjectName("cboVorlagen");
    // The box is sized for 18 characters, not for its longest template name, so a long name cannot
    // widen the button row.
    templateList_->setMinimumContentsLength(18);
    templateList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    templatesLabel->setBuddy(templateList_);
    buttons->addWidget(templatesLabel);
    buttons->addWidget(templateList_);
    buttons->addWidget(SpeedButton(actInsertTemplate, "sbInsertTemplate", page));

    // A drag move reported by the view goes through MoveField, so it gets the same range checks
    // and undo step as the arrow commands.
    auto* fieldList = new FieldListView(page);
    itemList_ = fieldList;
    connect(fieldList, &FieldListView::FieldMoved, this, &MainWindow::MoveField);
    itemList_->setObjectName("itemList");
    NameControl(itemList_, {TextKey::PageFields});
    itemList_->setColumnCount(5);
    // The German headings are the built-in ones; SetColumnTags below gives each column the key it
    // is translated by.
    itemList_->setHeaderLabels({"Name", "Beschriftung", "Typ", "Pflicht", "Fehlermeldung"});
    // The view's own key only switches the column captions' translation on.
    SetTag(itemList_, TextKey::Name);
    SetColumnTags(itemList_, {TextKey::Name, TextKey::Label, TextKey::Type, TextKey::Required, TextKey::ErrorMessage});
    itemList_->setRootIsDecorated(false);
    itemList_->setItemsExpandable(false);
    // Uniform heights let the view skip measuring every row.
    itemList_->setUniformRowHeights(true);
    itemList_->setAlternatingRowColors(true);
    itemList_->setAllColumnsShowFocus(true);
    // One row at a time: SelectedField takes the first selected item as the only field.
    itemList_->setSelectionMode(QAbstractItemView::SingleSelection);
    itemList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Fields are changed only through their dialogs, never typed into the list.
    itemList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A style sheet for the items takes their palette away: the selected row gets the
    // platform's highlight colours back explicitly, or its text may be unreadable.
    itemList_->setStyleSheet("QTreeView::item { border-right: 1px solid palette(midlight); "
                             "border-bottom: 1px solid palette(midlight); padding: 2px 2px; }"
                             "QTreeView::item:selected { background: palette(highlight); "
                             "color: palette(highlighted-text); }");
    // The last column takes the remaining width, so it gets no width of its own.
    itemList_->header()->setStretchLastSection(true);
    itemList_->setColumnWidth(0, 140);
    itemList_->setColumnWidth(1, 210);
    itemList_->setColumnWidth(2, 220);
    itemList_->setColumnWidth(3, 60);
    // A translated heading may be longer than its column: widen the column, never narrow it.
    connect(itemList_->model(), &QAbstractItemModel::headerDataChanged, this, [this] {
        QHeaderView* header = itemList_->header();
        for (int i = 0; i + 1 < itemList_->columnCount(); ++i) {
            const int needed = header->fontMetrics().horizontalAdvance(itemList_->headerItem()->text(i)) + 24;
            if (header->sectionSize(i) < needed) header->resizeSection(i, needed);
        }
    });

    // Edit, Delete and Duplicate are the same actions as the buttons', so the menu entries are on
    // and off together with them; New gets its own action here, without an icon.
    auto* context = new QMenu(itemList_);
    context->setObjectName("mnuFieldList");
    auto* actCtxNew = MakeAction(page, "actCtxNew", "&Neu", TextKey::New);
    connect(actCtxNew, &QAction::triggered, this, &MainWindow::ShowFieldKindMenu);
    context->addAction(actCtxNew);
    context->addAction(actFieldEdit);
    context->addAction(actFieldDelete);
    context->addAction(actFieldDuplicate);
    context->addSeparator();
    // Kept in a member; FieldAsTemplate does nothing while no field is selected.
    actAsTemplate_ = MakeAction(page, "actAsTemplate", "Feld als Vorlage", TextKey::FieldAsTemplate);
    connect(actAsTemplate_, &QAction::triggered, this, &MainWindow::FieldAsTemplate);
    context->addAction(actAsTemplate_);
    // A double click edits through the same action as the Edit button.
    connect(itemList_, &QTreeWidget::itemDoubleClicked, actFieldEdit, &QAction::trigger);
    // The keys of a list: Delete deletes, Enter edits the selected field (while the list has the focus).
    new ListKeys(itemList_, {{Qt::Key_Delete, actFieldDelete}, {Qt::Key_Return, actFieldEdit}, {Qt::Key_Enter, actFieldEdit}});
    // An action's shortcut works only on a widget it was added to; with this context, Ctrl+D
    // duplicates only while the list or one of its children has the focus.
    itemList_->addAction(actFieldDuplicate);
    actFieldDuplicate->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Rows move with Ctrl or Alt and the arrows; Ctrl+PgUp and Ctrl+PgDn stay the tabs'.
    actFieldUp->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::ALT | Qt::Key_Up)});
    actFieldDown->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Down), QKeySequence(Qt::ALT | Qt::Key_Down)});
    // Added to the list with the same context, so Ctrl or Alt with an arrow moves the row while
    // plain arrows still move the selection.
    for (QAction* move : {actFieldUp, actFieldDown}) {
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        itemList_->addAction(move);
    }
    // Without a selected field, the commands that need one are off.
    actFieldEdit_ = actFieldEdit;
    actFieldDelete_ = actFieldDelete;
    actFieldUp_ = actFieldUp;
    actFieldDown_ = actFieldDown;
    actFieldDuplicate_ = actFieldDuplicate;
    // Each change of selection updates the commands stored above.
    connect(itemList_, &QTreeWidget::itemSelectionChanged, this, &MainWindow::UpdateFieldActions);
    // With a custom menu policy the view reports the click position in its viewport's coordinates,
    // which is why the viewport maps it to the screen.
    itemList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(itemList_, &QWidget::customContextMenuRequested, this,
            [this, context](const QPoint& at) { context->popup(itemList_->viewport()->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    // The button row keeps its height; the list takes all remaining space.
    layout->addWidget(itemList_, 1);
    return page;
}

// The four groups live on one content widget in a scroll area; each value control is registered
// with binder_ under its setting id, so binder_ must exist before this runs.
QWidget* MainWindow::CreateSettingsPage() {
    QWidget* page = Page("tabEinstellungen", TextKey::Settings);
    auto* content = new QWidget;
    content->setObjectName("pnlEinstellungen");
    SettingBinder& bind = *binder_;

    // E-mail settings
    QGroupBox* mail = Group("E-Mail Einstellungen", TextKey::MailSettings, content, "grpMail");
    auto* mailGrid = new QGridLayout(mail);
    // The id suffixes run one behind the captions: the second recipient is `recipient1` and the
    // third `recipient2`.
    bind.Text(AddEdit(mailGrid, 0, "edtEMail", U("Empf\xC3\xA4nger 1:"), TextKey::Recipient1, mail), SettingId::recipient);
    bind.Text(AddEdit(mailGrid, 1, "edtEMail1", U("Empf\xC3\xA4nger 2:"), TextKey::Recipient2, mail), SettingId::recipient1);
    bind.Text(AddEdit(mailGrid, 2, "edtEMail2", U("Empf\xC3\xA4nger 3:"), TextKey::Recipient3, mail), SettingId::recipient2);
    bind.Text(AddEdit(mailGrid, 3, "edtBetreff", "Betreff der E-Mail:", TextKey::MailSubject, mail), SettingId::subject);
    // Bound by index, so the order stores the choice: html is 0, plain 1 and xml 2; reordering
    // these items would change what a stored value means.
    QComboBox* mailFormat = AddList(mailGrid, 4, "cboMailFormat", "E-Mail Format:", TextKey::MailFormat, false,
                                    {"html", "plain", "xml"}, mail);
    TranslatedHint(mailFormat, TextKey::MailFormatHint,
                   "html = HTML Format / plain = Nur Text Format / xml = XML-Format");
    bind.Index(mailFormat, SettingId::mailFormat);
    QCheckBox* senderCopy = Check("chkAbsender", "Kopie an Absender", TextKey::CopyToSender, mail);
    bind.Check(senderCopy, SettingId::senderCopy);
    GuardSenderCopy(senderCopy);
    // Check boxes span both columns, as they carry their own caption.
    mailGrid->addWidget(senderCopy, 5, 0, 1, 2);
    QCheckBox* cryptAddresses =
        Check("cbCryptAddr", U("Adressen verschl\xC3\xBCsseln"), TextKey::ScrambleAddresses, mail);
    bind.Check(cryptAddresses, SettingId::scrambleAddresses);
    mailGrid->addWidget(cryptAddresses, 6, 0, 1, 2);
    QPushButton* extSettings =
        Button("btErwEinstellungen", "Erweiterte Einstellungen", TextKey::AdvancedSettingsButton, mail);
    connect(extSettings, &QPushButton::clicked, this, &MainWindow::ShowExtSettings);
    mailGrid->addWidget(extSettings, 7, 0, 1, 2, Qt::AlignLeft);
    // Column 1 takes the extra width, and the stretch in row 8 keeps the rows packed at the top of
    // the group.
    mailGrid->setColumnStretch(1, 1);
    mailGrid->setRowStretch(8, 1);

    // The HTML page
    QGroupBox* html = Group("Einstellungen HTML Seite", TextKey::HtmlPageSettings, content, "grpHtml");
    auto* htmlGrid = new QGridLayout(html);
    bind.Text(AddEdit(htmlGrid, 0, "edtTitel", "Titel:", TextKey::PageTitle, html), SettingId::pageTitle);
    // Kept in a local so that the test action can read its text.
    QLineEdit* danke = AddEdit(htmlGrid, 1, "edtDanke", "Danke Seite:", TextKey::ThankYouPage, html);
    bind.Text(danke, SettingId::thanksPage);
    // The link test hands the address over as it stands.
    auto* testThanksPage = MakeAction(danke, "actTestDanke", "Link testen", TextKey::TestLink, "link_test");
    // The text is read when the action is triggered, so the test uses what the field holds at that
    // moment.
    connect(testThanksPage, &QAction::triggered, this, [this, danke] { OpenUrlOrSay(this, danke->text()); });
    // Column 2 of the same row, beside the address.
    htmlGrid->addWidget(SpeedButton(testThanksPage, "sbTestDanke", html, Qt::ToolButtonIconOnly), 1, 2);
    // Kept in a member because the form type's change goes with the table width in one step.
    tableWidthEdit_ = AddEdit(htmlGrid, 2, "edtTabWidth", "Breite Tabelle:", TextKey::TableWidth, html);
    TranslatedHint(tableWidthEdit_, TextKey::TableWidthHint, "Breite in Prozent oder Pixel, z. B. 75 % oder 650px");
    bind.Text(tableWidthEdit_, SettingId::tableWidth);
    QComboBox* alignment = AddList(htmlGrid, 3, "cboTabAusrichtung", "Ausrichtung Tabelle:", TextKey::TableAlignment,
                                   false, {"zentriert", "rechts", "links"}, html);
    SetTag(alignment, TextKey::TableAlignmentList);  // its items are translated by the list's key
    // Stored by position, not text, so a translated item leaves the setting unchanged: zentriert
    // is 0, rechts 1 and links 2.
    bind.Index(alignment, SettingId::tableAlignment);
    // Editable and bound by text: the items only offer the usual targets, and whatever is typed is
    // what is stored.
    bind.Text(AddList(htmlGrid, 4, "cboTarget", "Ziel", TextKey::LinkTarget, true,
                      {"_self", "_blank", "_top", "_parent"}, html),
              SettingId::target);
    // Publishing: a page for every visitor, and the Bootstrap page's libraries beside it.
    QCheckBox* accessiblePage = Check("chkAccessiblePage", "Barrierefreie Seite", TextKey::AccessiblePage, html);
    TranslatedHint(accessiblePage, TextKey::AccessiblePageHint,
                   U("Die Seite f\xC3\xBCr alle Besucher: beschriftete Felder, Bedienung mit Tastatur und "
                     "Bildschirmleser, gut lesbare Farben"));
    bind.Check(accessiblePage, SettingId::accessiblePage);
    // Three columns, as column 2 holds the link test button.
    htmlGrid->addWidget(accessiblePage, 5, 0, 1, 3);
    QCheckBox* localLibraries =
        Check("chkLocalLibraries", "Bibliotheken mit der Seite speichern", TextKey::LocalLibraries, html);
    TranslatedHint(localLibraries, TextKey::LocalLibrariesHint,
                   U("Bootstrap-Seite: Stylesheet, Schriften und Skripte in einem Ordner neben der Seite statt von "
                     "einem CDN"));
    bind.Check(localLibraries, SettingId::localLibraries);
    htmlGrid->addWidget(localLibraries, 6, 0, 1, 3);
    htmlGrid->setColumnStretch(1, 1);
    htmlGrid->setRowStretch(7, 1);

    // The form mailer
    QGroupBox* mailer = Group("FormMailer Einstellungen", TextKey::FormMailerSettings, content, "grpFormMailer");
    auto* mailerGrid = new QGridLayout(mailer);
    // Addresses are long: the caption stands above the list, which gets the group's whole width.
    auto* mailerLabel = Caption("Pfad zum FormMailer", TextKey::FormMailerPath, mailer);
    // Editable and bound by text, so any address can be typed; the 24-character minimum keeps the
    // box from shrinking to its items.
    formMailerList_ = new QComboBox(mailer);
    formMailerList_->setObjectName("cboFormMailer");
    formMailerList_->setEditable(true);
    formMailerList_->setInsertPolicy(QComboBox::NoInsert);
    formMailerList_->setMinimumContentsLength(24);
    formMailerList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mailerLabel->setBuddy(formMailerList_);
    bind.Text(formMailerList_, SettingId::formMailer);
    // Caption in row 0 and list in row 1, each over two columns; the test button sits in column 2
    // of the list's row.
    mailerGrid->addWidget(mailerLabel, 0, 0, 1, 2);
    mailerGrid->addWidget(formMailerList_, 1, 0, 1, 2);
    auto* actTestMailer =
        MakeAction(formMailerList_, "actTestFormMailer", "Link testen", TextKey::TestLink, "link_test");
    connect(actTestMailer, &QAction::triggered, this, &MainWindow::TestFormMailerLink);
    mailerGrid->addWidget(SpeedButton(actTestMailer, "sbTestFormMailer", mailer, Qt::ToolButtonIconOnly), 1, 2);
    auto* actMailerHelp = MakeAction(mailer, "actFormMailerHelp", "&Hilfe", TextKey::Help, "help");
    connect(actMailerHelp, &QAction::triggered, this, &MainWindow::ShowFormMailerHelp);
    auto* helpButton = SpeedButton(actMailerHelp, "btFormMailerHelp", mailer);
    helpButton->setAutoRaise(false);
    // The form mailer comes with the program: the button writes it for this form.
    auto* writeMailer = SpeedButton(actExportReceiver_, "btWriteFormMailer", mailer);
    writeMailer->setAutoRaise(false);
    auto* mailerButtons = new QHBoxLayout;
    mailerButtons->addWidget(helpButton);
    mailerButtons->addWidget(writeMailer);
    mailerButtons->addStretch(1);
    // The button row spans all three columns under the list.
    mailerGrid->addLayout(mailerButtons, 2, 0, 1, 3);
    mailerGrid->setColumnStretch(1, 1);

    // Spam protection
    QGroupBox* spam = Group("Spamschutz", TextKey::SpamProtection, content, "grpSpam");
    auto* spamGrid = new QGridLayout(spam);
    QCheckBox* captcha = Check("chkCaptcha", "Captcha-Spamschutz aktivieren", TextKey::EnableCaptcha, spam);
    bind.Check(captcha, SettingId::captcha);
    spamGrid->addWidget(captcha, 0, 0, 1, 2);
    bind.Text(AddEdit(spamGrid, 1, "edtCaptchaText1", "Beschriftung:", TextKey::LabelColon, spam), SettingId::captchaLabel);
    spamGrid->setColumnStretch(1, 1);

    // Mail and HTML on top, spam protection and form mailer below, in two columns of equal
    // stretch; row 2 takes the remaining height so that the groups stay at the top.
    auto* grid = new QGridLayout(content);
    grid->addWidget(mail, 0, 0);
    grid->addWidget(html, 0, 1);
    grid->addWidget(spam, 1, 0);
    grid->addWidget(mailer, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    // No margins, so the scroll area fills the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollArea("scrEinstellungen", content, page));
    return page;
}

QWidget* MainWindow::CreateCaptionsPage() {
    QWidget* page = Page("tabBeschriftungen", TextKey::PageTexts);
    SettingBinder& bind = *binder_;
    auto* grid = new QGridLayout(page);
    // The heading sits in row 0; the two memos follow in rows 1 and 2.
    bind.Text(AddEdit(grid, 0, "edtFormTitel", U("Formular\xC3\xBC" "berschrift"), TextKey::FormHeading, page),
              SettingId::formTitle);

    // Captures grid, page and bind by reference, which is fine because it runs only within this
    // function. Each memo row stretches by 1, so the two memos share the extra height equally.
    auto addMemo = [&](int row, const char* name, const QString& caption, TextKey key, SettingId setting) {
        auto* label = Caption(caption, key, page);
        auto* memo = new QPlainTextEdit(page);
        memo->setObjectName(name);
        // Tab moves the focus on instead of writing a tab character into the text.
        memo->setTabChangesFocus(true);
        label->setBuddy(memo);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(memo, row, 1);
        grid->setRowStretch(row, 1);
        bind.Memo(memo, setting);
    };
    addMemo(1, "memoEinleitung", "Einleitungstext", TextKey::IntroductionText, SettingId::introduction);
    addMemo(2, "memoTextEnde", "Text Formular Ende", TextKey::ClosingText, SettingId::closingText);

    QGroupBox* buttons = Group("Button Beschriftungen", TextKey::ButtonCaptions, page, "grpButtons");
    auto* buttonGrid = new QGridLayout(buttons);
    bind.Text(AddEdit(buttonGrid, 0, "edtSendenButton", "Senden:", TextKey::SendCaption, buttons), SettingId::sendButtonText);
    auto* reset = Check("chkResetButton", U("Zur\xC3\xBC" "cksetzen:"), TextKey::ResetCaption, buttons);
    auto* cancelEdit = new QLineEdit(buttons);
    cancelEdit->setObjectName("edtCancelButton");
    // The check box beside it is its caption.
    NameControl(cancelEdit, {TextKey::ResetCaption});
    buttonGrid->addWidget(reset, 1, 0);
    buttonGrid->addWidget(cancelEdit, 1, 1);
    auto* print = Check("chkPrintButton", "Drucken:", TextKey::PrintCaption, buttons);
    auto* printEdit = new QLineEdit(buttons);
    printEdit->setObjectName("edtPrint");
    NameControl(printEdit, {TextKey::PrintCaption});
    buttonGrid->addWidget(print, 2, 0);
    buttonGrid->addWidget(printEdit, 2, 1);
    buttonGrid->setColumnStretch(1, 1);
    // Bound only once both the boxes and their edits exist.
    bind.Check(reset, SettingId::resetButton);
    bind.Text(cancelEdit, SettingId::resetButtonText);
    bind.Check(print, SettingId::printButton);
    bind.Text(printEdit, SettingId::printButtonText);
    // A caption is only asked for while its button is wanted; loading a file
    // ticks the boxes through the same signal.
    connect(reset, &QCheckBox::toggled, cancelEdit, &QWidget::setVisible);
    connect(print, &QCheckBox::toggled, printEdit, &QWidget::setVisible);
    // toggled fires only on a change, so the edits are first matched to the boxes' present states
    // here.
    cancelEdit->setVisible(reset->isChecked());
    printEdit->setVisible(print->isChecked());
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* MainWindow::CreateCssPage() {
    QWidget* page = Page("tabCSS", TextKey::PageCss);
    auto* typeLabel = Caption("Formulartyp:", TextKey::FormType, page);
    comboFormType_ = new QComboBox(page);
    comboFormType_->setObjectName("ComboFormType");
    comboFormType_->addItems({"Standard-Formular", "Bootstrap-Formular"});
    SetTag(comboFormType_, TextKey::StandardForm);
    typeLabel->setBuddy(comboFormType_);
    // The type's changes are the window's: with the table width that goes with it, one step.
    binder_->ShowIndex(comboFormType_, SettingId::formType);
    auto* top = new QHBoxLayout;
    top->addWidget(typeLabel);
    top->addWidget(comboFormType_);
    top->addStretch(1);

    auto* panels = new QWidget;
    panels->setObjectName("pnlDesign");
    // Both panels get the same binder; they are stacked in one column, and the stretch after them
    // keeps them at the top.
    standardPanel_ = new StandardDesignPanel(*binder_, panels);
    bootstrapPanel_ = new BootstrapDesignPanel(*binder_, panels);
    auto* panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(standardPanel_);
    panelLayout->addWidget(bootstrapPanel_);
    panelLayout->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    // The scroll area takes all height below the type row.
    layout->addWidget(ScrollArea("scrDesign", panels, page), 1);
    return page;
}

QWidget* MainWindow::CreateMailTextPage() {
    QWidget* page = Page("tabMailtext", TextKey::PageMailText);
    auto* description = Caption(U("Zus\xC3\xA4tzlicher Text f\xC3\xBCr die E-Mail. Mit Platzhaltern f\xC3\xBCgen Sie "
                                  "die Eingaben des Besuchers ein. Ist \xE2\x80\x9EKopie an Absender\xE2\x80\x9C "
                                  "aktiviert, erh\xC3\xA4lt auch der Absender diesen Text."),
                                TextKey::MailTextHint, page);
    description->setObjectName("lblMailtextDescription");
    // The hint wraps with the window's width instead of widening it.
    description->setWordWrap(true);
    mailTextEdit_ = new QPlainTextEdit(page);
    mailTextEdit_->setObjectName("memoMailtext");
    NameControl(mailTextEdit_, {TextKey::PageMailText});
    mailTextEdit_->setTabChangesFocus(true);
    // The text is bound as a memo to the mail text setting.
    binder_->Memo(mailTextEdit_, SettingId::mailText);

    auto* placeholderLabel = Caption("Platzhalter", TextKey::Placeholders, page);
    placeholderList_ = new QComboBox(page);
    placeholderList_->setObjectName("cboPlatzhalter");
    placeholderList_->setMinimumContentsLength(20);
    // Sized for 20 characters, not for the longest placeholder.
    placeholderList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    placeholderLabel->setBuddy(placeholderList_);
    QPushButton* insert = Button("btInsertPlaceholder", U("Einf\xC3\xBCgen"), TextKey::Insert, page);
    connect(insert, &QPushButton::clicked, this, &MainWindow::InsertPlaceholder);
    auto* row = new QHBoxLayout;
    row->addWidget(placeholderLabel);
    row->addWidget(placeholderList_);
    row->addWidget(insert);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(description);
    layout->addWidget(mailTextEdit_, 1);
    layout->addLayout(row);
    return page;
}

QWidget* MainWindow::CreateHtmlCodePage() {
    QWidget* page = Page("tabHTMLCode", TextKey::PageHtmlCode);
    // The code view of the generated page; it never carries a key, so a
    // translation cannot replace the code.
    codeView_ = new CodeView(page);
    codeView_->setObjectName("memoHTMLCode");
    NameControl(codeView_, {TextKey::PageHtmlCode});
    // The bar is built with the view it searches and sits below it.
    auto* find = new CodeFindBar(codeView_, page);
    // Ctrl+F (the platform's find key) while the page is shown; F3 and Shift+F3 find on.
    auto* openFind = new QAction(page);
    openFind->setObjectName("actCodeFind");
    openFind->setShortcut(QKeySequence::Find);
    // With this context and the actions added to the page, Ctrl+F is taken only while the focus is
    // inside this page.
    openFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(openFind, &QAction::triggered, find, &CodeFindBar::Open);
    auto* findNext = new QAction(page);
    findNext->setShortcuts(QKeySequence::FindNext);
    findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With the bar shown, this finds the next match, with `false` for forward and the result
    // dropped; with the bar hidden, the bar is opened instead of searching. Using `find` as
    // context ends the connection when the bar goes away.
    connect(findNext, &QAction::triggered, find, [find] { find->isVisible() ? (void)find->FindNext(false) : find->Open(); });
    auto* findPrevious = new QAction(page);
    findPrevious->setShortcuts(QKeySequence::FindPrevious);
    findPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The same as find-next, but passing `true` to search backward.
    connect(findPrevious, &QAction::triggered, find, [find] { find->isVisible() ? (void)find->FindNext(true) : find->Open(); });
    // Without this the three shortcuts would belong to no widget and never fire.
    page->addActions({openFind, findNext, findPrevious});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(codeView_);
    layout->addWidget(find);
    return page;
}

}  // namespace mq::ui
