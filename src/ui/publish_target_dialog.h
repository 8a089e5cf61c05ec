// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a project is published: the server and how to log in there, the remote
// folders of the page and of its form mailer, and their public addresses. It
// edits a copy of the target; the caller makes it one step of the document. No
// password is entered here: it is asked for when publishing and kept in the
// keyring.
#include <QDialog>

#include "model/publish_target.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mq::ui {

class PublishTargetDialog : public QDialog {
    Q_OBJECT
public:
    explicit PublishTargetDialog(const mq::PublishTarget& target, QWidget* parent = nullptr);

    mq::PublishTarget Target() const;
    void accept() override;

    // The controls, for tests.
    QComboBox* ProtocolList() const { return protocol_; }
    QLineEdit* HostEdit() const { return host_; }
    QSpinBox* PortBox() const { return port_; }
    QLineEdit* UserEdit() const { return user_; }
    QComboBox* LoginList() const { return login_; }
    QLineEdit* KeyFileEdit() const { return keyFile_; }
    QLineEdit* PageFolderEdit() const { return pageFolder_; }
    QLineEdit* FormMailerFolderEdit() const { return formMailerFolder_; }
    QLineEdit* PageUrlEdit() const { return pageUrl_; }
    QLineEdit* FormMailerUrlEdit() const { return formMailerUrl_; }
    QCheckBox* PlainFtpBox() const { return allowPlainFtp_; }

private:
    // The controls that apply follow the protocol and the login; the placeholders show what is derived.
    void Follow();

    QComboBox* protocol_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QComboBox* login_ = nullptr;
    QLabel* loginLabel_ = nullptr;
    QLineEdit* keyFile_ = nullptr;
    QLabel* keyFileLabel_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLineEdit* pageFolder_ = nullptr;
    QLineEdit* formMailerFolder_ = nullptr;
    QLineEdit* pageUrl_ = nullptr;
    QLineEdit* formMailerUrl_ = nullptr;
    QCheckBox* allowPlainFtp_ = nullptr;
};

}  // namespace mq::ui
