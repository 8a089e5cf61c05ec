#include "ui/field_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

bool IsAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Discards the typed characters NameKeyDown refuses.
class NameFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters; shortcuts (paste, undo) and movement keys pass.
        if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QChar c = text[0];
        if (c.unicode() < 32 && c.unicode() != 8) return false;  // Enter, Tab, Escape keep their meaning
        auto* edit = qobject_cast<QLineEdit*>(watched);
        return edit && !NameKeyDown(edit->text(), c);
    }
};

}  // namespace

TMandatoryCheck::TMandatoryCheck(QWidget* parent) : QGroupBox("\xC3\x9C" "berpr\xC3\xBC" "fung", parent) {
    setObjectName("TMandatoryCheck");
    SetTag(this, 232);
    chkPflicht_ = new QCheckBox("Pflichtfeld", this);
    chkPflicht_->setObjectName("chkPflicht");
    SetTag(chkPflicht_, 233);
    auto* hint = new QLabel("Geben Sie eine Fehlermeldung ein. Wenn leer erscheint eine Standardmeldung.", this);
    hint->setWordWrap(true);
    SetTag(hint, 234);
    edtMeldung_ = new QLineEdit(this);
    edtMeldung_->setObjectName("edtMeldung");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkPflicht_);
    layout->addWidget(hint);
    layout->addWidget(edtMeldung_);
}

bool TMandatoryCheck::Checked() const { return chkPflicht_->isChecked(); }
void TMandatoryCheck::SetChecked(bool checked) { chkPflicht_->setChecked(checked); }
QString TMandatoryCheck::Text() const { return edtMeldung_->text(); }
void TMandatoryCheck::SetText(const QString& text) { edtMeldung_->setText(text); }

TFrameCookie::TFrameCookie(QWidget* parent) : QWidget(parent) {
    setObjectName("TFrameCookie");
    chkCookie_ = new QCheckBox("Daten nach Absenden in Cookie speichern", this);
    chkCookie_->setObjectName("chkCookie");
    SetTag(chkCookie_, 247);
    auto* hint = new QLabel(
        "Die Eingabe wird im Browser des Besuchers gespeichert, sodass er sie beim n\xC3\xA4" "chsten Aufruf des "
        "Formulars nicht erneut eingeben muss.",
        this);
    hint->setWordWrap(true);
    SetTag(hint, 248);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chkCookie_);
    layout->addWidget(hint);
}

bool TFrameCookie::Checked() const { return chkCookie_->isChecked(); }
void TFrameCookie::SetChecked(bool checked) { chkCookie_->setChecked(checked); }

bool NameKeyDown(const QString& currentText, QChar typed) {
    if (typed.unicode() == 8 || typed == '_' || IsAsciiLetter(typed)) return true;
    return !currentText.isEmpty() && typed >= '0' && typed <= '9';
}

void InstallNameFilter(QLineEdit* edit) { edit->installEventFilter(new NameFilter(edit)); }

TFieldDialog::TFieldDialog(const Document& doc, QWidget* parent) : QDialog(parent), Doc(doc) { setModal(true); }

void TFieldDialog::done(int result) {
    if (result == QDialog::Accepted && !ValidateInput()) return;  // stays open, nothing written
    QDialog::done(result);
}

bool TFieldDialog::ValidateInput() { return NameEdit() == nullptr || NameTests(NameEdit(), Pages()); }

bool TFieldDialog::NameTests(QLineEdit* nameEdit, QTabWidget* pages, bool testInUse) {
    bool accepted = true;
    auto refuse = [&](const char* key) {
        Ui().ShowMessage(this, LanguageText(key));
        if (pages) pages->setCurrentIndex(0);
        nameEdit->setFocus();
        accepted = false;
    };
    if (nameEdit->text().isEmpty()) refuse("txtCalender0");
    if (testInUse) {
        const int n = Doc.GetFieldNr(ToUtf8(nameEdit->text()));
        if (n != -1 && n != EditIndex) refuse("txtCalender1");
    }
    return accepted;
}

QDialogButtonBox* TFieldDialog::MakeButtons() {
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("btOK");
    SetTag(ok, 155);
    ok->setDefault(true);
    auto* cancel = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    cancel->setObjectName("btCancel");
    SetTag(cancel, 156);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void TFieldDialog::showEvent(QShowEvent* event) {
    SetLanguage(this);
    QDialog::showEvent(event);
    // Every showing starts on the first page with the focus in the name.
    if (Pages()) Pages()->setCurrentIndex(0);
    if (NameEdit()) NameEdit()->setFocus();
}

}  // namespace mq::ui
