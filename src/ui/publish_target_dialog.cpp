// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/publish_target_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "publish/target_address.h"
#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// In the order of the list; the list's index is no stored value, so its order is free.
const PublishProtocol kProtocols[] = {PublishProtocol::Sftp, PublishProtocol::FtpsExplicit, PublishProtocol::FtpsImplicit,
                                      PublishProtocol::Ftp};
// Each text here belongs to the protocol at the same index in kProtocols, so a new protocol needs
// an entry in both arrays and a larger bound in the constructor's loop that selects the current
// protocol.
const char* const kProtocolTexts[] = {"txtPublishProtocolSftp", "txtPublishProtocolFtpes", "txtPublishProtocolFtps",
                                      "txtPublishProtocolFtp"};
// kLogins and kLoginTexts are parallel in the same way, and the constructor's selecting loop
// counts three entries.
const PublishLogin kLogins[] = {PublishLogin::Password, PublishLogin::Agent, PublishLogin::KeyFile};
const char* const kLoginTexts[] = {"txtPublishLoginPassword", "txtPublishLoginAgent", "txtPublishLoginKeyFile"};

// A row "caption: edit" whose edit takes the width of the server's row with its port.
QLineEdit* Edit(QGridLayout* grid, int row, const char* name, const QString& caption, TextKey key, QWidget* parent,
                const QString& text, int span = 3) {
    // Passing nullptr means the caller gets no handle on the caption, so such a row cannot be
    // hidden as a whole; the default span of 3 covers columns 1 to 3, the width the server's edit
    // shares with the port caption and box.
    QLineEdit* edit = AddEdit(grid, row, name, caption, key, parent, nullptr, span);
    edit->setText(text);
    return edit;
}

}  // namespace

// Each combo starts at its first item once filled, so a protocol or login found in neither table
// shows as the first entry (SFTP, Password) rather than as no selection.
PublishTargetDialog::PublishTargetDialog(const PublishTarget& target, QWidget* parent) : QDialog(parent) {
    setObjectName("TPublishTargetDialog");
    setWindowTitle(U("Ziel der Ver\xC3\xB6" "ffentlichung"));
    SetTag(this, TextKey::PublishTargetTitle);

    auto* grid = new QGridLayout;
    protocol_ = new QComboBox(this);
    protocol_->setObjectName("cboPublishProtocol");
    for (const char* text : kProtocolTexts) protocol_->addItem(LanguageText(text));
    // For example, a target with FtpsImplicit matches at i = 2 and selects the third item, the
    // text "txtPublishProtocolFtps".
    for (int i = 0; i < 4; ++i)
        if (kProtocols[i] == target.protocol) protocol_->setCurrentIndex(i);
    grid->addWidget(Caption("Protokoll:", TextKey::PublishProtocol, protocol_, this), 0, 0);
    grid->addWidget(protocol_, 0, 1, 1, 3);

    // The host edit spans only column 1, which leaves columns 2 and 3 of the same row for the port
    // caption and spin box.
    host_ = Edit(grid, 1, "edtPublishHost", "Server:", TextKey::PublishServer, this, QString::fromStdString(target.host), 1);
    port_ = new QSpinBox(this);
    port_->setObjectName("spnPublishPort");
    port_->setRange(0, 65535);
    // 0 stands for the protocol's own port, shown as a word.
    port_->setSpecialValueText(LanguageText("txtPublishDefaultPort"));
    // The value is set after the special text, so a stored port of 0 appears as the default-port
    // word and not as the digit.
    port_->setValue(target.port);
    grid->addWidget(Caption("Port:", TextKey::PublishPort, port_, this), 1, 2);
    grid->addWidget(port_, 1, 3);
    user_ = Edit(grid, 2, "edtPublishUser", "Benutzer:", TextKey::PublishUser, this, QString::fromStdString(target.user));

    login_ = new QComboBox(this);
    login_->setObjectName("cboPublishLogin");
    for (const char* text : kLoginTexts) login_->addItem(LanguageText(text));
    for (int i = 0; i < 3; ++i)
        if (kLogins[i] == target.login) login_->setCurrentIndex(i);
    loginLabel_ = Caption("Anmeldung:", TextKey::PublishLogin, login_, this);
    grid->addWidget(loginLabel_, 3, 0);
    grid->addWidget(login_, 3, 1, 1, 3);
    // Unlike Edit, this keeps the caption in keyFileLabel_ so that Follow can hide it with the
    // edit; the span of 2 leaves column 3 free for the browse button.
    keyFile_ = AddEdit(grid, 4, "edtPublishKeyFile", U("Schl\xC3\xBCsseldatei:"), TextKey::PublishKeyFile, this,
                       &keyFileLabel_, 2);
    keyFile_->setText(QString::fromStdString(target.keyFile));
    browse_ = Button("btPublishKeyFile", U("Durchsuchen\xE2\x80\xA6"), TextKey::PublishBrowse, this);
    // Without this, the button could become the dialog's default while it has focus, and pressing
    // Enter would open the file chooser instead of confirming.
    browse_->setAutoDefault(false);
    grid->addWidget(browse_, 4, 3);

    pageFolder_ = Edit(grid, 5, "edtPublishPageFolder", "Ordner der Seite auf dem Server:", TextKey::PublishPageFolder, this,
                       QString::fromStdString(target.pageFolder));
    formMailerFolder_ = Edit(grid, 6, "edtPublishFormMailerFolder", "Ordner des FormMailers auf dem Server:",
                             TextKey::PublishFormMailerFolder, this, QString::fromStdString(target.formMailerFolder));
    pageUrl_ = Edit(grid, 7, "edtPublishPageUrl", U("\xC3\x96" "ffentliche Adresse der Seite:"), TextKey::PublishPageUrl,
                    this, QString::fromStdString(target.pageUrl));
    pageUrl_->setPlaceholderText("https://www.example.com/kontakt/formular.html");
    formMailerUrl_ = Edit(grid, 8, "edtPublishFormMailerUrl", U("\xC3\x96" "ffentliche Adresse des FormMailers:"),
                          TextKey::PublishFormMailerUrl, this, QString::fromStdString(target.formMailerUrl));
    allowPlainFtp_ = Check("chkPublishPlainFtp", U("Unverschl\xC3\xBCsseltes FTP f\xC3\xBCr diesen Server erlauben"),
                           TextKey::PublishAllowPlainFtp, this);
    allowPlainFtp_->setChecked(target.allowPlainFtp);
    grid->addWidget(allowPlainFtp_, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 320);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(this));

    // Only the edits that feed the derived placeholders rerun Follow; the form mailer's address is
    // not among them, since Follow ignores its text.
    for (QLineEdit* edit : {host_, pageFolder_, formMailerFolder_, pageUrl_})
        connect(edit, &QLineEdit::textChanged, this, &PublishTargetDialog::Follow);
    connect(protocol_, &QComboBox::currentIndexChanged, this, &PublishTargetDialog::Follow);
    connect(login_, &QComboBox::currentIndexChanged, this, &PublishTargetDialog::Follow);
    // An empty result, as after a cancel, leaves the typed path untouched; the empty filter turns
    // into no filter at all.
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString file = Ui().GetOpenFileName(this, LanguageText(TextKey::PublishKeyFile), keyFile_->text(), "");
        if (!file.isEmpty()) keyFile_->setText(file);
    });
    // The user is told what plain FTP means before it is allowed.
    connect(allowPlainFtp_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        if (Ui().Ask(this, QuestionKind::Confirmation, LanguageText("txtPublishWarningTitle"), LanguageText("txtPublishPlainFtpWarning"),
                     false) != Answer::Yes)
            allowPlainFtp_->setChecked(false);
    });
    SetLanguage(this);
    // It runs last, so the rows and placeholders match the loaded target before the dialog first
    // shows.
    Follow();
}

// It reads the target back from the controls, so it reflects the current edits rather than the
// target passed in. The login row shows only for SFTP, the key file row only for SFTP with a key
// file, and the plain FTP box only for FTP.
void PublishTargetDialog::Follow() {
    const PublishTarget target = Target();
    const bool sftp = target.protocol == PublishProtocol::Sftp;
    for (QWidget* widget : {static_cast<QWidget*>(loginLabel_), static_cast<QWidget*>(login_)}) widget->setVisible(sftp);
    const bool keyFile = sftp && target.login == PublishLogin::KeyFile;
    for (QWidget* widget : {static_cast<QWidget*>(keyFileLabel_), static_cast<QWidget*>(keyFile_),
                            static_cast<QWidget*>(browse_)})
        widget->setVisible(keyFile);
    allowPlainFtp_->setVisible(target.protocol == PublishProtocol::Ftp);
    // The defaults the target takes when these stay empty.
    formMailerFolder_->setPlaceholderText(QString::fromStdString(FormMailerFolderOf(target)));
    // The form mailer's address is cleared in a copy so that FormMailerUrlOf yields the address it
    // derives from the other fields instead of echoing what the user typed.
    PublishTarget derived = target;
    derived.formMailerUrl.clear();
    formMailerUrl_->setPlaceholderText(QString::fromStdString(FormMailerUrlOf(derived)));
}

PublishTarget PublishTargetDialog::Target() const {
    PublishTarget t;
    // std::max keeps an index of -1, as for a combo with no current item, from reading before the
    // start of the table.
    t.protocol = kProtocols[std::max(0, protocol_->currentIndex())];
    t.host = ToUtf8(host_->text().trimmed());
    t.port = port_->value();
    t.user = ToUtf8(user_->text().trimmed());
    t.login = kLogins[std::max(0, login_->currentIndex())];
    t.keyFile = ToUtf8(keyFile_->text().trimmed());
    t.pageFolder = NormalFolder(ToUtf8(pageFolder_->text().trimmed()));
    t.formMailerFolder = NormalFolder(ToUtf8(formMailerFolder_->text().trimmed()));
    t.pageUrl = ToUtf8(pageUrl_->text().trimmed());
    t.formMailerUrl = ToUtf8(formMailerUrl_->text().trimmed());
    // A ticked box survives only for plain FTP: a user who ticks it and then switches to SFTP gets
    // false here.
    t.allowPlainFtp = t.protocol == PublishProtocol::Ftp && allowPlainFtp_->isChecked();
    return t;
}

// The dialog stays open while any problem remains, and only the first problem is shown; a control
// character in the host, user, either folder or the key file adds one problem each.
void PublishTargetDialog::accept() {
    const PublishTarget target = Target();
    std::vector<TargetProblem> problems = TargetProblems(target);
    for (const std::string* text : {&target.host, &target.user, &target.pageFolder, &target.formMailerFolder, &target.keyFile})
        if (HasControlCharacter(*text)) problems.push_back({"txtPublishBadPath", ""});
    if (!problems.empty()) {
        Ui().ShowMessage(this, LanguageText(problems.front().key).replace("%1", QString()));
        return;
    }
    QDialog::accept();
}

}  // namespace mq::ui
