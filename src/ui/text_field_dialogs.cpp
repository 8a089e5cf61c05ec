// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_field_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/document.h"
#include "model/input_purpose.h"
#include "ui/color_selection.h"
#include "ui/number_edit.h"
#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// The ranges of the numbers the page writes as attributes (size, maxlength, rows, cols).
constexpr int kMinSize = 1;
// Three digits at most, for the size, height and width edits.
constexpr int kMaxSize = 999;
// The upper limit for the maximum length and the character count.
constexpr int kMaxCharacters = 99999;

// Calendar design captions read by name (the numeric range of these dialogs is full).
constexpr const char* kBorderColourKey = "txtCalenderBorderColor";
// These captions carry no key, so showEvent fetches their texts by these names on every showing.
constexpr const char* kDateFormatKey = "txtCalenderDateFormat";
constexpr const char* kDesignNoteKey = "txtCalenderDesignNote";

// A format's position in this list is the value stored in Design->dateFormat, so reordering the
// entries changes what stored designs mean.
const QStringList kDateFormats = {"04.12.2010 (dd.mm.yyyy)", "04-12-2010 (dd-mm-yyyy)", "12/04/2010 (mm/dd/yyyy)",
                                  "04/12/2010 (dd/mm/yyyy)", "2010-12-04 (yyyy-mm-dd)"};
// A type's position is the stored requiredType. Position 3, "Mindestlänge", is the one for which
// UpdateMinLengthRow shows the minimum-length row.
const QStringList kCheckTypes = {"Eingabe", "E-Mail", "Zahl", "Mindestl\xC3\xA4nge"};

// The German names of the purposes, in the order of InputPurposes().
const QStringList kPurposeNames = {"(keiner)", "Name (vollst\xC3\xA4ndig)", "Vorname", "Nachname",
                                   "E-Mail-Adresse", "Telefonnummer", "Organisation", "Stra\xC3\x9F" "e und Hausnummer",
                                   "Postleitzahl", "Ort", "Land"};

// The position of `purpose` in the dialog's list.
int PurposeIndex(InputPurpose purpose) {
    // Searches the table in order. A purpose that is not found yields 0, the "(keiner)" entry. The
    // result is a valid list index only because kPurposeNames follows the same order.
    const auto purposes = InputPurposes();
    const auto found =
        std::ranges::find_if(purposes, [purpose](const InputPurposeInfo& info) { return info.purpose == purpose; });
    return found == purposes.end() ? 0 : static_cast<int>(found - purposes.begin());
}

// The limits of both year spin boxes. QSpinBox::setValue clamps a year outside them to the nearest
// limit.
constexpr int kFirstYear = 1903;
constexpr int kLastYear = 2050;

// A plain edit whose object name lets the widgets be told apart by name.
QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The pages get no layout here; Frame places them in the dialog.
QTabWidget* MakePages(QWidget* parent) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName("PageControl");
    return pages;
}

// A row of a form layout: the caption (with its key) and the control.
void Row(QFormLayout* form, const char* caption, TextKey key, QWidget* control) {
    // The caption belongs to the widget the form is installed on and names `control` as its buddy.
    form->addRow(Caption(caption, key, control, form->parentWidget()), control);
}

// The form is installed on `parent` at once, and its edits widen with the dialog.
QFormLayout* Form(QWidget* parent) {
    auto* form = new QFormLayout(parent);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// An edit of the group "Feldeinstellungen" with its caption and the caption's
// key. A caption the dialog hides goes to `label`; its object name is the
// edit's with "lbl" for "edt".
struct EditRow {
    const char* name;
    const char* caption;
    TextKey key;
    // FieldGroup writes the new edit through this pointer, so the dialog's member is set while the
    // rows are built.
    QLineEdit** edit;
    QLabel** label = nullptr;
};

// The group "Feldeinstellungen" on `page`: the edits in the order given, then
// the box "Vorgabewert löschen beim bearbeiten?". Further rows go below it.
QFormLayout* FieldGroup(QWidget* page, std::initializer_list<EditRow> rows, QCheckBox** clearDefault) {
    // The group belongs to `page` but goes into no layout here; the caller adds
    // form->parentWidget(), which is this group.
    QGroupBox* group = Group("Feldeinstellungen", TextKey::FieldSettings, page);
    QFormLayout* form = Form(group);
    for (const EditRow& row : rows) {
        *row.edit = Edit(row.name, group);
        QLabel* caption = Caption(row.caption, row.key, *row.edit, group);
        if (row.label) {
            // Replaces the first three characters, so "edtGroesse" becomes "lblGroesse" and
            // "edtBreite" becomes "lblBreite"; every name is expected to begin with a three-letter
            // prefix.
            caption->setObjectName(QString(row.name).replace(0, 3, "lbl"));
            *row.label = caption;
        }
        form->addRow(caption, *row.edit);
    }
    *clearDefault =
        Check("chkVorgabeLoeschen", "Vorgabewert l\xC3\xB6schen beim bearbeiten?", TextKey::ClearDefaultOnEdit, group);
    // A single-widget row spans both columns of the form.
    form->addRow(*clearDefault);
    return form;
}

// Where the group of a one-line field (plain or password) puts its edits.
struct OneLineEdits {
    // Every member points at a dialog member for OneLineFieldGroup to fill.
    QLineEdit** name;
    QLineEdit** label;
    QLineEdit** textAfter;
    QLineEdit** defaultValue;
    QLineEdit** size;
    QLabel** sizeLabel;
    QLineEdit** maxLength;
};

// The group "Feldeinstellungen" of a one-line field: the same rows for a plain and a password field.
QFormLayout* OneLineFieldGroup(QWidget* page, const OneLineEdits& edits, QCheckBox** clearDefault) {
    // Only the size caption is handed out, because it is the only caption the dialogs hide.
    return FieldGroup(page,
                      {{"edtName", "Name", TextKey::Name, edits.name},
                       {"edtBeschriftung", "Beschriftung", TextKey::Label, edits.label},
                       {"edtTextNach", "Text nach Feld:", TextKey::TextAfterColon, edits.textAfter},
                       {"edtVorgabewert", "Vorgabewert", TextKey::DefaultValue, edits.defaultValue},
                       {"edtGroesse", "Gr\xC3\xB6\xC3\x9F" "e", TextKey::Size, edits.size, edits.sizeLabel},
                       {"edtLaenge", "max. L\xC3\xA4nge", TextKey::MaxLength, edits.maxLength}},
                      clearDefault);
}

// The dialog's frame: the pages above, OK and Abbrechen below.
void Frame(FieldDialog* dialog, QTabWidget* pages, QDialogButtonBox* buttons) {
    // The layout is installed on the dialog, which takes the pages and the button box over.
    dialog->setMinimumWidth(460);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

// The minimum length takes typed digits only, at most three; backspace and
// every other typed character are discarded. Enter, Tab, Escape, Delete and
// movement keys keep their meaning.
bool RefusedInMinLength(const QLineEdit& edit, const QKeyEvent& key) {
    // A true result discards the key. Backspace is caught twice: once by its key code and once,
    // below, as character 8.
    if (key.key() == Qt::Key_Backspace) return true;
    const QString text = key.text();
    // Movement keys carry no text and fall through here untouched.
    if (text.size() != 1) return false;
    const QChar c = text[0];
    if (c.unicode() == 8) return true;
    // Enter (13), Tab (9), Escape (27) and Delete (127) pass as control characters.
    if (c.unicode() < 32 || c.unicode() == 127) return false;
    if (c < '0' || c > '9') return true;
    // Typing over a selection replaces it, so only the rest counts.
    return edit.text().size() - edit.selectedText().size() >= 3;
}

// A number as the minimum length holds it; an emptied edit reads as 0.
int MinLengthOf(const QString& text) {
    // Surrounding spaces are removed first. "" fails to parse and gives 0; "007" gives 7.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Single-line text

SingleLineFieldDialog::SingleLineFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    // The minimum length, the check type and the purpose are this dialog's own; the common members
    // are filled by the shared group and the check panel built here.
    setObjectName("TfrmEinzField");
    SetTag(this, TextKey::SingleLineTitle);
    setWindowTitle("Einzeiliges Feld");

    pages = MakePages(this);
    QWidget* page = AddPage("Einstellungen", TextKey::TabSettings);
    QFormLayout* form = OneLineFieldGroup(page,
                                          {&Common.name, &Common.label, &Common.textAfter, &defaultValueEdit, &sizeEdit,
                                           &sizeLabel, &maxLengthEdit},
                                          &clearDefaultBox);
    // The name is limited to 100 characters, in this dialog only.
    Common.name->setMaxLength(100);
    InstallNameFilter(Common.name);
    NumberProperty(sizeEdit, kMinSize, kMaxSize);
    NumberProperty(maxLengthEdit, kMinSize, kMaxCharacters);
    // Appended after the clear-default box, so the purpose row sits at the bottom of
    // "Feldeinstellungen".
    AddPurposeRow(form);
    auto* pageLayout = new QVBoxLayout(page);
    // The form's parent widget is the "Feldeinstellungen" group that FieldGroup made.
    pageLayout->addWidget(form->parentWidget());

    // Not the shared mandatory-check panel: the check type and the minimum length sit between its controls.
    QGroupBox* checkGroup = Group("\xC3\x9C" "berpr\xC3\xBC" "fung", TextKey::Validation, page);
    checkGroup->setObjectName("grpCheck");
    auto* checkLayout = new QVBoxLayout(checkGroup);
    auto* requiredBox = Check("chkPflicht", "Pflichtfeld", TextKey::RequiredField, checkGroup);
    // The shared mandatory-check panel is not used here, so the common mandatory box is set by
    // hand.
    Common.mandatory = requiredBox;
    checkLayout->addWidget(requiredBox);
    auto* checkForm = new QFormLayout;
    checkForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    checkTypeList = new QComboBox(checkGroup);
    checkTypeList->setObjectName("cboCheckType");
    // The items' order is the one kCheckTypes gives, which is what requiredType indexes.
    checkTypeList->addItems(kCheckTypes);
    // The list's key translates its items; its caption carries the same key for the caption text.
    SetTag(checkTypeList, TextKey::CheckFor);
    checkForm->addRow(Caption("\xC3\x9C" "berpr\xC3\xBC" "fung auf:", TextKey::CheckFor, checkTypeList, checkGroup),
                      checkTypeList);
    Common.message = Edit("edtMeldung", checkGroup);
    checkForm->addRow(Caption("Fehlermeldung:", TextKey::ErrorMessageColon, Common.message, checkGroup),
                      Common.message);
    minLengthEdit = Edit("edtMindestLaenge", checkGroup);
    // A new dialog starts at 0, the value MinLengthOf gives for an empty edit.
    minLengthEdit->setText("0");
    // The validator allows zero to three digits, the empty text included. It also judges pasted
    // text, which the key filter never sees.
    minLengthEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), minLengthEdit));
    FilterKeys(minLengthEdit, RefusedInMinLength);
    // Wide enough for four zeros plus room for the frame.
    minLengthEdit->setMaximumWidth(minLengthEdit->fontMetrics().horizontalAdvance("0000") + 24);
    minLengthLabel = Caption("Mindestl\xC3\xA4nge:", TextKey::MinLengthColon, minLengthEdit, checkGroup);
    minLengthLabel->setObjectName("lblMindestLaenge");
    checkForm->addRow(minLengthLabel, minLengthEdit);
    checkLayout->addLayout(checkForm);
    // The hint has no buddy, because it names no control.
    auto* hint = Caption("Geben Sie eine Fehlermeldung ein. Wenn leer erscheint eine Standardmeldung.",
                         TextKey::ErrorMessageHint, nullptr, checkGroup);
    hint->setWordWrap(true);
    checkLayout->addWidget(hint);
    pageLayout->addWidget(checkGroup);
    pageLayout->addStretch();

    AddCookiePage(TextKey::TabAdvanced);
    Frame(this, pages, MakeButtons());

    // The connection is made after addItems, so filling the list triggers nothing. That is why
    // UpdateMinLengthRow is also called directly, to hide the row while "Eingabe" is selected.
    connect(checkTypeList, &QComboBox::currentIndexChanged, this, [this] { UpdateMinLengthRow(); });
    ClearAll();
    UpdateMinLengthRow();
}

// What the field asks for, as the browser knows it: the list holds the
// purposes in their table's order, "none" first.
void SingleLineFieldDialog::AddPurposeRow(QFormLayout* form) {
    // The form is the one FieldGroup returned, so the purpose row joins the "Feldeinstellungen"
    // group.
    QWidget* group = form->parentWidget();
    purposeList = new QComboBox(group);
    purposeList->setObjectName("cboZweck");
    // The count comes from InputPurposes(), and kPurposeNames is read at the same positions. The
    // name list must therefore hold at least as many entries as that table.
    for (size_t i = 0; i < InputPurposes().size(); ++i) purposeList->addItem(kPurposeNames[i]);
    // As with the check type: the list's key translates its items, its caption carries the same key.
    SetTag(purposeList, TextKey::PurposeColon);
    form->addRow(Caption("Zweck:", TextKey::PurposeColon, purposeList, group), purposeList);
    auto* hint = Caption("Was das Feld erfragt: Der Browser kann es dann selbst ausf\xC3\xBCllen, und Hilfsprogramme "
                         "k\xC3\xB6nnen es ansagen.",
                         TextKey::PurposeHint, nullptr, group);
    hint->setWordWrap(true);
    form->addRow(hint);
}

void SingleLineFieldDialog::UpdateMinLengthRow() {
    // Only "Mindestlänge", at position 3 of kCheckTypes, shows the row. Both the caption and the
    // edit are switched together.
    const bool visible = checkTypeList->currentIndex() == 3;
    minLengthEdit->setVisible(visible);
    minLengthLabel->setVisible(visible);
}

void SingleLineFieldDialog::ClearAll() {
    // The check type and the minimum length stay as the last use left them.
    ClearCommon();
    defaultValueEdit->clear();
    // The defaults a new single-line field starts with: size 15, at most 100 characters.
    sizeEdit->setText("15");
    maxLengthEdit->setText("100");
    clearDefaultBox->setChecked(false);
    // Position 0 is "(keiner)".
    purposeList->setCurrentIndex(0);
}

void SingleLineFieldDialog::LoadFromObject(const FormField& field) {
    // The common part is loaded first. A field that is not single-line fills only that part, and
    // the other controls keep what they held.
    LoadCommon(field);
    if (const auto* f = dynamic_cast<const SingleLineFieldData*>(&field)) {
        defaultValueEdit->setText(ToQString(f->defaultValue));
        sizeEdit->setText(ToQString(f->size));
        maxLengthEdit->setText(ToQString(f->maxLength));
        clearDefaultBox->setChecked(f->clearDefault);
        // An index beyond the list leaves no selection; showing the dialog then selects "Eingabe".
        const int type = f->requiredType;
        // A stored type of 7, with 4 items, yields -1.
        checkTypeList->setCurrentIndex(type >= 0 && type < checkTypeList->count() ? type : -1);
        minLengthEdit->setText(QString::number(f->minLength));
        purposeList->setCurrentIndex(PurposeIndex(f->purpose));
    }
    // Called in every case, because setting an index equal to the current one emits no signal.
    UpdateMinLengthRow();
}

void SingleLineFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    if (auto* f = dynamic_cast<SingleLineFieldData*>(&field)) {
        f->defaultValue = ToUtf8(defaultValueEdit->text());
        f->size = ToUtf8(sizeEdit->text());
        f->maxLength = ToUtf8(maxLengthEdit->text());
        f->clearDefault = clearDefaultBox->isChecked();
        // Without a selection the check falls back to any input, as a newly shown dialog would offer.
        f->requiredType = checkTypeList->currentIndex() < 0 ? 0 : checkTypeList->currentIndex();
        f->minLength = MinLengthOf(minLengthEdit->text());
        const int purpose = purposeList->currentIndex();
        // Index 0 ("(keiner)") and -1 both save None. Otherwise the position is looked up in the
        // table: index 4 saves InputPurposes()[4].purpose.
        f->purpose = purpose > 0 ? InputPurposes()[static_cast<size_t>(purpose)].purpose : InputPurpose::None;
    }
}

void SingleLineFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    // Selecting index 0 fires currentIndexChanged, which also hides the minimum-length row.
    if (checkTypeList->currentIndex() < 0) checkTypeList->setCurrentIndex(0);
    ShowForStandardDesignOnly({sizeEdit, sizeLabel});
}

// ---------------------------------------------------------------------------
// Multi-line text

MultiLineFieldDialog::MultiLineFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmMehrzField");
    SetTag(this, TextKey::KindMultiLine);  // the field kind's name as the title
    setWindowTitle("Mehrzeiliges Textfeld");

    pages = MakePages(this);
    QWidget* page = AddPage("Einstellungen", TextKey::TabSettings);
    // Unlike the one-line fields, "Text nach Feld:" comes last, and only the width's caption is
    // kept, as lblBreite.
    QFormLayout* form = FieldGroup(page,
                                   {{"edtName", "Name", TextKey::Name, &Common.name},
                                    {"edtBeschriftung", "Beschriftung", TextKey::Label, &Common.label},
                                    {"edtVorgabewert", "Vorgabewert", TextKey::DefaultValue, &defaultValueEdit},
                                    {"edtHoehe", "H\xC3\xB6he", TextKey::Height, &heightEdit},
                                    {"edtBreite", "Breite", TextKey::Width, &widthEdit, &lblBreite},
                                    {"edtTextNach", "Text nach Feld:", TextKey::TextAfterColon, &Common.textAfter}},
                                   &clearDefaultBox);
    InstallNameFilter(Common.name);
    NumberProperty(heightEdit, kMinSize, kMaxSize);
    NumberProperty(widthEdit, kMinSize, kMaxSize);
    // The shared mandatory-check panel goes onto the page next to the group.
    AddMandatoryCheck(page, form->parentWidget());

    // "Erweitert" holds the character limit above the cookie panel.
    QWidget* advanced = AddPage("Erweitert", TextKey::TabAdvanced);
    auto* advancedLayout = new QVBoxLayout(advanced);
    charLimitGroup = Group("Zeichenbegrenzung", TextKey::CharacterLimit, advanced);
    charLimitGroup->setObjectName("grpZeichenbegrenzung");
    auto* limitLayout = new QGridLayout(charLimitGroup);
    maxCharsEdit = Edit("edtMaxZeichen", charLimitGroup);
    NumberProperty(maxCharsEdit, kMinSize, kMaxCharacters);
    limitLayout->addWidget(
        Caption("Anzahl Zeichen:", TextKey::CharacterCountColon, maxCharsEdit, charLimitGroup), 0, 0);
    limitLayout->addWidget(maxCharsEdit, 0, 1);
    limitLayout->addWidget(
        Caption("* leer f\xC3\xBCr keine Begrenzung", TextKey::CharacterCountNote, nullptr, charLimitGroup), 0, 2);
    charCountBox =
        Check("chkZeichenUebrig", "Anzeige verbleibender Zeichen", TextKey::ShowCharactersLeft, charLimitGroup);
    // The box spans all three columns of the grid.
    limitLayout->addWidget(charCountBox, 1, 0, 1, 3);
    charCountTextEdit = Edit("edtZeichenUebrig", charLimitGroup);
    limitLayout->addWidget(Caption("Beschriftung:", TextKey::LabelColon, charCountTextEdit, charLimitGroup), 2, 0);
    limitLayout->addWidget(charCountTextEdit, 2, 1, 1, 2);
    // Only column 1 takes spare width, so the edits widen and the captions do not.
    limitLayout->setColumnStretch(1, 1);
    advancedLayout->addWidget(charLimitGroup);
    // The cookie panel is built by hand rather than through AddCookiePage, because this page also
    // holds the character limit. Common.cookie points at its box.
    auto* cookie = new CookieFrame(advanced);
    Common.cookie = cookie->CheckBox();
    advancedLayout->addWidget(cookie);
    advancedLayout->addStretch();

    Frame(this, pages, MakeButtons());

    // The counter label proposed for a new field comes from the language table; ClearAll puts it in.
    heightEdit->setText("5");
    // Values that match ClearAll; the counter label is filled only by ClearAll.
    widthEdit->setText("40");
}

void MultiLineFieldDialog::ClearAll() {
    ClearCommon();
    defaultValueEdit->clear();
    heightEdit->setText("5");
    widthEdit->setText("40");
    clearDefaultBox->setChecked(false);
    maxCharsEdit->clear();
    charCountBox->setChecked(false);
    // The counter label comes from the current language at the moment of clearing, so a new field
    // gets it in the language that is active then.
    charCountTextEdit->setText(LanguageText("txtMultiline0"));
}

// The common part is loaded first. A field that is not multi-line leaves the other controls as
// they were.
void MultiLineFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    if (const auto* f = dynamic_cast<const MultiLineFieldData*>(&field)) {
        defaultValueEdit->setText(ToQString(f->defaultValue));
        heightEdit->setText(ToQString(f->height));
        widthEdit->setText(ToQString(f->width));
        clearDefaultBox->setChecked(f->clearDefault);
        maxCharsEdit->setText(ToQString(f->maxLength));
        charCountBox->setChecked(f->showCharCount);
        // An empty stored label stays empty; the language text is used only by ClearAll.
        charCountTextEdit->setText(ToQString(f->charCountText));
    }
}

void MultiLineFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    // The height, width and character limit are stored as typed text, without being converted to
    // numbers.
    if (auto* f = dynamic_cast<MultiLineFieldData*>(&field)) {
        f->defaultValue = ToUtf8(defaultValueEdit->text());
        f->height = ToUtf8(heightEdit->text());
        f->width = ToUtf8(widthEdit->text());
        f->clearDefault = clearDefaultBox->isChecked();
        f->maxLength = ToUtf8(maxCharsEdit->text());
        f->showCharCount = charCountBox->isChecked();
        f->charCountText = ToUtf8(charCountTextEdit->text());
    }
}

void MultiLineFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    // The Bootstrap text area spans its column and has no counter.
    ShowForStandardDesignOnly({widthEdit, lblBreite, charLimitGroup});
}

// ---------------------------------------------------------------------------
// Password

PasswordFieldDialog::PasswordFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    // The same controls as the single-line field without the check type, minimum length and
    // purpose; the mandatory check uses the shared panel.
    setObjectName("TfrmPassField");
    SetTag(this, TextKey::PasswordTitle);
    setWindowTitle("Passwort Textfeld");

    pages = MakePages(this);
    QWidget* page = AddPage("Einstellungen", TextKey::TabSettings);
    QFormLayout* form = OneLineFieldGroup(page,
                                          {&Common.name, &Common.label, &Common.textAfter, &defaultValueEdit, &sizeEdit,
                                           &sizeLabel, &maxLengthEdit},
                                          &clearDefaultBox);
    InstallNameFilter(Common.name);
    NumberProperty(sizeEdit, kMinSize, kMaxSize);
    NumberProperty(maxLengthEdit, kMinSize, kMaxCharacters);
    AddMandatoryCheck(page, form->parentWidget());

    AddCookiePage(TextKey::TabAdvanced);
    Frame(this, pages, MakeButtons());
    // ClearAll runs at once, so the size and length show their defaults before the first
    // LoadFromObject.
    ClearAll();
}

void PasswordFieldDialog::ClearAll() {
    ClearCommon();
    defaultValueEdit->clear();
    // The same defaults as the single-line field: size 15, at most 100 characters.
    sizeEdit->setText("15");
    maxLengthEdit->setText("100");
    clearDefaultBox->setChecked(false);
}

void PasswordFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    // Only a password field fills the controls beyond the common part.
    if (const auto* f = dynamic_cast<const PasswordFieldData*>(&field)) {
        defaultValueEdit->setText(ToQString(f->defaultValue));
        sizeEdit->setText(ToQString(f->size));
        maxLengthEdit->setText(ToQString(f->maxLength));
        clearDefaultBox->setChecked(f->clearDefault);
    }
}

void PasswordFieldDialog::SaveToObject(FormField& field) {
    SaveCommon(field);
    if (auto* f = dynamic_cast<PasswordFieldData*>(&field)) {
        f->defaultValue = ToUtf8(defaultValueEdit->text());
        f->size = ToUtf8(sizeEdit->text());
        f->maxLength = ToUtf8(maxLengthEdit->text());
        f->clearDefault = clearDefaultBox->isChecked();
    }
}

void PasswordFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    ShowForStandardDesignOnly({sizeEdit, sizeLabel});
}

// ---------------------------------------------------------------------------
// Calendar

CalendarFieldDialog::CalendarFieldDialog(const Document& doc, QWidget* parent) : FieldDialog(doc, parent) {
    setObjectName("TfrmCalender");
    SetTag(this, TextKey::CalendarTitle);
    setWindowTitle("Kalenderfeld bearbeiten");

    pages = MakePages(this);
    QWidget* page = AddPage("Einstellungen", TextKey::TabSettings);
    // The captions here end in colons and use the keys for the colon variants.
    QFormLayout* form = FieldGroup(page,
                                   {{"edtName", "Name:", TextKey::NameColon, &Common.name},
                                    {"edtBeschriftung", "Beschriftung:", TextKey::LabelColon, &Common.label},
                                    {"edtTextNach", "Text nach Feld:", TextKey::TextAfterColon, &Common.textAfter},
                                    {"edtVorgabewert", "Vorgabewert:", TextKey::DefaultValueColon, &defaultValueEdit}},
                                   &clearDefaultBox);
    InstallNameFilter(Common.name);
    // Both year boxes belong to the "Feldeinstellungen" group and share the year limits.
    auto year = [group = form->parentWidget()](const char* name) {
        auto* spin = new QSpinBox(group);
        spin->setObjectName(name);
        spin->setRange(kFirstYear, kLastYear);
        return spin;
    };
    startYearEdit = year("edtStartYear");
    Row(form, "Startjahr:", TextKey::StartYear, startYearEdit);
    endYearEdit = year("edtEndYear");
    Row(form, "Endjahr:", TextKey::EndYear, endYearEdit);
    AddMandatoryCheck(page, form->parentWidget());

    QWidget* design = AddPage("Design", TextKey::TabDesign);
    auto* designLayout = new QVBoxLayout(design);
    auto* grid = new QGridLayout;
    int row = 0;
    // `row` is captured by reference, so each call fills the next grid row, caption in column 0
    // and control in column 1.
    auto add = [&](QLabel* caption, QWidget* control) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    };
    fontList = EditableList("cboFont", FontFamilies(), design);
    add(Caption("Schriftart", TextKey::Font, fontList, design), fontList);
    fontSizeEdit = new NumberEdit(1, 99, design);
    fontSizeEdit->setObjectName("edtFontSize");
    add(Caption("Gr\xC3\xB6\xC3\x9F" "e", TextKey::Size, fontSizeEdit, design), fontSizeEdit);
    auto colour = [&](const char* name, const char* caption, TextKey key) {
        auto* entry = new ColorSelection(design);
        entry->setObjectName(name);
        // The caption's buddy is the colour entry's text part, so its accelerator moves the focus
        // into the text.
        add(Caption(caption, key, entry->ColorText(), design), entry);
        return entry;
    };
    headerTextColorEdit = colour("edtTextColorHeader", "Textfarbe \xC3\x9C" "berschrift", TextKey::HeadingTextColour);
    headerBackgroundEdit =
        colour("edtBGColorHeader", "Hintergrundfarbe \xC3\x9C" "berschrift", TextKey::HeadingBackground);
    textColorEdit = colour("edtTextColor", "Textfarbe", TextKey::CalendarTextColour);
    dayBackgroundEdit = colour("edtBGColorDay", "Hintergrundfarbe Tag", TextKey::DayBackground);
    backgroundEdit = colour("edtBGColorCal", "Hintergrundfarbe Kalender", TextKey::CalendarBackground);
    borderWidthEdit = new NumberEdit(1, 99, design);
    borderWidthEdit->setObjectName("edtBorderSize");
    add(Caption("Rahmendicke", TextKey::BorderWidth, borderWidthEdit, design), borderWidthEdit);
    borderStyleList = EditableList("edtBorderType", BorderStyles(), design);
    borderStyleList->setMinimumContentsLength(8);  // "outset" must fit while the value is empty
    add(Caption("Typ", TextKey::Type, borderStyleList, design), borderStyleList);
    borderColorEdit = new ColorSelection(design);
    borderColorEdit->setObjectName("edtBorderColor");
    // These labels carry no key; showEvent sets their texts from the language table on every
    // showing.
    lblBorderColor = new QLabel("Farbe", design);
    lblBorderColor->setBuddy(borderColorEdit->ColorText());
    add(lblBorderColor, borderColorEdit);
    dateFormatList = new QComboBox(design);
    dateFormatList->setObjectName("cboDateFormat");
    dateFormatList->addItems(kDateFormats);
    lblDateFormat = new QLabel("Datumsformat:", design);
    lblDateFormat->setBuddy(dateFormatList);
    add(lblDateFormat, dateFormatList);
    grid->setColumnStretch(1, 1);
    designLayout->addLayout(grid);
    // The German text shows until the first showEvent replaces it.
    lblDesignNote = new QLabel(
        U("*Hinweis: Die Designeinstellungen gelten f\xC3\xBCr alle Kalenderelemente des Formulars."), design);
    lblDesignNote->setObjectName("lblDesignNote");
    lblDesignNote->setWordWrap(true);
    designLayout->addWidget(lblDesignNote);
    designLayout->addStretch();

    AddCookiePage(TextKey::TabAdvanced);
    Frame(this, pages, MakeButtons());
    ClearAll();
}

void CalendarFieldDialog::ClearAll() {
    // The dialog opens on "Einstellungen" again, whichever page was last left open.
    pages->setCurrentIndex(0);
    ClearCommon();
    defaultValueEdit->clear();
    clearDefaultBox->setChecked(false);
    // A field cleared in year Y offers Y as the start year and Y + 5 as the end year.
    const int thisYear = QDate::currentDate().year();
    startYearEdit->setValue(thisYear);
    endYearEdit->setValue(thisYear + 5);
}

void CalendarFieldDialog::LoadFromObject(const FormField& field) {
    LoadCommon(field);
    // The two casts are independent: the default value and its box come from the single-line part,
    // the years from the calendar part. A field that has only one part fills only its controls.
    if (const auto* f = dynamic_cast<const SingleLineFieldData*>(&field)) {
        defaultValueEdit->setText(ToQString(f->defaultValue));
        clearDefaultBox->setChecked(f->clearDefault);
    }
    if (const auto* f = dynamic_cast<const CalendarField*>(&field)) {
        // A year outside 1903 to 2050 is clamped by the spin box, and a later save writes the
        // clamped value.
        startYearEdit->setValue(f->StartYear);
        endYearEdit->setValue(f->EndYear);
    }
}

void CalendarFieldDialog::SaveToObject(FormField& field) {
    // Size, maximum length, check type and minimum length have no control here and keep their values.
    SaveCommon(field);
    // Only the default value and its box are written to the single-line part.
    if (auto* f = dynamic_cast<SingleLineFieldData*>(&field)) {
        f->defaultValue = ToUtf8(defaultValueEdit->text());
        f->clearDefault = clearDefaultBox->isChecked();
    }
    if (auto* f = dynamic_cast<CalendarField*>(&field)) {
        f->StartYear = startYearEdit->value();
        f->EndYear = endYearEdit->value();
    }
}

// Without a design nothing is shown, and the controls keep their previous contents. A stored
// format outside the list leaves it without a selection.
void CalendarFieldDialog::ShowDesign() {
    if (!Design) return;
    fontList->setEditText(ToQString(Design->font));
    fontSizeEdit->SetText(ToQString(Design->fontSize));
    headerTextColorEdit->SetText(ToQString(Design->headerTextColor));
    headerBackgroundEdit->SetText(ToQString(Design->headerBackground));
    textColorEdit->SetText(ToQString(Design->textColor));
    dayBackgroundEdit->SetText(ToQString(Design->dayBackground));
    backgroundEdit->SetText(ToQString(Design->background));
    borderWidthEdit->SetText(ToQString(Design->borderWidth));
    borderStyleList->setEditText(ToQString(Design->borderStyle));
    borderColorEdit->SetText(ToQString(Design->borderColor));
    const int format = Design->dateFormat;
    dateFormatList->setCurrentIndex(format >= 0 && format < dateFormatList->count() ? format : -1);
}

void CalendarFieldDialog::WriteDesign() {
    if (!Design) return;
    // currentText is the typed text of an editable list, so values outside the offered choices are
    // kept.
    Design->font = ToUtf8(fontList->currentText());
    Design->fontSize = ToUtf8(fontSizeEdit->Text());
    Design->headerTextColor = ToUtf8(headerTextColorEdit->Text());
    Design->headerBackground = ToUtf8(headerBackgroundEdit->Text());
    Design->textColor = ToUtf8(textColorEdit->Text());
    Design->dayBackground = ToUtf8(dayBackgroundEdit->Text());
    Design->background = ToUtf8(backgroundEdit->Text());
    Design->borderWidth = ToUtf8(borderWidthEdit->Text());
    Design->borderStyle = ToUtf8(borderStyleList->currentText());
    Design->borderColor = ToUtf8(borderColorEdit->Text());
    // A stored format the list does not offer stays as it is rather than turning into "no selection".
    if (dateFormatList->currentIndex() >= 0) Design->dateFormat = dateFormatList->currentIndex();
}

// A Cancel leaves Design untouched.
void CalendarFieldDialog::done(int result) {
    // The design is written on every OK, even when a test then keeps the dialog open.
    if (result == QDialog::Accepted) WriteDesign();
    FieldDialog::done(result);
}

bool CalendarFieldDialog::ValidateInput() {
    // The name tests run first, and the year test runs even when they fail, so both messages can
    // appear.
    bool accepted = NameTests();
    // A start of 2030 with an end of 2025 is refused; equal years are accepted.
    if (startYearEdit->value() > endYearEdit->value()) {
        Ui().ShowMessage(this, LanguageText("txtCalender2"));
        pages->setCurrentIndex(0);  // the page that holds the year
        startYearEdit->setFocus();
        accepted = false;
    }
    return accepted;
}

void CalendarFieldDialog::showEvent(QShowEvent* event) {
    FieldDialog::showEvent(event);
    // The base showEvent runs first; these captions carry no key, so their texts are fetched from
    // the language table here, on every showing.
    lblBorderColor->setText(LanguageText(kBorderColourKey));
    lblDateFormat->setText(LanguageText(kDateFormatKey));
    lblDesignNote->setText(LanguageText(kDesignNoteKey));
    // Each showing reads the design again, so the controls always reflect its current values.
    ShowDesign();
}

}  // namespace mq::ui
