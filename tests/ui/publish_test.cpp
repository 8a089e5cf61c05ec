// SPDX-License-Identifier: GPL-3.0-or-later
// "Veröffentlichen" in the designer, against a server kept in memory and a web
// server the test plays: the target's dialog and its step, the form mailer's
// address, the password without a keyring (this suite has no session bus), a
// server met for the first time and one that changed, the merge view of the
// server's config.php, and the results with their verdict.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QListWidget>
#include <QUndoStack>
#include <QtTest>

#include <map>

#include "memory_server.h"
#include "publish/hashing.h"
#include "publish/publish_errors.h"
#include "publish/server_config.h"
#include "ui/keyring.h"
#include "ui/main_window.h"
#include "ui/publish_command.h"
#include "ui/publish_dialogs.h"
#include "ui/publish_target_dialog.h"
#include "ui/setting_binder.h"
#include "ui_test_main.h"
#include "ui_test_support.h"

namespace publish_test {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;
using mqtest::DesignerSandbox;
using mqtest::Forward;
using mqtest::MemoryServer;

namespace {

const char* const kPageUrl = "https://forms.example/kontakt/form.html";
// The address the publish sets as the form mailer. Web gives its canned link-test row only for
// this address followed by exactly ?action=checkurl.
const char* const kMailerUrl = "https://forms.example/kontakt/formmailer/formmail.php";

// The web as the checks see it: what the server holds below /home/web/www/ is served
// at https://forms.example/, and the form mailer answers its link test.
class Web : public HttpGetter {
public:
    // Keeps a reference to the sandbox's server, so each Web made by the web factory reads the
    // files as they are at the moment of the request, including those a publish has just written.
    explicit Web(MemoryServer& server) : s_(server) {}
    HttpAnswer Get(const std::string& url, bool) override {
        if (url == std::string(kMailerUrl) + "?action=checkurl")
            return {true, 200, "Apache", "text/html",
                    "<tr><td>Configuration file config.php present</td><td class=\"yes\">yes</td><td></td></tr>", ""};
        const std::string prefix = "https://forms.example/";
        if (url.rfind(prefix, 0) != 0) return {false, 0, {}, {}, {}, "no such host"};
        const auto file = s_.files.find("/home/web/www/" + url.substr(prefix.size()));
        // A URL that contains config.php is answered with 404 even when the file exists, so the
        // checks see the configuration as not served. A missing file gets the same 404.
        if (file == s_.files.end() || url.find("config.php") != std::string::npos) return {true, 404, "Apache", {}, "", ""};
        return {true, 200, "Apache", "text/html", file->second, ""};
    }

private:
    MemoryServer& s_;
};

// The sandbox with what a publish reads beside the program: the page templates and a form mailer of two files.
struct PublishSandbox : DesignerSandbox {
    // Copies the page resources and writes the two form mailer files into the application folder.
    // It creates the server's web root and then swaps both connection factories for ones bound to
    // this sandbox. Without the web root, the publish would have no existing folder to write
    // below.
    PublishSandbox() {
        CopyPageResources();
        QDir(AppFolder()).mkpath("receiver/lib");
        WriteFile(AppFile("receiver/formmail.php"), "<?php // entry\n");
        WriteFile(AppFile("receiver/lib/Config.php"), "<?php // lib\n");
        server.folders.insert("/home/web/www/");
        // Each login attempt records its target and its password before refuseLogin is checked. A
        // refused login therefore still shows up in targets and passwords.
        Connections().files = [this](const PublishTarget& target, Credentials credentials, const KnownServers&,
                                     std::function<bool()>) -> std::unique_ptr<RemoteFiles> {
            targets.push_back(target);
            passwords.push_back(credentials.password);
            // Throws with the user and the host as the message's two arguments. The refused-login
            // test expects the summary to be txtPublishLoginFailed filled with "web" and
            // "ssh.forms.example" in that order.
            if (refuseLogin) throw PublishError("refused", "txtPublishLoginFailed", target.user, target.host);
            // Every connection is a Forward over the same server, so a second publish in one test
            // finds what the first one wrote.
            return std::make_unique<Forward>(server);
        };
        // A fresh Web is made for each request for the web, and it reads the same server.
        Connections().web = [this] { return std::make_unique<Web>(server); };
    }
    // Both factories capture this, so they are reset before the sandbox goes away.
    ~PublishSandbox() { ResetConnections(); }

    // The in-memory server that uploads land in and that Web serves from. Tests inspect its files
    // and folders directly.
    MemoryServer server;
    // One entry for each login attempt. It stays empty when the publish stops before it connects.
    std::vector<PublishTarget> targets;
    // The password typed for each login attempt, in the same order as targets.
    std::vector<std::string> passwords;
    // When set, every login attempt throws after it has been recorded, and nothing reaches the
    // server.
    bool refuseLogin = false;
};

// A complete SFTP-style target whose page folder is relative. Tests compare it with == against
// what a dialog holds, so every call must return the same value.
PublishTarget Target() {
    PublishTarget t;
    t.host = "ssh.forms.example";
    t.user = "web";
    t.pageFolder = "www/kontakt/";
    t.pageUrl = kPageUrl;
    return t;
}

// A dialog handler that types the password and confirms.
std::function<int(QDialog&)> TypePassword(const QString& password, bool* remember = nullptr, bool* noteShown = nullptr) {
    // Captures the password and the two out-pointers by value. The pointers must stay valid until
    // the password dialog runs inside CommandPublish. A null pointer means that detail is not
    // reported.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<PasswordDialog&>(d);
        dialog.PasswordEdit()->setText(password);
        // Reports whether the option to remember the password is shown. Without a keyring it is
        // expected to be hidden.
        if (remember) *remember = !dialog.RememberBox()->isHidden();
        // Only checks that a label with this object name exists, not whether it is visible.
        if (noteShown) *noteShown = dialog.findChild<QLabel*>("lblNoKeyring") != nullptr;
        return static_cast<int>(QDialog::Accepted);
    };
}

// A dialog handler that reads the publish dialog's outcome and closes it.
std::function<int(QDialog&)> ReadResults(QString* verdict, QStringList* checks = nullptr, QString* summary = nullptr) {
    // Runs as the last dialog of a publish. It copies the verdict, each check line in list order,
    // and the summary before it accepts the dialog.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<PublishDialog&>(d);
        *verdict = dialog.Verdict();
        if (checks)
            for (int i = 0; i < dialog.CheckList()->count(); ++i) *checks << dialog.CheckList()->item(i)->text();
        if (summary) *summary = dialog.SummaryText();
        return static_cast<int>(QDialog::Accepted);
    };
}

}  // namespace

class PublishTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog is driven from inside its exec handler. The results are copied into locals and
    // only asserted after CommandPublishTarget returns, because a failed check inside the handler
    // could not return the int that the fake expects.
    void theTargetsDialogShowsWhatAppliesAndItsOkIsOneStep() {
        DesignerSandbox sandbox;
        MainWindow window;
        bool checked = false, asked = false, visibleForSftp = true, loginForFtp = true;
        QString refusal;
        // One answer for each tick of the plain FTP box: the first tick gets No and the box stays
        // unticked, the second gets Yes and it stays ticked.
        sandbox.fake->answers = {Answer::No, Answer::Yes};
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<PublishTargetDialog&>(d);
            // Read before the protocol changes: for the dialog's starting protocol the plain FTP
            // box is expected to be hidden.
            visibleForSftp = !dialog.PlainFtpBox()->isHidden();
            // Plain FTP: the box appears; ticking it warns, and No leaves it unticked.
            dialog.ProtocolList()->setCurrentIndex(3);
            // With the FTP entry chosen, the login list is expected to be hidden.
            loginForFtp = !dialog.LoginList()->isHidden();
            dialog.PlainFtpBox()->click();
            asked = !dialog.PlainFtpBox()->isChecked();
            dialog.PlainFtpBox()->click();
            checked = dialog.PlainFtpBox()->isChecked();
            // OK with no page address: refused with a message, the dialog stays.
            dialog.HostEdit()->setText(" ftp.forms.example ");
            dialog.UserEdit()->setText("web");
            dialog.PageFolderEdit()->setText("/www//kontakt");
            // The first accept is refused because the page address is empty, and the refusal is
            // the last message shown. If the dialog accepted anyway, the handler returns at once,
            // and the later checks on the target fail.
            dialog.accept();
            refusal = sandbox.fake->shown.empty() ? QString() : sandbox.fake->shown.back().text;
            if (dialog.result() == QDialog::Accepted) return static_cast<int>(QDialog::Accepted);
            dialog.PageUrlEdit()->setText(kPageUrl);
            dialog.accept();
            return dialog.result();
        });
        window.CommandPublishTarget();
        QVERIFY(!visibleForSftp);
        QVERIFY(!loginForFtp);
        QVERIFY(asked);
        QVERIFY(checked);
        QCOMPARE(refusal, mqtest::German("txtPublishNoPageUrl"));
        const PublishTarget& t = window.Doc().publishTarget;
        QCOMPARE(t.protocol, PublishProtocol::Ftp);
        QCOMPARE(t.host, std::string("ftp.forms.example"));
        QCOMPARE(t.pageFolder, std::string("/www/kontakt/"));
        QVERIFY(t.allowPlainFtp);
        // Accepting a changed target is a single undo step, and undoing it leaves no target set.
        QCOMPARE(window.UndoStack().count(), 1);
        QVERIFY(window.IsModified());
        window.UndoStack().undo();
        QVERIFY(!window.Doc().publishTarget.IsSet());
        QCOMPARE(sandbox.fake->unexpected, 0);

        // A target shown again: the dialog holds it, and the derived folder and address are offered.
        Arrange(window, [](Document& d) { d.publishTarget = Target(); });
        QString folderHint, addressHint;
        bool same = false;
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<PublishTargetDialog&>(d);
            // The placeholders derive from the target. The folder is the page folder plus
            // formmailer/, giving www/kontakt/formmailer/. The address is the page URL's folder
            // plus formmailer/formmail.php, which equals kMailerUrl.
            folderHint = dialog.FormMailerFolderEdit()->placeholderText();
            addressHint = dialog.FormMailerUrlEdit()->placeholderText();
            same = dialog.Target() == Target();
            return static_cast<int>(QDialog::Accepted);
        });
        window.CommandPublishTarget();
        QVERIFY(same);
        QCOMPARE(folderHint, QString("www/kontakt/formmailer/"));
        QCOMPARE(addressHint, QString(kMailerUrl));
        QCOMPARE(window.UndoStack().count(), 0);  // an unchanged target makes no step
    }

    // Without a target, CommandPublish opens the target dialog first. Rejecting it ends the
    // command before any connection, so targets stays empty and no other dialog runs.
    void withoutATargetItsDialogComesFirstAndCancellingStopsThere() {
        PublishSandbox sandbox;
        MainWindow window;
        sandbox.fake->dialogs.push_back([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        window.CommandPublish();
        QVERIFY(sandbox.targets.empty());
        QCOMPARE(sandbox.fake->executedDialogs, std::vector<QString>{"TPublishTargetDialog"});
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void aPublishAsksThePasswordWithoutAKeyringSetsTheAddressAndShowsTheChecks() {
        PublishSandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.publishTarget = Target();
            // A form mailer address different from kMailerUrl makes the publish ask whether to
            // switch. The single Yes answer below accepts the switch, and that change is the one
            // undo step checked afterwards.
            d.formMailer = "https://www.example.com/cgi-bin/formmail.php";
            d.captcha = false;
        });
        // No keyring in this suite: the password is asked, with nothing offered to keep it.
        QCOMPARE(Keyring::Read(KeyringAccount(Target())).status, Keyring::Status::Unavailable);
        sandbox.fake->answers = {Answer::Yes};  // make the published form mailer the page's address
        bool rememberOffered = true, noteShown = false;
        QString verdict, summary;
        QStringList checks;
        // The handlers run in queue order: the password dialog first, then the publish dialog's
        // results.
        sandbox.fake->dialogs.push_back(TypePassword("s3cret", &rememberOffered, &noteShown));
        sandbox.fake->dialogs.push_back(ReadResults(&verdict, &checks, &summary));
        window.CommandPublish();
        QCOMPARE(sandbox.fake->unexpected, 0);
        QCOMPARE(window.Doc().formMailer, std::string(kMailerUrl));
        QCOMPARE(window.UndoStack().count(), 1);
        QCOMPARE(sandbox.passwords, std::vector<std::string>{"s3cret"});
        QVERIFY(!rememberOffered);
        QVERIFY(noteShown);
        // The page and the form mailer's config.php land below the web root, at the paths derived
        // from the target's page folder.
        QVERIFY(sandbox.server.files.count("/home/web/www/kontakt/form.html"));
        QVERIFY(sandbox.server.files.count("/home/web/www/kontakt/formmailer/config.php"));
        QCOMPARE(verdict, mqtest::German("txtPublishVerdictPassed"));
        QVERIFY2(checks.join("\n").contains(mqtest::German("txtCheckPass") + " \u2013 " +
                                            mqtest::German("txtCheckPageServed").replace("%1", kPageUrl)),
                 qPrintable(checks.join("\n")));
        // The summary starts with the uploaded-files text filled with 4 and 0.
        QVERIFY(summary.startsWith(mqtest::German("txtPublishUploaded").replace("%1", "4").replace("%2", "0")));
        // No file of the data folder holds the password.
        for (const QString& name : QDir(sandbox.DataFolder()).entryList(QDir::Files))
            QVERIFY(!DesignerSandbox::ReadFile(sandbox.DataFile(name)).contains("s3cret"));
    }

    void aRefusedLoginIsShownAndNothingGoesUp() {
        PublishSandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.publishTarget = Target();
            d.formMailer = kMailerUrl;
        });
        sandbox.refuseLogin = true;
        QString verdict, summary;
        sandbox.fake->dialogs.push_back(TypePassword("wrong"));
        sandbox.fake->dialogs.push_back(ReadResults(&verdict, nullptr, &summary));
        window.CommandPublish();
        QCOMPARE(verdict, mqtest::German("txtPublishVerdictNotPublished"));
        // The login error's user and host reach the summary unchanged as %1 and %2.
        QCOMPARE(summary, mqtest::German("txtPublishLoginFailed").replace("%1", "web").replace("%2", "ssh.forms.example"));
        QVERIFY(sandbox.server.files.empty());
    }

    void aNewServerIsTrustedOnlyWhenTheUserSaysSoAndAChangedOneNeedsTheComparison() {
        PublishSandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.publishTarget = Target();
            d.formMailer = kMailerUrl;
        });
        // A store of known host keys in the sandbox's data folder. The onLogin hook below asks it
        // about every login, and accepting the identity dialog adds the key to it.
        const KnownServers known(ToUtf8(sandbox.DataFolder()));
        QDir().mkpath(sandbox.DataFolder());
        // A fixed host key blob. Its last byte is changed further down to play a server whose key
        // has changed.
        std::string key = std::string("\0\0\0\x0bssh-ed25519", 15) + std::string(32, '\x01');
        // Runs at each login. A known key passes. Otherwise the error is txtPublishNewHostKey when
        // no key is kept for the host and txtPublishChangedHostKey when one is, and it carries the
        // presented fingerprint and the kept key.
        sandbox.server.onLogin = [&] {
            std::string kept;
            const auto match = known.CheckHostKey("ssh.forms.example", 22, key, &kept);
            if (match == KnownServers::Match::Known) return;
            ServerIdentity presented{ServerIdentity::Kind::HostKey, "ssh.forms.example", 22, "ssh-ed25519", key,
                                     OpenSshFingerprint(key), {}, {}, {}};
            throw ServerIdentityError("identity", kept.empty() ? "txtPublishNewHostKey" : "txtPublishChangedHostKey",
                                      presented, kept);
        };
        // First time: refused (Cancel is the default), then trusted.
        bool cancelIsDefault = false;
        QString shownFingerprint, verdict;
        sandbox.fake->dialogs.push_back(TypePassword("pw"));
        // The identity dialog for a first meeting: Cancel is the default button and the
        // fingerprint is shown in a line edit. Rejecting it leaves the publish unpublished and the
        // server empty.
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            cancelIsDefault = d.findChild<QPushButton*>("btCancel")->isDefault();
            shownFingerprint = d.findChild<QLineEdit*>("edtFingerprint")->text();
            return static_cast<int>(QDialog::Rejected);
        });
        sandbox.fake->dialogs.push_back(ReadResults(&verdict));
        window.CommandPublish();
        QVERIFY(cancelIsDefault);
        QCOMPARE(shownFingerprint, QString::fromStdString(OpenSshFingerprint(key)));
        QCOMPARE(verdict, mqtest::German("txtPublishVerdictNotPublished"));
        QVERIFY(sandbox.server.files.empty());

        sandbox.fake->dialogs.push_back(TypePassword("pw"));
        // Accepting the identity dialog stores the key, so the second publish passes and the key
        // checks as Known afterwards.
        sandbox.fake->dialogs.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        sandbox.fake->dialogs.push_back(ReadResults(&verdict));
        window.CommandPublish();
        QCOMPARE(verdict, mqtest::German("txtPublishVerdictPassed"));
        QCOMPARE(known.CheckHostKey("ssh.forms.example", 22, key), KnownServers::Match::Known);

        // The key changes: accepting needs the box that says the fingerprint was compared.
        key.back() = '\x02';
        bool enabledBefore = true, enabledAfter = false;
        QString text;
        sandbox.fake->dialogs.push_back(TypePassword("pw"));
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<ServerIdentityDialog&>(d);
            text = d.findChild<QLabel*>("lblIdentity")->text();
            // The accept button starts disabled and is enabled only by ticking the box that says
            // the fingerprint was compared.
            enabledBefore = dialog.AcceptButton()->isEnabled();
            dialog.ComparedBox()->setChecked(true);
            enabledAfter = dialog.AcceptButton()->isEnabled();
            return static_cast<int>(QDialog::Rejected);
        });
        sandbox.fake->dialogs.push_back(ReadResults(&verdict));
        window.CommandPublish();
        QVERIFY(!enabledBefore);
        QVERIFY(enabledAfter);
        QVERIFY2(text.contains(QString::fromStdString(OpenSshFingerprint(key))), qPrintable(text));
        QCOMPARE(verdict, mqtest::German("txtPublishVerdictNotPublished"));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    void theMergeViewShowsTheRuleSetsAndChangesASharedValueOnlyWhenTicked() {
        PublishSandbox sandbox;
        MainWindow window;
        Arrange(window, [](Document& d) {
            d.publishTarget = Target();
            d.formMailer = kMailerUrl;
        });
        // Another form's configuration, written by a publish, with another scrambling key.
        ReceiverConfig other;
        // A key different from this form's program setting, so the merge view has a shared value
        // that conflicts.
        other.key = 12;
        other.label = "bestellung.qvf";
        other.recipients = {"orders@forms.example"};
        other.from = "noreply@forms.example";
        other.address = kMailerUrl;
        other.language = "de";
        other.dataName = "mailquill-data-11111111111111111111111111111111";
        sandbox.server.folders.insert("/home/web/www/kontakt/");
        sandbox.server.folders.insert("/home/web/www/kontakt/formmailer/");
        const std::string config = "/home/web/www/kontakt/formmailer/config.php";
        // The other form's configuration with the publish mark, as if an earlier publish had
        // written it. The merge view is then expected to show exactly one shared box for it.
        sandbox.server.files[config] = WithPublishMark(ReceiverConfigText(other));

        QString summary, verdict;
        // -1 marks that the merge dialog never ran.
        int boxes = -1;
        sandbox.fake->dialogs.push_back(TypePassword("pw"));
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<ConfigMergeDialog&>(d);
            summary = dialog.Summary();
            boxes = static_cast<int>(dialog.SharedBoxes().size());
            return static_cast<int>(QDialog::Accepted);  // nothing ticked
        });
        sandbox.fake->dialogs.push_back(ReadResults(&verdict));
        window.CommandPublish();
        QCOMPARE(boxes, 1);
        QVERIFY2(summary.contains(mqtest::German("txtPublishConfigKept").replace("%1", "\u201Ebestellung.qvf\u201C")),
                 qPrintable(summary));
        // With no box ticked, the shared key keeps the other form's 12 and its label stays in the
        // file, so the other form's rule set is kept.
        QCOMPARE(SharedValue(sandbox.server.files.at(config), "key"), std::optional<std::string>("12"));
        QVERIFY(sandbox.server.files.at(config).find("'label' => 'bestellung.qvf'") != std::string::npos);

        // Ticked: the shared value takes this form's.
        Arrange(window, [](Document& d) { d.recipient = "info@forms.example"; });
        sandbox.fake->dialogs.push_back(TypePassword("pw"));
        sandbox.fake->dialogs.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<ConfigMergeDialog&>(d);
            // Ticking the single shared box makes the key take this form's value, the program's
            // form mailer key setting.
            dialog.SharedBoxes().front()->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        });
        sandbox.fake->dialogs.push_back(ReadResults(&verdict));
        window.CommandPublish();
        QCOMPARE(SharedValue(sandbox.server.files.at(config), "key"),
                 std::optional<std::string>(std::to_string(ProgramSetting().Read(kFormMailerKey))));
        QCOMPARE(sandbox.fake->unexpected, 0);
    }

    // A PublishDialog on its own, without a publish running.
    void closingThePublishDialogWhileItRunsCancelsInsteadOfClosing() {
        DesignerSandbox sandbox;
        PublishDialog dialog;
        int cancelled = 0;
        connect(&dialog, &PublishDialog::CancelClicked, [&] { ++cancelled; });
        dialog.show();
        // While no outcome is shown, reject keeps the dialog visible, marks cancel as requested
        // and emits CancelClicked once.
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.CancelRequested());
        QCOMPARE(cancelled, 1);
        // Once a failure is shown, the run counts as over, and reject closes the dialog.
        dialog.ShowFailure("stopped");
        dialog.reject();
        QVERIFY(!dialog.isVisible());
    }
};

MQ_UI_TEST(PublishTest)
}  // namespace publish_test
#include "publish_test.moc"
