// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/choice_field_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include "settings/program_settings.h"
#include "ui/option_editor.h"
#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"
#include "ui/program_icons.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// This adds one captioned line edit as a form row. The caption shows the German text until the key
// translates it, and the fixed object name is how the control can be found by name (see
// BoxDialog).
QLineEdit* AddEdit(QFormLayout* form, QWidget* parent, const char* objectName, const char* caption, TextKey key) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    QLabel* label = Caption(U(caption), key, parent);
    AttachLabel(edit, label);  // also makes the edit the label's buddy
    form->addRow(label, edit);
    return edit;
}

// The edit of a list's choices, with a button beside it that opens the option editor.
QLineEdit* AddChoicesEdit(QFormLayout* form, QWidget* parent, bool withValues) {
    // The edit and its button share one margin-free row widget, so the form treats them as a
    // single field, aligned with the plain edits.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName("edtFelder");
    auto* button = new QToolButton(row);
    button->setObjectName("btEditChoices");
    button->setText(QString::fromUtf8("\xE2\x80\xA6"));
    button->setToolTip(LanguageText(TextKey::EditValues));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    QLabel* label = Caption(U("Auswahl Werte:"), TextKey::ChoiceValues, parent);
    AttachLabel(edit, label);
    form->addRow(label, row);
    // The edit is the connection's context, so the connection ends when the edit is destroyed. The
    // editor starts from the edit's current text and writes back only on Accepted, so cancelling
    // leaves the text unchanged. withValues is true for the dropdown and false for radio buttons.
    QObject::connect(button, &QToolButton::clicked, edit, [edit, withValues] {
        OptionEditor editor(edit->text(), withValues, edit->window());
        if (Ui().Exec(editor) == QDialog::Accepted) edit->setText(editor.Text());
    });
    return edit;
}

QTabWidget* MakePages(QWidget* parent) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName("pages");
    return pages;
}

// A form for the field's edits without a frame of its own.
QFormLayout* PlainForm(QWidget* parent) {
    // The frameless widget made here is the form's parent. Callers reach it through parentWidget()
    // and place it in their own layout.
    auto* form = new QFormLayout(new QWidget(parent));
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

// The dialog's frame: `content` above, OK and Abbrechen below.
void Frame(QDialog* dialog, QWidget* content, QDialogButtonBox* buttons, int width, int height) {
    // This installs the dialog's top-level layout, so it is called once per dialog. resize sets
    // only the starting size, and the user can still change it.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(content);
    layout->addWidget(buttons);
    dialog->resize(width, height);
}

// A note under an edit, translated by its own key.
QLabel* AddNote(QFormLayout* form, QWidget* parent, const char* text, TextKey key) {
    // An empty row label leaves the label column blank, so the note lines up under the edits above
    // it.
    QLabel* note = Caption(U(text), key, parent);
    note->setWordWrap(true);
    form->addRow(QString(), note);
    return note;
}

// The values of the six properties a box copy carries.
std::unique_ptr<CheckBoxListItem> CopyBox(const FormField& from) {
    // A fresh CheckBoxListItem is filled field by field, so the copy shares nothing with its
    // source. defaultValue is taken only when the source is a CheckBoxFieldData; otherwise the
    // item keeps its own default. Both loading into and saving from the list dialog go through
    // this.
    auto box = std::make_unique<CheckBoxListItem>();
    box->name = from.name;
    box->label = from.label;
    if (const auto* data = dynamic_cast<const CheckBoxFieldData*>(&from)) box->defaultValue = data->defaultValue;
    box->required = from.required;
    box->errorMessage = from.errorMessage;
    box->cookie = from.cookie;
    return box;
}

// The dropdown and radio dialogs share this note under their choices edit.
const char* const kSeparatorNote = "Die einzelnen Werte werden durch das Zeichen # getrennt.";

}  // namespace

// ---------------------------------------------------------------- DropDownFieldDialog

DropDownFieldDialog::DropDownFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmListBox");
    setWindowTitle(U("ListBox / Dropdown Feld"));
    SetTag(this, TextKey::DropDownTitle);

    pages = MakePages(this);
    QWidget* settings = AddPage("Einstellungen", TextKey::ChoiceTabSettings, "tabEinstellungen");
    QGroupBox* group = Group(U("Feldeinstellungen"), TextKey::ChoiceFieldSettings, settings, "grpFeldeinstellungen");
    auto* form = new QFormLayout(group);
    Common.name = AddEdit(form, group, "edtName", "Name", TextKey::ChoiceName);
    InstallNameFilter(Common.name);
    Common.label = AddEdit(form, group, "edtBeschriftung", "Beschriftung", TextKey::ChoiceLabel);
    sizeEdit = AddEdit(form, group, "edtGroesse", "Gr\xC3\xB6sse", TextKey::ChoiceSize);
    // 0 and 1 make a dropdown, more a list of that many rows.
    NumberProperty(sizeEdit, 0, 999);
    AddNote(form, group, "1 f\xC3\xBCr Dropdown-Feld ein.", TextKey::ChoiceSizeNote);
    optionsEdit = AddChoicesEdit(form, group, true);
    AddNote(form, group, kSeparatorNote, TextKey::ChoiceSeparatorNote);
    Common.textAfter = AddEdit(form, group, "edtTextNach", "Text nach Feld:", TextKey::ChoiceTextAfterColon);
    AddMandatoryCheck(settings, group);

    AddCookiePage(TextKey::ChoiceTabAdvanced, "tabErweitert");
    Frame(this, pages, MakeButtons(), 520, 520);
    // The defaults are filled in only at the end, once every edit they touch exists.
    ClearAll();
}

void DropDownFieldDialog::ClearAll() {
    ClearCommon();
    // A new field starts with 5 rows, which per the size note makes a list box rather than a
    // dropdown.
    sizeEdit->setText("5");
    optionsEdit->clear();
}

void DropDownFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    // If the field is not a DropDownFieldData, only the common properties load, and the size and
    // choices edits keep their previous text.
    if (const auto* list = dynamic_cast<const DropDownFieldData*>(&field)) {
        sizeEdit->setText(ToQString(list->size));
        optionsEdit->setText(ToQString(list->options));
    }
}

void DropDownFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    if (auto* list = dynamic_cast<DropDownFieldData*>(&field)) {
        // The size is stored as the edit's text, with no conversion to a number here.
        list->size = ToUtf8(sizeEdit->text());
        list->options = ToUtf8(optionsEdit->text());
    }
}

// ----------------------------------------------------------- RadioFieldDialog

RadioFieldDialog::RadioFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmRadioButtons");
    setWindowTitle(U("Radio Buttons"));
    SetTag(this, TextKey::RadioTitle);

    pages = MakePages(this);
    QWidget* settings = AddPage("Einstellungen", TextKey::ChoiceTabSettings, "tabEinstellungen");
    // Unlike the dropdown, the radio dialog has no group box: its edits sit straight in a
    // frameless form on the page.
    QFormLayout* form = PlainForm(settings);
    QWidget* fields = form->parentWidget();
    Common.name = AddEdit(form, fields, "edtName", "Name", TextKey::ChoiceName);
    InstallNameFilter(Common.name);
    Common.label = AddEdit(form, fields, "edtBeschriftung", "Beschriftung", TextKey::ChoiceLabel);
    optionsEdit = AddChoicesEdit(form, fields, false);
    AddNote(form, fields, kSeparatorNote, TextKey::ChoiceSeparatorNote);
    Common.textAfter = AddEdit(form, fields, "edtTextAfter", "Text nach Feld", TextKey::ChoiceTextAfter);
    AddMandatoryCheck(settings, fields);

    // "Erweitert" holds the one-row option below the cookie panel.
    QWidget* extended = AddPage("Erweitert", TextKey::ChoiceTabAdvanced, "tabErweitert");
    auto* cookie = new CookieFrame(extended);
    // Common.cookie points at the frame's own check box, so the shared load and save code handles
    // it like the cookie option of the other dialogs.
    Common.cookie = cookie->CheckBox();
    CheckSingleRow = Check("CheckSingleRow", U("Radio Buttons in einer Zeile"), TextKey::RadioInOneRow, extended);
    auto* extendedLayout = new QVBoxLayout(extended);
    extendedLayout->addWidget(cookie);
    extendedLayout->addWidget(CheckSingleRow);
    extendedLayout->addStretch();

    Frame(this, pages, MakeButtons(), 520, 460);
    ClearAll();
}

void RadioFieldDialog::ClearAll() {
    ClearCommon();
    optionsEdit->clear();
    // CheckSingleRow keeps what the last use left: a user who lays radio groups
    // out in one row usually wants the next one the same way.
}

void RadioFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    if (const auto* radio = dynamic_cast<const RadioFieldData*>(&field)) {
        optionsEdit->setText(ToQString(radio->options));
        // The one-row choice is set only from a RadioFieldData. Other fields leave it as it was,
        // matching the note in ClearAll.
        CheckSingleRow->setChecked(radio->singleline);
    }
}

void RadioFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    if (auto* radio = dynamic_cast<RadioFieldData*>(&field)) {
        radio->options = ToUtf8(optionsEdit->text());
        radio->singleline = CheckSingleRow->isChecked();
    }
}

// --------------------------------------------------------------- CheckBoxFieldDialog

CheckBoxFieldDialog::CheckBoxFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmCheckBox");
    setWindowTitle(U("CheckBox Feld"));
    SetTag(this, TextKey::CheckBoxTitle);

    pages = MakePages(this);
    QWidget* settings = AddPage("Einstellungen", TextKey::ChoiceTabSettings, "tabEinstellungen");
    QFormLayout* form = PlainForm(settings);
    QWidget* fields = form->parentWidget();
    Common.name = AddEdit(form, fields, "edtName", "Name", TextKey::ChoiceName);
    InstallNameFilter(Common.name);
    Common.label = AddEdit(form, fields, "edtBeschriftung", "Beschriftung", TextKey::ChoiceLabel);
    defaultValueEdit = AddEdit(form, fields, "edtVorgabewert", "Vorgabewert", TextKey::ChoiceDefaultValue);
    Common.textAfter = AddEdit(form, fields, "edtTextNach", "Text nach Feld:", TextKey::ChoiceTextAfterColon);
    textAfterLabel = qobject_cast<QLabel*>(form->labelForField(Common.textAfter));
    AddMandatoryCheck(settings, fields);

    AddCookiePage(TextKey::ChoiceTabAdvanced, "tabErweitert");
    Frame(this, pages, MakeButtons(), 520, 420);
    ClearAll();
}

void CheckBoxFieldDialog::ClearAll() {
    ClearCommon();
    defaultValueEdit->setText(LanguageText("txtCheckbox3"));
    // Clearing ends list-item mode, so NewBox and EditBox must call SetListItemMode(true) after
    // ClearAll, not before.
    listItemMode = false;
}

void CheckBoxFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    if (const auto* box = dynamic_cast<const CheckBoxFieldData*>(&field))
        defaultValueEdit->setText(ToQString(box->defaultValue));
}

void CheckBoxFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    if (auto* box = dynamic_cast<CheckBoxFieldData*>(&field)) box->defaultValue = ToUtf8(defaultValueEdit->text());
}

void CheckBoxFieldDialog::SetTextAfterVisible(bool visible) {
    Common.textAfter->setVisible(visible);
    if (textAfterLabel) textAfterLabel->setVisible(visible);
}

QString CheckBoxFieldDialog::NameText() const { return Common.name->text(); }

// In list-item mode NameTests receives false. Duplicate names are then caught by the list dialog
// through GetFieldCountByName.
bool CheckBoxFieldDialog::ValidateInput() { return NameTests(!listItemMode); }

// ----------------------------------------------------------- CheckBoxListDialog

CheckBoxListDialog::CheckBoxListDialog(const Document& doc, QWidget* parent, CheckBoxFieldDialog* boxDialog)
    : FieldDialog(doc, parent), boxDialog_(boxDialog) {
    setObjectName("TfrmCheckBoxList");
    setWindowTitle(U("Checkbox-Liste"));
    SetTag(this, TextKey::CheckBoxListTitle);

    QFormLayout* form = PlainForm(this);
    QWidget* fields = form->parentWidget();
    Common.name = AddEdit(form, fields, "edtName", "Name", TextKey::ChoiceName);
    InstallNameFilter(Common.name);
    Common.label = AddEdit(form, fields, "edtBeschriftung", "Beschriftung", TextKey::ChoiceLabel);

    QGroupBox* check = Group(U("\xC3\x9C" "berpr\xC3\xBC" "fung"), TextKey::Validation, this, "grpUeberpruefung");
    // The list's `required` asks for at least one ticked box; `errorMessage` is the message when none is.
    QCheckBox* atLeastOneBox = Check("chkCheck", U("mindestens ein Element muss ausgew\xC3\xA4hlt werden?"),
                                     TextKey::AtLeastOneChecked, check);
    // The "at least one" check box serves as Common.mandatory, so the shared load and save code
    // maps the list's required flag onto it.
    Common.mandatory = atLeastOneBox;
    auto* checkForm = new QFormLayout;
    Common.message = AddEdit(checkForm, check, "edtErrorMessage", "Fehlermeldung:", TextKey::ChoiceErrorMessage);
    AddNote(checkForm, check,
            "Diese Meldung erscheint, wenn keine Checkbox ausgew\xC3\xA4hlt wurde. Wenn leer, erscheint eine "
            "Standardmeldung.",
            TextKey::CheckBoxListMessageHint);
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addWidget(atLeastOneBox);
    checkLayout->addLayout(checkForm);

    QGroupBox* boxes = Group(U("Felder"), TextKey::ChoiceFields, this, "grpFelder");
    auto makeButton = [&](const char* objectName, const char* caption, TextKey key, const char* icon) {
        auto* button = new QPushButton(U(caption), boxes);
        button->setObjectName(objectName);
        // The arrow buttons have no caption, so they get no translation key.
        if (key != TextKey::None) SetTag(button, key);
        button->setIcon(ProgramIcon(icon));
        return button;
    };
    auto* btNew = makeButton("btNew", "Neu", TextKey::ChoiceNew, "new");
    auto* btEdit = makeButton("btEdit", "Bearbeiten", TextKey::ChoiceEdit, "edit");
    auto* btDelete = makeButton("btDelete", "L\xC3\xB6schen", TextKey::ChoiceDelete, "delete");
    auto* btUp = makeButton("btUp", "", TextKey::None, "up");
    auto* btDown = makeButton("btDown", "", TextKey::None, "down");
    // Without their pictures the arrow buttons still say what they do.
    if (btUp->icon().isNull()) btUp->setText(U("\xE2\x86\x91"));
    if (btDown->icon().isNull()) btDown->setText(U("\xE2\x86\x93"));
    connect(btNew, &QPushButton::clicked, this, &CheckBoxListDialog::NewBox);
    connect(btEdit, &QPushButton::clicked, this, &CheckBoxListDialog::EditBox);
    connect(btDelete, &QPushButton::clicked, this, &CheckBoxListDialog::DeleteBox);
    connect(btUp, &QPushButton::clicked, this, &CheckBoxListDialog::MoveBoxUp);
    connect(btDown, &QPushButton::clicked, this, &CheckBoxListDialog::MoveBoxDown);

    ListItems = new QTreeWidget(boxes);
    ListItems->setObjectName("ListItems");
    NameControl(ListItems, {TextKey::ChoiceFields});
    ListItems->setColumnCount(5);
    ListItems->setHeaderLabels({U("Name"), U("Beschriftung"), U("Vorgabewert"), U("Pflicht"), U("Cookie")});
    SetTag(ListItems, TextKey::ChoiceFields);
    SetColumnTags(ListItems, {TextKey::ChoiceName, TextKey::ChoiceLabel, TextKey::ChoiceDefaultValue,
                              TextKey::ChoiceMandatory, TextKey::ChoiceCookie});
    ListItems->setRootIsDecorated(false);
    ListItems->setSelectionMode(QAbstractItemView::SingleSelection);
    ListItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListItems->setAllColumnsShowFocus(true);
    ListItems->header()->resizeSection(0, 120);
    ListItems->header()->resizeSection(1, 140);
    ListItems->header()->resizeSection(2, 110);
    ListItems->header()->resizeSection(3, 95);
    // The double-click signal's item arguments are ignored, because EditBox works on the selected
    // row.
    connect(ListItems, &QTreeWidget::itemDoubleClicked, this, [this] { EditBox(); });

    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {btNew, btEdit, btDelete, btUp, btDown}) buttonRow->addWidget(b);
    buttonRow->addStretch();
    auto* boxesLayout = new QVBoxLayout(boxes);
    boxesLayout->addLayout(buttonRow);
    boxesLayout->addWidget(ListItems);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(check);
    layout->addWidget(boxes, 1);
    layout->addWidget(MakeButtons());
    resize(620, 600);
}

// BoxList owns its copies through unique_ptr, so the default destructor frees them.
CheckBoxListDialog::~CheckBoxListDialog() = default;

void CheckBoxListDialog::ClearAll() {
    ClearCommon();
    BoxList.clear();
    RebuildView(-1);
}

void CheckBoxListDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    BoxList.clear();
    if (const auto* list = dynamic_cast<const CheckBoxListData*>(&field)) {
        // The boxes are copied, so edits in the dialog reach the document's list only through
        // SaveToObject.
        for (const auto& box : list->ItemList) BoxList.push_back(CopyBox(*box));
    }
    RebuildView(-1);
}

void CheckBoxListDialog::SaveToObject(FormField& field) {
    // No text after the list and no cookie option: those keep their values.
    SaveCommon(field);
    if (auto* list = dynamic_cast<CheckBoxListData*>(&field)) {
        // ItemList is rebuilt from fresh copies in BoxList order, so moves made with the arrow
        // buttons are saved as well.
        list->ItemList.clear();
        for (const auto& box : BoxList) list->ItemList.push_back(CopyBox(*box));
    }
}

// This counts how often name is used: by every document field's own name, by the boxes of every
// checkbox list except the one at EditIndex, and by BoxList except index skip. The edited list's
// own name counts too, because that test comes before the EditIndex check. Example: a document
// field "news" plus BoxList[2] named "news", with skip 2, gives 1.
int CheckBoxListDialog::GetFieldCountByName(const std::string& name, int skip) const {
    int count = 0;
    int index = 0;
    for (const auto& field : Doc.fields) {
        if (field->name == name) ++count;
        // The edited list's boxes are represented by BoxList.
        if (index != EditIndex) {
            if (const auto* list = dynamic_cast<const CheckBoxListData*>(field.get())) {
                for (const auto& box : list->ItemList)
                    if (box->name == name) ++count;
            }
        }
        ++index;
    }
    // skip leaves out the box being edited, so keeping its own name is not a duplicate. NewBox
    // passes -1, which leaves nothing out.
    for (int i = 0; i < static_cast<int>(BoxList.size()); ++i)
        if (i != skip && BoxList[static_cast<size_t>(i)]->name == name) ++count;
    return count;
}

CheckBoxFieldDialog* CheckBoxListDialog::BoxDialog() {
    // Made on first use only, so that the list's own controls are the first found by name.
    if (!boxDialog_) boxDialog_ = new CheckBoxFieldDialog(Doc, this);
    return boxDialog_;
}

void CheckBoxListDialog::NewBox() {
    CheckBoxFieldDialog* boxDialog = BoxDialog();
    // ClearAll resets list-item mode, so the mode is set after it.
    boxDialog->ClearAll();
    boxDialog->SetListItemMode(true);
    boxDialog->SetTextAfterVisible(false);
    auto box = std::make_unique<CheckBoxListItem>();
    // A new box starts with the default value "x" instead of the dialog's language default that
    // ClearAll put in.
    box->defaultValue = "x";
    boxDialog->LoadFromObject(*box);
    for (;;) {
        if (Ui().Exec(*boxDialog) != QDialog::Accepted) {
            // The text-after row is shown again on every exit, because the box dialog can be
            // handed in from outside and used on its own.
            boxDialog->SetTextAfterVisible(true);
            return;  // the new box is discarded
        }
        boxDialog->SaveToObject(*box);
        // A rejected name loops back without clearing, so the dialog still shows what the user
        // typed. Only a box with an unused name reaches BoxList.
        if (GetFieldCountByName(box->name, -1) > 0) {
            Ui().ShowMessage(this, LanguageText("txtCalender1"));
            continue;  // back to the box dialog with what the user entered
        }
        break;
    }
    BoxList.push_back(std::move(box));
    boxDialog->SetTextAfterVisible(true);
    RebuildView(-1);
}

void CheckBoxListDialog::EditBox() {
    const int selected = SelectedIndex();
    if (selected < 0) return;
    CheckBoxFieldDialog* boxDialog = BoxDialog();
    boxDialog->SetListItemMode(true);
    boxDialog->SetTextAfterVisible(false);
    boxDialog->EditIndex = selected;
    boxDialog->LoadFromObject(*BoxList[static_cast<size_t>(selected)]);
    for (;;) {
        if (Ui().Exec(*boxDialog) != QDialog::Accepted) break;  // the box stays as it was
        // The name is read from the dialog before anything is saved, so a duplicate never reaches
        // the box, and Cancel leaves it as it was.
        if (GetFieldCountByName(ToUtf8(boxDialog->NameText()), selected) > 0) {
            Ui().ShowMessage(this, LanguageText("txtCalender1"));
            continue;
        }
        boxDialog->SaveToObject(*BoxList[static_cast<size_t>(selected)]);
        RebuildView(-1);
        break;
    }
    boxDialog->SetTextAfterVisible(true);
}

void CheckBoxListDialog::DeleteBox() {
    const int selected = SelectedIndex();
    if (selected < 0) return;
    if (Ui().Ask(this, QuestionKind::Confirmation, LanguageText("MsgInformation"), LanguageText("txtMainFrmDelete"),
                 false) == Answer::Yes)
        BoxList.erase(BoxList.begin() + selected);
    // The view is rebuilt whether or not the box was deleted, which also clears the selection.
    RebuildView(-1);
}

void CheckBoxListDialog::MoveBoxUp() {
    const int i = SelectedIndex();
    // i <= 0 covers both no selection (-1) and the first row, which cannot move up.
    if (i <= 0) return;
    std::swap(BoxList[static_cast<size_t>(i)], BoxList[static_cast<size_t>(i - 1)]);
    // The selection follows the moved box to its new row.
    RebuildView(i - 1);
}

void CheckBoxListDialog::MoveBoxDown() {
    const int i = SelectedIndex();
    // Nothing happens when no row is selected or the last row is selected: with 3 boxes, i = 2
    // gives 2 >= 2 and returns.
    if (i < 0 || i >= static_cast<int>(BoxList.size()) - 1) return;
    std::swap(BoxList[static_cast<size_t>(i)], BoxList[static_cast<size_t>(i + 1)]);
    RebuildView(i + 1);
}

// Rows are rebuilt in BoxList order, so a row's index equals its box's index in BoxList, which
// SelectedIndex relies on. Passing -1 or an index out of range leaves no current row.
void CheckBoxListDialog::RebuildView(int select) {
    ListItems->clear();
    for (const auto& box : BoxList) {
        auto* row = new QTreeWidgetItem(ListItems);
        row->setText(0, ToQString(box->name));
        row->setText(1, ToQString(box->label));
        row->setText(2, ToQString(box->defaultValue));
        row->setText(3, box->required ? "x" : "");
        row->setText(4, box->cookie ? "x" : "");
    }
    if (select >= 0 && select < ListItems->topLevelItemCount())
        ListItems->setCurrentItem(ListItems->topLevelItem(select), 0, QItemSelectionModel::ClearAndSelect);
    else
        ListItems->setCurrentItem(nullptr);
}

int CheckBoxListDialog::SelectedIndex() const {
    const QList<QTreeWidgetItem*> selected = ListItems->selectedItems();
    // With single selection, the first selected item is the only one, and its top-level index is
    // its BoxList index.
    if (selected.isEmpty()) return -1;
    return ListItems->indexOfTopLevelItem(selected.first());
}

}  // namespace mq::ui
