// SPDX-License-Identifier: GPL-3.0-or-later
// The publish password in a real keyring: run by with_keyring.sh inside a
// private D-Bus session whose Secret Service is gnome-keyring-daemon with a
// fresh, unlocked keyring. Not a *_test.cpp file: ctest runs it only that way.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "memory_server.h"
#include "publish/publish_errors.h"
#include "ui/keyring.h"
#include "ui/main_window.h"
#include "ui/publish_command.h"
#include "ui/publish_dialogs.h"
#include "ui_test_main.h"
#include "ui_test_support.h"

namespace publish_keyring {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;
using mqtest::DesignerSandbox;
using mqtest::Forward;
using mqtest::MemoryServer;

namespace {


// Nothing answers: the checks fail, which is not what this suite is about.
class NoWeb : public HttpGetter {
public:
    // Every Get answers with a failed result and the text "offline", so the checks after an upload
    // fail the same way on every run.
    HttpAnswer Get(const std::string&, bool) override { return {false, 0, {}, {}, {}, "offline"}; }
};

// Accepts whatever dialog comes next without touching it.
int Close(QDialog&) { return QDialog::Accepted; }

}  // namespace

class PublishKeyringTest : public QObject {
    Q_OBJECT

private slots:
    // Reading a different account gives NotFound, so entries are kept per account string; the
    // secret holds non-ASCII characters and a space, which must come back unchanged, and after
    // Remove the same read gives NotFound again.
    void aSecretIsKeptReadAndForgotten() {
        const QString account = "sftp://web@keyring.test:22";
        QCOMPARE(Keyring::Read(account).status, Keyring::Status::NotFound);
        QString problem;
        QVERIFY2(Keyring::Write(account, QString::fromUtf8("p\xC3\xA4ss w\xC3\xB6rd"), &problem), qPrintable(problem));
        const Keyring::Entry entry = Keyring::Read(account);
        QCOMPARE(entry.status, Keyring::Status::Found);
        QCOMPARE(entry.secret, QString::fromUtf8("p\xC3\xA4ss w\xC3\xB6rd"));
        QCOMPARE(Keyring::Read("sftp://other@keyring.test:22").status, Keyring::Status::NotFound);
        Keyring::Remove(account);
        QCOMPARE(Keyring::Read(account).status, Keyring::Status::NotFound);
    }

    void theDesignerKeepsThePasswordOnceTheServerTookItAndForgetsOneItRefused() {
        DesignerSandbox sandbox;
        // The page resources and a receiver script are placed in the app folder so publishing has
        // files to upload.
        sandbox.CopyPageResources();
        QDir(sandbox.AppFolder()).mkpath("receiver");
        DesignerSandbox::WriteFile(sandbox.AppFile("receiver/formmail.php"), "<?php\n");
        MemoryServer server;
        server.folders.insert("/home/web/www/");
        std::vector<std::string> passwords;
        bool refuse = false;
        // Each connection records the password it was given, then either throws a login refusal
        // while refuse is set or returns a Forward over the in-memory server.
        Connections().files = [&](const PublishTarget& target, Credentials credentials, const KnownServers&,
                                  std::function<bool()>) -> std::unique_ptr<RemoteFiles> {
            passwords.push_back(credentials.password);
            if (refuse) throw PublishError("refused", "txtPublishLoginFailed", target.user, target.host);
            return std::make_unique<Forward>(server);
        };
        Connections().web = [] { return std::make_unique<NoWeb>(); };

        MainWindow window;
        PublishTarget target;
        target.host = "keyring.test";
        target.user = "web";
        target.pageFolder = "www/";
        target.pageUrl = "https://keyring.test/form.html";
        Arrange(window, [&](Document& d) {
            d.publishTarget = target;
            d.formMailer = "https://keyring.test/formmailer/formmail.php";
        });
        // The account is built from the target; with no port set it still carries port 22.
        const QString account = KeyringAccount(target);
        QCOMPARE(account, QString("sftp://web@keyring.test:22"));

        // Asked once, with the keyring offered; kept after the server took it.
        bool offered = false;
        // The handler records whether the remember box is visible and ticked when the password
        // dialog comes, then types the password and accepts.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<PasswordDialog&>(d);
            offered = !dialog.RememberBox()->isHidden() && dialog.RememberBox()->isChecked();
            dialog.PasswordEdit()->setText("from the user");
            return static_cast<int>(QDialog::Accepted);
        });
        // Handlers are queued in order; the second accepts the publish dialog that follows the
        // password dialog.
        sandbox.fake->dialogs.push_back(Close);
        window.CommandPublish();
        QVERIFY(offered);
        QCOMPARE(Keyring::Read(account).secret, QString("from the user"));

        // Next time it comes from the keyring: no question.
        sandbox.fake->dialogs.push_back(Close);
        window.CommandPublish();
        // The second publish took its password from the keyring, so passwords has two equal
        // entries and only one password dialog was executed in all.
        QCOMPARE(passwords, (std::vector<std::string>{"from the user", "from the user"}));
        QCOMPARE(sandbox.fake->executedDialogs,
                 (std::vector<QString>{"TPasswordDialog", "TPublishDialog", "TPublishDialog"}));

        // A password the server refuses is forgotten, so the next publish asks again.
        refuse = true;
        // With refuse set, the keyring's password is tried and the connection throws; the entry is
        // then removed and the publish dialog's summary carries the translated
        // txtPublishPasswordForgotten text.
        QString summary;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            summary = dynamic_cast<PublishDialog&>(d).SummaryText();
            return static_cast<int>(QDialog::Accepted);
        });
        window.CommandPublish();
        QCOMPARE(Keyring::Read(account).status, Keyring::Status::NotFound);
        QVERIFY2(summary.contains(mqtest::German("txtPublishPasswordForgotten")), qPrintable(summary));

        // A password typed but refused never reaches the keyring.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            dynamic_cast<PasswordDialog&>(d).PasswordEdit()->setText("mistyped");
            return static_cast<int>(QDialog::Accepted);
        });
        sandbox.fake->dialogs.push_back(Close);
        window.CommandPublish();
        QCOMPARE(Keyring::Read(account).status, Keyring::Status::NotFound);
        QCOMPARE(sandbox.fake->unexpected, 0);
        // Puts the connection factories replaced above back.
        ResetConnections();
    }
};

MQ_UI_TEST(PublishKeyringTest)
}  // namespace publish_keyring
#include "publish_keyring.moc"
