// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "export/page_design.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// Only the 52 ASCII letters count; accented letters and those of other scripts fail here.
bool IsAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An event filter parented to the line edit, so it lives as long as the edit; it swallows a key
// press whenever the refuse function returns true.
class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* edit, std::function<bool(const QLineEdit&, const QKeyEvent&)> refuse)
        : QObject(edit), edit_(edit), refuse_(std::move(refuse)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Key combinations with Ctrl, Alt or Meta always pass, so shortcuts keep working.
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        return refuse_(*edit_, key);
    }

private:
    QLineEdit* edit_;
    std::function<bool(const QLineEdit&, const QKeyEvent&)> refuse_;
};

}  // namespace

// Groups the required-field check box and its error-message edit; AddMandatoryCheck hands both to
// the dialog's common controls.
RequiredCheck::RequiredCheck(QWidget* parent) : QGroupBox("\xC3\x9C" "berpr\xC3\xBC" "fung", parent) {
    setObjectName("TMandatoryCheck");
    SetTag(this, TextKey::Validation);
    requiredBox_ = new QCheckBox("Pflichtfeld", this);
    requiredBox_->setObjectName("chkPflicht");
    SetTag(requiredBox_, TextKey::RequiredField);
    auto* hint = new QLabel("Geben Sie eine Fehlermeldung ein. Wenn leer erscheint eine Standardmeldung.", this);
    hint->setWordWrap(true);
    SetTag(hint, TextKey::ErrorMessageHint);
    messageEdit_ = new QLineEdit(this);
    messageEdit_->setObjectName("edtMeldung");
    NameControl(messageEdit_, {TextKey::ErrorMessage});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(requiredBox_);
    layout->addWidget(hint);
    layout->addWidget(messageEdit_);
}

CookieFrame::CookieFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("TFrameCookie");
    cookieBox_ = new QCheckBox("Daten nach Absenden in Cookie speichern", this);
    cookieBox_->setObjectName("chkCookie");
    SetTag(cookieBox_, TextKey::StoreInCookie);
    auto* hint = new QLabel(
        "Die Eingabe wird im Browser des Besuchers gespeichert, sodass er sie beim n\xC3\xA4" "chsten Aufruf des "
        "Formulars nicht erneut eingeben muss.",
        this);
    hint->setWordWrap(true);
    SetTag(hint, TextKey::StoreInCookieHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cookieBox_);
    layout->addWidget(hint);
}

// True when the character may go into a name. Backspace (code 8), underscore and ASCII letters
// always may; a digit only when the text is not empty, so with an empty edit '5' is refused while
// after 'a' it is accepted.
bool NameKeyDown(const QString& currentText, QChar typed) {
    if (typed.unicode() == 8 || typed == '_' || IsAsciiLetter(typed)) return true;
    return !currentText.isEmpty() && typed >= '0' && typed <= '9';
}

void FilterKeys(QLineEdit* edit, std::function<bool(const QLineEdit&, const QKeyEvent&)> refuse) {
    edit->installEventFilter(new KeyFilter(edit, std::move(refuse)));
}

void InstallNameFilter(QLineEdit* edit) {
    FilterKeys(edit, [](const QLineEdit& self, const QKeyEvent& key) {
        // Only typed characters; movement keys pass, and so do Enter, Tab and Escape.
        const QString text = key.text();
        // Movement and function keys carry no text, or more than one character, and pass
        // untouched.
        if (text.size() != 1) return false;
        const QChar c = text[0];
        // Control characters such as Enter (13), Tab (9) and Escape (27) pass; Backspace (8) goes
        // on to NameKeyDown, which allows it.
        if (c.unicode() < 32 && c.unicode() != 8) return false;
        return !NameKeyDown(self.text(), c);
    });
}

FieldDialog::FieldDialog(const Document& doc, QWidget* parent) : QDialog(parent), Doc(doc) { setModal(true); }

void FieldDialog::done(int result) {
    // Stays open, nothing written. The numbers come once the names are right.
    if (result == QDialog::Accepted && (!ValidateInput() || !NumberTests())) return;
    QDialog::done(result);
}

void FieldDialog::ClearCommon() {
    for (QLineEdit* edit : {Common.name, Common.label, Common.textAfter, Common.message})
        if (edit) edit->clear();
    for (QAbstractButton* box : {Common.mandatory, Common.cookie})
        if (box) box->setChecked(false);
    // -1 marks a new field: NameTests then exempts no row, so any field already using the name is
    // a clash.
    EditIndex = -1;
}

void FieldDialog::LoadCommon(const FormField& field) {
    const std::pair<QLineEdit*, const std::string*> texts[] = {{Common.name, &field.name},
                                                               {Common.label, &field.label},
                                                               {Common.textAfter, &field.labelAfter},
                                                               {Common.message, &field.errorMessage}};
    // Controls a dialog lacks stay null and are skipped, so each dialog handles only the common
    // controls it built.
    for (const auto& [edit, value] : texts)
        if (edit) edit->setText(ToQString(*value));
    if (Common.mandatory) Common.mandatory->setChecked(field.required);
    if (Common.cookie) Common.cookie->setChecked(field.cookie);
}

void FieldDialog::SaveCommon(FormField& field) const {
    const std::pair<QLineEdit*, std::string*> texts[] = {{Common.name, &field.name},
                                                         {Common.label, &field.label},
                                                         {Common.textAfter, &field.labelAfter},
                                                         {Common.message, &field.errorMessage}};
    for (const auto& [edit, value] : texts)
        if (edit) *value = ToUtf8(edit->text());
    if (Common.mandatory) field.required = Common.mandatory->isChecked();
    if (Common.cookie) field.cookie = Common.cookie->isChecked();
}

QWidget* FieldDialog::AddPage(const char* caption, TextKey key, const char* objectName) {
    // Created without a parent; addTab makes the tab widget its owner.
    auto* page = new QWidget;
    if (objectName) page->setObjectName(objectName);
    SetTag(page, key);
    pages->addTab(page, caption);
    return page;
}

void FieldDialog::AddMandatoryCheck(QWidget* page, QWidget* fields) {
    auto* panel = new RequiredCheck(page);
    // The check's controls become common ones, so LoadCommon, SaveCommon and ClearCommon handle
    // them with no code of their own.
    Common.mandatory = panel->CheckBox();
    Common.message = panel->MessageEdit();
    // Gives the page its layout: the dialog's own controls above, the check below, and the stretch
    // keeping both at the top.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fields);
    layout->addWidget(panel);
    layout->addStretch();
}

void FieldDialog::AddCookiePage(TextKey key, const char* objectName) {
    QWidget* page = AddPage("Erweitert", key, objectName);
    auto* panel = new CookieFrame(page);
    Common.cookie = panel->CheckBox();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(panel);
    layout->addStretch();
}

// A dialog with no name edit has no name to test.
bool FieldDialog::ValidateInput() { return Common.name == nullptr || NameTests(); }

bool FieldDialog::NameTests(bool testInUse) {
    bool accepted = true;
    // Each failing test shows its message, returns to the first page and focuses the name; the
    // later tests still run, so two failures show two messages in turn.
    auto refuse = [&](const char* key) {
        Ui().ShowMessage(this, LanguageText(key));
        if (pages) pages->setCurrentIndex(0);
        Common.name->setFocus();
        accepted = false;
    };
    if (Common.name->text().isEmpty()) refuse("txtCalender0");
    if (testInUse) {
        const int n = Doc.GetFieldNr(ToUtf8(Common.name->text()));
        // A name in use by another field is refused; the row of the field being edited (EditIndex)
        // does not count as a clash.
        if (n != -1 && n != EditIndex) refuse("txtCalender1");
    }
    // The name becomes a JavaScript identifier in the page's checks ("document.QVFORM.name"),
    // so anything else would break every check of the page.
    if (!Common.name->text().isEmpty() && !IsValidFieldName(ToUtf8(Common.name->text()))) refuse("txtFieldNameChars");
    return accepted;
}

void FieldDialog::NumberProperty(QLineEdit* edit, int minimum, int maximum) {
    // Rules are tested in the order they were added, and the first failing one ends the test.
    numberRules_.push_back({edit, minimum, maximum});
}

bool FieldDialog::NumberTests() {
    for (const NumberRule& rule : numberRules_) {
        // Hidden for the design (itself or a group around it), not merely on another page.
        bool hidden = false;
        for (const QWidget* w = rule.edit; w && w != this && !hidden; w = w->parentWidget())
            hidden = w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (hidden) continue;
        const QString text = rule.edit->text().trimmed();
        bool number = !text.isEmpty();
        for (QChar c : text) number = number && c >= '0' && c <= '9';  // digits only: no sign, no blanks inside
        // Digits only, then toInt, which also fails on overflow; with a range of 1 to 10, '12' and
        // '-3' are refused while a text left empty passes.
        const int value = number ? text.toInt(&number) : 0;
        if (text.isEmpty() || (number && value >= rule.minimum && value <= rule.maximum)) continue;
        // Named by its caption, as the user sees it.
        QString caption;
        for (const QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == rule.edit) caption = StripAccelerators(label->text()).trimmed();
        if (caption.endsWith(':')) caption = caption.chopped(1).trimmed();
        Ui().ShowMessage(this, LanguageText("txtNumberRange").arg(caption).arg(rule.minimum).arg(rule.maximum));
        if (pages) {
            // Switches to the tab holding the edit before focusing it, so the user sees the
            // refused value.
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(rule.edit)) pages->setCurrentIndex(i);
        }
        rule.edit->setFocus();
        rule.edit->selectAll();
        return false;
    }
    return true;
}

QDialogButtonBox* FieldDialog::MakeButtons() {
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("btOK");
    SetTag(ok, TextKey::Ok);
    ok->setDefault(true);
    auto* cancel = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    cancel->setObjectName("btCancel");
    SetTag(cancel, TextKey::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void FieldDialog::ShowForStandardDesignOnly(std::initializer_list<QWidget*> controls) const {
    // Compares the design chosen for the form type with the standard one by address.
    const bool standard = PageDesign::ForFormType(Doc.formType) == &PageDesign::Standard();
    for (QWidget* control : controls) control->setVisible(standard);
}

void FieldDialog::showEvent(QShowEvent* event) {
    // The language is applied on every showing, before the base class shows the widgets, so a
    // language changed between showings reaches the dialog.
    SetLanguage(this);
    QDialog::showEvent(event);
    // Every showing starts on the first page with the focus in the name.
    if (pages) pages->setCurrentIndex(0);
    if (Common.name) Common.name->setFocus();
}

}  // namespace mq::ui
