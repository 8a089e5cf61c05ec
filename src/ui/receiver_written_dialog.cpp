// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receiver_written_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

const QString kCheckUrlQuery = "?action=checkurl";
const QString kReceiverScript = "formmail.php";

// Plain text with word wrap, so a translated text or a folder path that holds markup characters
// shows as typed, and a long path breaks over lines instead of widening the dialog.
QLabel* StepText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

QString ProposedReceiverAddress(const QString& present, const QString& thanksPage, const QString& folderName) {
    const QString script = folderName + "/" + kReceiverScript;
    // An address that already ends in "/mail/formmail.php" is returned untouched, so a leading
    // path, query or user part the user typed survives.
    if (present.endsWith("/" + script)) return present;
    // The thank-you page is tried before the present address, and the first one that parses as
    // http or https with a host decides; surrounding blanks are trimmed off first.
    for (const QString& known : {thanksPage, present}) {
        const QUrl url(known.trimmed());
        if ((url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty()) {
            QUrl proposed;
            proposed.setScheme(url.scheme());
            proposed.setHost(url.host());
            // port() is -1 when the URL names none, and setPort(-1) leaves the proposal without a
            // port, so only a port written out in the known address is carried over.
            proposed.setPort(url.port());
            // The path is built from the root, so any folder that the thank-you page itself lies
            // in is dropped.
            proposed.setPath("/" + script);
            return proposed.toString();
        }
    }
    // Neither address gave an http or https host, so the user gets a complete address on a fixed
    // host to edit.
    return "https://www.example.com/" + script;
}

ReceiverWrittenDialog::ReceiverWrittenDialog(const QString& folder, const QStringList& notes,
                                             const QString& proposedAddress,
                                             std::function<QStringList(const QString&)> setAddress, QWidget* parent)
    : QDialog(parent), folder_(folder) {
    setObjectName("TReceiverWrittenDialog");
    setWindowTitle(LanguageText("txtReceiverNextTitle"));

    auto* layout = new QVBoxLayout(this);
    // What the writer noted about this form comes first: it may call for a change.
    if (!notes.isEmpty()) {
        // Several notes are set apart by a blank line.
        auto* noted = StepText(notes.join("\n\n"), this);
        noted->setObjectName("lblNotes");
        layout->addWidget(noted);
        layout->addSpacing(8);
    }

    auto* steps = new QGridLayout;
    auto* upload = StepText(LanguageText("txtReceiverNextUpload").arg(QDir::toNativeSeparators(folder)), this);
    upload->setObjectName("lblUpload");
    steps->addWidget(upload, 0, 0, 1, 2);

    // The step text gets the translated caption of the form-mailer path inserted, the same caption
    // that names the address box below.
    steps->addWidget(StepText(LanguageText("txtReceiverNextAddress").arg(LanguageText(TextKey::FormMailerPath)), this),
                     1, 0, 1, 2);
    address_ = new QLineEdit(proposedAddress, this);
    address_->setObjectName("edtReceiverAddress");
    address_->setAccessibleName(CaptionAsName(LanguageText(TextKey::FormMailerPath)));
    auto* setButton = new QPushButton(LanguageText("txtReceiverNextSetAddress"), this);
    setButton->setObjectName("btSetFormMailer");
    // Not auto-default: when the button has had the focus, Enter does not press it and write an
    // address into the form by accident.
    setButton->setAutoDefault(false);
    steps->addWidget(address_, 2, 0);
    steps->addWidget(setButton, 2, 1);
    // What became of config.php once the address was taken.
    configUpdate_ = StepText(QString(), this);
    configUpdate_->setObjectName("lblConfigUpdate");
    configUpdate_->hide();

    steps->addWidget(configUpdate_, 3, 0, 1, 2);
    steps->addWidget(StepText(LanguageText("txtReceiverNextLinkTest"), this), 4, 0, 1, 2);
    linkTest_ = new QLabel(this);
    linkTest_->setObjectName("lblLinkTest");
    linkTest_->setTextFormat(Qt::PlainText);
    linkTest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* testButton = new QPushButton(LanguageText("txtReceiverNextOpenLinkTest"), this);
    testButton->setObjectName("btLinkTest");
    testButton->setAutoDefault(false);
    linkTest_->setWordWrap(true);
    steps->addWidget(linkTest_, 5, 0, 1, 2);
    steps->addWidget(testButton, 6, 1);

    steps->addWidget(StepText(LanguageText("txtReceiverNextReadme"), this), 7, 0, 1, 2);
    auto* readmeButton = new QPushButton(LanguageText("txtReceiverNextOpenReadme"), this);
    readmeButton->setObjectName("btReadme");
    readmeButton->setAutoDefault(false);
    steps->addWidget(readmeButton, 8, 1);
    steps->setVerticalSpacing(6);
    steps->setColumnStretch(0, 1);
    layout->addLayout(steps);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("btClose");
    // The Close button's rejected signal is routed to accept, so closing by the button ends the
    // dialog as Accepted; Escape or the window's close button still reject it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The link-test label follows every edit of the address, and is filled once now so that it is
    // right before the first edit.
    const auto showLinkTest = [this] { linkTest_->setText(LinkTestAddress()); };
    connect(address_, &QLineEdit::textChanged, this, showLinkTest);
    showLinkTest();
    // Each click hands the trimmed current address to setAddress again; the caption switches even
    // when nothing is reported, and the report label shows only when the list is not empty.
    connect(setButton, &QPushButton::clicked, this, [this, setAddress, setButton] {
        const QStringList said = setAddress(address_->text().trimmed());
        setButton->setText(LanguageText("txtReceiverNextAddressSet"));
        configUpdate_->setText(said.join("\n\n"));
        configUpdate_->setVisible(!said.isEmpty());
    });
    connect(testButton, &QPushButton::clicked, this, [this] { OpenUrlOrSay(this, LinkTestAddress()); });
    connect(readmeButton, &QPushButton::clicked, this,
            [this] { OpenDocumentOrSay(this, QDir(folder_).filePath("README.txt")); });
    setMinimumWidth(560);
}

// Trimmed, so blanks around the typed address never end up inside the test address.
QString ReceiverWrittenDialog::LinkTestAddress() const { return address_->text().trimmed() + kCheckUrlQuery; }

}  // namespace mq::ui
