// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of a publish: the password (kept in the keyring when the user
// wishes), a server that shows an identity not accepted yet, what the upload
// does to the server's config.php, and the publish itself: its progress, which
// can be cancelled, then the checks from outside with their verdict.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

#include "publish/outside_checks.h"
#include "publish/publish_errors.h"
#include "publish/publisher.h"
#include "publish/server_config.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QListWidget;

namespace mq::ui {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // `prompt` says whose password; `offerKeyring`: a keyring is there to keep it in.
    PasswordDialog(const QString& prompt, bool offerKeyring, QWidget* parent = nullptr);
    QString Password() const;
    bool Remember() const;
    QLineEdit* PasswordEdit() const { return password_; }
    QCheckBox* RememberBox() const { return remember_; }

private:
    bool offerKeyring_;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

// A server met for the first time, or one whose identity changed. Cancel is the
// default; a changed identity is accepted only once the user confirms having
// compared the fingerprint with what the server's administrator gave.
class ServerIdentityDialog : public QDialog {
    Q_OBJECT
public:
    ServerIdentityDialog(const mq::ServerIdentityError& error, QWidget* parent = nullptr);
    QCheckBox* ComparedBox() const { return compared_; }
    QPushButton* AcceptButton() const { return accept_; }

private:
    QCheckBox* compared_ = nullptr;
    QPushButton* accept_ = nullptr;
};

// What the upload changes in config.php: the rule sets it adds or replaces and
// keeps, each shared value that differs from what this form would write (changed
// only when ticked), and for a file changed by hand whether to merge into it.
class ConfigMergeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConfigMergeDialog(const mq::ConfigPlan& plan, QWidget* parent = nullptr);
    // The user's choices written into the plan.
    void Apply(mq::ConfigPlan& plan) const;
    // Whether the plan leaves the user anything to decide or to be told before the upload.
    static bool Needed(const mq::ConfigPlan& plan);
    const std::vector<QCheckBox*>& SharedBoxes() const { return shared_; }
    QCheckBox* UpdateEditedBox() const { return updateEdited_; }
    QString Summary() const;

private:
    std::vector<QCheckBox*> shared_;
    QCheckBox* updateEdited_ = nullptr;
    QLabel* summary_ = nullptr;
};

// The publish as it runs, then its outcome.
class PublishDialog : public QDialog {
    Q_OBJECT
public:
    explicit PublishDialog(QWidget* parent = nullptr);

    void ShowProgress(const mq::PublishProgress& progress);
    // What the publish did and the checks from outside, with the verdict.
    void ShowResults(const QStringList& summary, const std::vector<mq::CheckResult>& checks);
    // Why it stopped (nothing to check then).
    void ShowFailure(const QString& message);

    bool CancelRequested() const { return cancelRequested_; }
    // While the publish runs, closing the window asks it to stop instead.
    void reject() override;
    QListWidget* CheckList() const { return checks_; }
    QString Verdict() const;
    QString SummaryText() const;

signals:
    void CancelClicked();

private:
    QLabel* step_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* file_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* checks_ = nullptr;
    QLabel* verdict_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    bool running_ = true;
    bool cancelRequested_ = false;
};

// A check's text in the interface language, its arguments filled in.
QString CheckText(const mq::CheckResult& check);

}  // namespace mq::ui
