// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/translator.h"
#include "ui/program_icons.h"

namespace mq::ui {

// kProductName supplies the heading text, and kVersion sits in its own label beside the translated
// word "Version".
const char* const AboutDialog::kProductName = "Mailquill";
const char* const AboutDialog::kVersion = "3.2.6";

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmAbout");
    setWindowTitle("Info");
    SetTag(this, TextKey::About);  // "&Info"; a window title drops the accelerator mark

    auto* picture = new QLabel(this);
    picture->setObjectName("imgLogo");
    const QIcon logo = ProgramIcon("mailquill");
    // If no icon is found, the label stays empty but keeps its fixed 72×72 size, so the text
    // column starts at the same place either way.
    if (!logo.isNull()) picture->setPixmap(logo.pixmap(64, 64));
    picture->setFixedSize(72, 72);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* name = new QLabel(kProductName, this);
    name->setObjectName("lblProduct");
    QFont big = name->font();
    // The size is scaled from the platform's default font, not set to a fixed value: a 9 pt
    // default gives 16.2 pt.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);

    // "Version" and the number are two labels so that only the word is translated.
    auto* versionWord = new QLabel("Version", this);
    SetTag(versionWord, TextKey::Version);
    auto* version = new QLabel(kVersion, this);
    version->setObjectName("lblVersion");
    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(versionWord->fontMetrics().horizontalAdvance(' '));
    versionRow->addWidget(versionWord);
    versionRow->addWidget(version);
    versionRow->addStretch(1);

    auto* description = new QLabel(QString::fromUtf8(
        "Gestalten Sie Kontaktformulare f\xC3\xBCr Ihre Website und erzeugen Sie daraus fertige HTML-Seiten, "
        "die an ein FormMailer-Script senden."), this);
    description->setObjectName("lblDescription");
    SetTag(description, TextKey::AboutDescription);
    description->setWordWrap(true);

    auto* licence = new QLabel(QString::fromUtf8(
        "Freie Software unter der GNU General Public License, Version 3 oder sp\xC3\xA4ter (GPL-3.0-or-later)."), this);
    licence->setObjectName("lblLicence");
    SetTag(licence, TextKey::Licence);
    licence->setWordWrap(true);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btOK");
    SetTag(ok, TextKey::Ok);
    ok->setDefault(true);
    // accept() closes the dialog with Accepted, and setDefault lets Enter trigger OK.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addLayout(versionRow);
    text->addSpacing(8);
    text->addWidget(description);
    text->addWidget(licence);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    // Stretch factor 1 gives all extra width to the text column, while the picture keeps its fixed
    // size.
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // The minimum width keeps the wrapped description and licence from becoming a tall, narrow
    // column.
    setMinimumWidth(420);
}

}  // namespace mq::ui
