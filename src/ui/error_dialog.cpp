// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// A sad face, drawn rather than shipped as a picture.
QPixmap SadFace() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 20), 2));
    p.setBrush(QColor(255, 214, 90));
    p.drawEllipse(4, 4, 56, 56);
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(20, 22, 6, 8);
    p.drawEllipse(38, 22, 6, 8);
    p.setBrush(Qt::NoBrush);
    p.drawArc(18, 40, 28, 16, 20 * 16, 140 * 16);
    return pixmap;
}

}  // namespace

TErrorMessageDialog::TErrorMessageDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("TErrorMessageDialog");
    setWindowTitle("Fehler");
    SetTag(this, 289);
    setModal(true);

    auto* face = new QLabel(this);
    face->setPixmap(SadFace());
    face->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* intro = new QLabel("Leider ist ein Fehler aufgetreten:", this);
    SetTag(intro, 290);
    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName("lblError");
    QFont big = errorLabel_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    errorLabel_->setFont(big);
    errorLabel_->setWordWrap(true);

    auto* internalCaption = new QLabel("Interne Information:", this);
    SetTag(internalCaption, 291);
    internalBox_ = new QPlainTextEdit(this);
    internalBox_->setObjectName("memoInternal");
    internalBox_->setMinimumHeight(90);

    auto* contactNote = new QLabel(
        "Kontaktieren Sie uns, wenn der Fehler weiterhin besteht. Kopieren Sie dazu die internen Informationen.", this);
    SetTag(contactNote, 292);
    contactNote->setWordWrap(true);

    auto* copyButton = new QPushButton("Fehlermeldung kopieren", this);
    copyButton->setObjectName("btCopy");
    SetTag(copyButton, 293);
    auto* contactButton = new QPushButton("Kontakt", this);
    contactButton->setObjectName("btContact");
    SetTag(contactButton, 294);
    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("btOK");
    SetTag(okButton, 155);
    okButton->setDefault(true);

    connect(copyButton, &QPushButton::clicked, this, [this] { Ui().SetClipboardText(internalBox_->toPlainText()); });
    connect(contactButton, &QPushButton::clicked, this, [this] { OpenUrlOrSay(this, ContactAddress()); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(intro);
    text->addWidget(errorLabel_);
    text->addSpacing(8);
    text->addWidget(internalCaption);
    text->addWidget(internalBox_);
    text->addWidget(contactNote);
    auto* top = new QHBoxLayout;
    top->addWidget(face);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(contactButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedSize(560, 340);
}

void TErrorMessageDialog::SetContent(const QString& errorText, const QString& internalInformation) {
    errorLabel_->setText(errorText);
    internalBox_->setPlainText(internalInformation);
}

QString TErrorMessageDialog::ErrorText() const { return errorLabel_->text(); }

QString TErrorMessageDialog::InternalInformation() const { return internalBox_->toPlainText(); }

QString TErrorMessageDialog::ContactAddress() { return "https://www.example.com/mailquill/contact"; }

void TErrorMessageDialog::ShowDialog(QWidget* owner, const QString& errorText, const QString& internalInformation) {
    TErrorMessageDialog dialog(owner);
    // The dialog's own texts follow the language; the error text stays as given.
    SetLanguage(&dialog);
    dialog.SetContent(errorText, internalInformation);
    Ui().Exec(dialog);
}

}  // namespace mq::ui
