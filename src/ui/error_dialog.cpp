// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_dialog.h"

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
    // Drawn on a 64 by 64 pixmap filled transparent first, so only the face itself covers whatever
    // background the label has.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 20), 2));
    p.setBrush(QColor(255, 214, 90));
    // The face is a 56-pixel circle with a 4-pixel margin on every side; the two eyes below sit at
    // the same height, each 9 pixels from the centre line at 32.
    p.drawEllipse(4, 4, 56, 56);
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(20, 22, 6, 8);
    p.drawEllipse(38, 22, 6, 8);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: the arc starts at 20 degrees and spans 140,
    // so it is the upper part of its ellipse, curving down at both ends into a frown.
    p.drawArc(18, 40, 28, 16, 20 * 16, 140 * 16);
    return pixmap;
}

}  // namespace

ErrorDialog::ErrorDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("TErrorMessageDialog");
    // The German title and captions are defaults; the tags name the language keys that SetLanguage
    // uses for these widgets.
    setWindowTitle("Fehler");
    SetTag(this, TextKey::Error);
    setModal(true);

    auto* face = new QLabel(this);
    face->setPixmap(SadFace());
    face->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName("lblError");
    errorLabel_->setWordWrap(true);
    // Plain text, so a message holding angle brackets is shown as written rather than read as
    // markup; the next line lets the user select it with the mouse.
    errorLabel_->setTextFormat(Qt::PlainText);
    errorLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorLabel_->setMinimumWidth(380);

    // The details are for whoever helps the user: folded away until asked for.
    details_ = new QWidget(this);
    details_->setObjectName("pnlDetails");
    auto* internalCaption = new QLabel("Interne Information:", details_);
    SetTag(internalCaption, TextKey::InternalInformation);
    internalBox_ = new QPlainTextEdit(details_);
    internalBox_->setObjectName("memoInternal");
    internalCaption->setBuddy(internalBox_);
    internalBox_->setReadOnly(true);
    internalBox_->setMinimumHeight(90);
    auto* copyButton = new QPushButton("Fehlermeldung kopieren", details_);
    copyButton->setObjectName("btCopy");
    SetTag(copyButton, TextKey::CopyErrorMessage);
    // With autoDefault off on the other buttons, OK stays the default, so Enter confirms the
    // dialog whichever button has the focus.
    copyButton->setAutoDefault(false);
    auto* detailsLayout = new QVBoxLayout(details_);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(internalCaption);
    detailsLayout->addWidget(internalBox_);
    detailsLayout->addWidget(copyButton, 0, Qt::AlignLeft);

    detailsButton_ = new QPushButton("Technische Details", this);
    detailsButton_->setObjectName("btDetails");
    SetTag(detailsButton_, TextKey::TechnicalDetails);
    detailsButton_->setCheckable(true);
    detailsButton_->setAutoDefault(false);
    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("btOK");
    SetTag(okButton, TextKey::Ok);
    okButton->setDefault(true);

    // Copies the member rather than the box's text, so the clipboard gets the details exactly as
    // they were given.
    connect(copyButton, &QPushButton::clicked, this, [this] { Ui().SetClipboardText(internalInformation_); });
    connect(detailsButton_, &QPushButton::toggled, this, &ErrorDialog::ShowDetails);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(errorLabel_);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(face, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detailsButton_);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(details_);
    layout->addLayout(buttons);
    // A fixed size that follows the layout: the dialog grows when the details unfold and shrinks
    // back when they fold away.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowDetails(false);
    okButton->setFocus();
}

void ErrorDialog::ShowDetails(bool shown) {
    details_->setVisible(shown);
    // Both the button's toggled signal and the constructor call this; a direct call checks the
    // button to match, which toggles it and calls back with the same value, where this test stops
    // the loop.
    if (detailsButton_->isChecked() != shown) detailsButton_->setChecked(shown);
}

// isHidden rather than isVisible, so the answer is right even before the dialog is shown, when no
// child counts as visible.
bool ErrorDialog::DetailsShown() const { return !details_->isHidden(); }

void ErrorDialog::SetContent(const QString& errorText, const QString& internalInformation) {
    errorLabel_->setText(errorText);
    internalInformation_ = internalInformation;
    internalBox_->setPlainText(internalInformation);
}

QString ErrorDialog::ErrorText() const { return errorLabel_->text(); }

QString ErrorDialog::InternalInformation() const { return internalInformation_; }

void ErrorDialog::ShowDialog(QWidget* owner, const QString& errorText, const QString& internalInformation) {
    ErrorDialog dialog(owner);
    // The dialog's own texts follow the language; the error text stays as given.
    SetLanguage(&dialog);
    dialog.SetContent(errorText, internalInformation);
    Ui().Exec(dialog);
}

}  // namespace mq::ui
