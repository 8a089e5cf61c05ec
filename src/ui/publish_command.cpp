// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/publish_command.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <optional>

#include "export/receiver_config.h"
#include "publish/publish_errors.h"
#include "publish/publisher.h"
#include "publish/target_address.h"
#include "settings/program_settings.h"
#include "ui/error_text.h"
#include "ui/keyring.h"
#include "ui/main_window.h"
#include "ui/publish_dialogs.h"
#include "ui/publish_target_dialog.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui/ui_services.h"

namespace mq::ui {

namespace {

// Each call of files makes a fresh CurlRemote for one publish, and each call of web a fresh
// CurlHttpGetter for the outside checks.
PublishConnections LibcurlConnections() {
    PublishConnections c;
    c.files = [](const PublishTarget& target, Credentials credentials, const KnownServers& known,
                 std::function<bool()> cancelled) -> std::unique_ptr<RemoteFiles> {
        return std::make_unique<CurlRemote>(target, std::move(credentials), known, std::move(cancelled));
    };
    c.web = [] { return std::make_unique<CurlHttpGetter>(); };
    return c;
}

// A publish error in the interface language.
QString ErrorMessage(const std::exception& error) {
    // Only a PublishError carries a text key; its text gets %1 and %2 from the error's arguments.
    // When that text is empty or just "error", or the exception is of another type, ErrorText
    // gives the message.
    if (auto* publish = dynamic_cast<const PublishError*>(&error)) {
        const QString text = LanguageText(publish->Key());
        if (text != "error" && !text.isEmpty())
            return QString(text).replace("%1", ToQString(publish->Arg1())).replace("%2", ToQString(publish->Arg2()));
    }
    return ErrorText(error);
}

// The login's secret: from the keyring, or asked (and kept there when the user
// wishes, once the server has taken it). Nothing when the user cancelled.
struct Secret {
    QString value;
    bool fromKeyring = false;
    bool keep = false;
    QString account;
};

std::optional<Secret> AskSecret(QWidget* parent, const QString& account, const QString& prompt) {
    Secret secret;
    secret.account = account;
    // A stored secret is used without asking and marked fromKeyring, so that Publish can remove it
    // again if the server refuses the login.
    const Keyring::Entry stored = Keyring::Read(account);
    if (stored.status == Keyring::Status::Found) {
        secret.value = stored.secret;
        secret.fromKeyring = true;
        return secret;
    }
    // Remembering is offered only when the keyring answered NotFound; with any other status the
    // dialog hides that option.
    PasswordDialog dialog(prompt, stored.status == Keyring::Status::NotFound, parent);
    // Cancelling gives nullopt, and Publish then stops before any connection is made.
    if (Ui().Exec(dialog) != QDialog::Accepted) return std::nullopt;
    secret.value = dialog.Password();
    secret.keep = dialog.Remember();
    return secret;
}

// The publish's questions, asked on the window's thread while the transfer waits.
class DesignerObserver : public PublishObserver {
public:
    // Holds references only: the dialog and the cancel flag live on Publish's stack, and Publish
    // waits for the worker before they go.
    DesignerObserver(PublishDialog& dialog, std::atomic<bool>& cancel) : dialog_(dialog), cancel_(cancel) {}

    void Progress(const PublishProgress& progress) override {
        // Queued, so the worker does not wait for the label; progress is copied into the lambda
        // because the worker's own object may be gone by the time it runs.
        QMetaObject::invokeMethod(&dialog_, [this, progress] { dialog_.ShowProgress(progress); }, Qt::QueuedConnection);
    }

    bool AcceptServer(const ServerIdentityError& error) override {
        bool accepted = false;
        // BlockingQueuedConnection runs the dialog on the window's thread and holds the worker
        // until it closes, which is why `accepted` and `error` may be captured by reference.
        // Called from the window's own thread, this would deadlock.
        QMetaObject::invokeMethod(
            &dialog_,
            [&] {
                ServerIdentityDialog ask(error, &dialog_);
                accepted = Ui().Exec(ask) == QDialog::Accepted;
            },
            Qt::BlockingQueuedConnection);
        return accepted;
    }

    void DecideConfig(ConfigPlan& plan) override {
        // Returns at once, without a round trip to the window's thread, when the plan has nothing
        // to ask.
        if (!ConfigMergeDialog::Needed(plan)) return;
        QMetaObject::invokeMethod(
            &dialog_,
            [&] {
                ConfigMergeDialog ask(plan, &dialog_);
                // On Cancel the plan is left as it came and the shared flag is set, which the
                // publish reads through Cancelled.
                if (Ui().Exec(ask) == QDialog::Accepted) ask.Apply(plan);
                else cancel_ = true;
            },
            Qt::BlockingQueuedConnection);
    }

    bool Cancelled() override { return cancel_; }

private:
    PublishDialog& dialog_;
    std::atomic<bool>& cancel_;
};

// What the publish did, in the interface language.
QStringList Summary(const PublishResult& result) {
    QStringList lines;
    // Example: 3 files uploaded and 12 unchanged put 3 into %1 and 12 into %2.
    lines << LanguageText("txtPublishUploaded")
                 .replace("%1", QString::number(result.uploaded.size()))
                 .replace("%2", QString::number(result.unchanged));
    if (result.completedUnfinished) lines << LanguageText("txtPublishCompletedUnfinished");
    if (result.recordUnreadable) lines << LanguageText("txtPublishRecordUnreadable");
    if (result.configKept) lines << LanguageText("txtPublishConfigKeptNote");
    // A shared value is reported as kept when the user did not choose to change it, or when
    // config.php as a whole was kept.
    for (const ConfigPlan::Shared& shared : result.config.shared)
        if (!shared.change || result.configKept)
            lines << LanguageText("txtPublishSharedKept")
                         .replace("%1", ToQString(shared.difference.key))
                         .replace("%2", ToQString(shared.difference.configured))
                         .replace("%3", ToQString(shared.difference.project));
    return lines;
}

}  // namespace

PublishConnections& Connections() {
    // Built on first use; its members may be replaced, and ResetConnections puts libcurl back.
    static PublishConnections connections = LibcurlConnections();
    return connections;
}

void ResetConnections() { Connections() = LibcurlConnections(); }

QString KeyringAccount(const PublishTarget& target) {
    // The server and the login only: the password belongs to them, whatever the folders.
    PublishTarget server;
    // The other members stay at their defaults, so two targets that differ only in folders give
    // the same account.
    server.protocol = target.protocol;
    server.host = target.host;
    server.user = target.user;
    QString address = ToQString(ServerAddress(server));  // ends with the login folder, "/~/"
    address.chop(3);
    return address + ":" + QString::number(EffectivePort(target));
}

bool EditPublishTarget(MainWindow& window) {
    PublishTargetDialog dialog(window.Doc().publishTarget, &window);
    if (Ui().Exec(dialog) != QDialog::Accepted) return false;
    // Going through the editor makes the new target one undoable step, named by the text key.
    window.Editor().ChangePublishTarget(dialog.Target(), "txtUndoPublishTarget");
    return true;
}

void Publish(MainWindow& window) {
    // A target that cannot be published to is set up first.
    if (!TargetProblems(window.Doc().publishTarget).empty() && !EditPublishTarget(window)) return;
    const PublishTarget target = window.Doc().publishTarget;

    // The page must post to the form mailer that goes up with it.
    const QString mailer = ToQString(FormMailerUrlOf(target));
    // Asked only when the target yields a mailer address that differs from the document's; Yes
    // takes it, Cancel stops, any other answer goes on with the document's address.
    if (!mailer.isEmpty() && ToQString(window.Doc().formMailer) != mailer) {
        const Answer answer = Ui().Ask(&window, QuestionKind::Information, LanguageText(TextKey::Publish),
                                       LanguageText("txtPublishUseFormMailerUrl")
                                           .replace("%1", ToQString(window.Doc().formMailer))
                                           .replace("%2", mailer)
                                           .replace("%3", LanguageText(TextKey::FormMailerPath)),
                                       true);
        if (answer == Answer::Cancel) return;
        if (answer == Answer::Yes) window.SetFormMailerAddress(mailer);
    }

    Credentials credentials;
    std::optional<Secret> secret;
    const bool sftp = target.protocol == PublishProtocol::Sftp;
    // Three cases: SFTP with a key file asks for the key's passphrase, kept under "key:" and the
    // path; a non-SFTP target or SFTP with a password asks for the login's password; any other
    // SFTP login asks for nothing.
    if (sftp && target.login == PublishLogin::KeyFile) {
        secret = AskSecret(&window, "key:" + ToQString(target.keyFile),
                           LanguageText("txtPublishAskPassphrase").replace("%1", ToQString(target.keyFile)));
        if (!secret) return;
        credentials.keyPassphrase = ToUtf8(secret->value);
    } else if (!sftp || target.login == PublishLogin::Password) {
        secret = AskSecret(&window, KeyringAccount(target),
                           LanguageText("txtPublishAskPassword")
                               .replace("%1", ToQString(target.user))
                               .replace("%2", ToQString(target.host)));
        if (!secret) return;
        credentials.password = ToUtf8(secret->value);
    }

    std::vector<ReceiverNote> notes;
    // The form's rule set in config.php is named by its project file; a project not saved yet by its page.
    const std::string label =
        window.HasFileName ? ToUtf8(QFileInfo(window.CurrentFileName).fileName()) : PageFileName(target);
    // PreparePublish receives notes, which are added after the summary when the publish succeeds.
    const PublishInput input = PreparePublish(window.Doc(), target, label, notes);
    // The worker uses these copies and not window.Doc().
    const std::string formMailer = window.Doc().formMailer;
    const bool captcha = window.Doc().captcha;

    PublishDialog dialog(&window);
    // Window-modal: the main window takes no input while the publish runs, yet its events are
    // still processed through loop.exec below.
    dialog.setWindowModality(Qt::WindowModal);
    std::atomic<bool> cancel{false};
    // The flag is atomic because the observer and the remote's cancel callback read it on the
    // worker thread.
    QObject::connect(&dialog, &PublishDialog::CancelClicked, &dialog, [&cancel] { cancel = true; });
    DesignerObserver observer(dialog, cancel);
    const KnownServers known(ProgramSetting().Platform().GetApplicationDataFolder());
    PublishResult result;
    std::vector<CheckResult> checks;
    std::exception_ptr failure;
    // A copy, so a later replacement of Connections() does not touch this publish.
    PublishConnections connections = Connections();

    QEventLoop loop;
    // The lambda captures all by reference; that holds only because worker->wait() comes before
    // any of these locals goes out of scope.
    QThread* worker = QThread::create([&] {
        try {
            std::unique_ptr<RemoteFiles> remote =
                connections.files(target, credentials, known, [&cancel] { return cancel.load(); });
            result = mq::Publish(input, *remote, &known, observer);
            // The remote is destroyed before the outside checks begin.
            remote.reset();
            checks = CheckFromOutside(OutsideCheckInput(input, result, formMailer, captcha), *connections.web());
        } catch (...) {
            // Any exception is kept and rethrown on the window's thread, because it cannot
            // propagate out of the thread's function.
            failure = std::current_exception();
        }
    });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    dialog.show();
    worker->start();
    // This local event loop keeps the window and the progress dialog painting and answering until
    // the thread's finished signal quits it.
    loop.exec();
    // wait makes sure the thread's function has returned before the QThread object is deleted.
    worker->wait();
    delete worker;
    // The credentials are zeroed once the thread is done with them, whatever the outcome.
    for (std::string* text : {&credentials.password, &credentials.keyPassphrase}) std::fill(text->begin(), text->end(), '\0');

    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const PublishCancelled& e) {
            dialog.ShowFailure(ErrorMessage(e));
        } catch (const PublishError& e) {
            QString message = ErrorMessage(e);
            // A password the server refused is not offered again.
            if (e.Key() == "txtPublishLoginFailed" && secret && secret->fromKeyring) {
                Keyring::Remove(secret->account);
                message += "\n\n" + LanguageText("txtPublishPasswordForgotten");
            }
            dialog.ShowFailure(message);
        } catch (const std::exception& e) {
            dialog.ShowFailure(ErrorMessage(e));
        }
    } else {
        // A new secret goes into the keyring only after a publish that threw nothing, so a refused
        // password is never kept.
        if (secret && secret->keep) {
            QString problem;
            if (!Keyring::Write(secret->account, secret->value, &problem))
                Ui().ShowMessage(&window, LanguageText("txtPublishKeyringRefused").replace("%1", problem));
        }
        QStringList summary = Summary(result);
        for (const ReceiverNote& note : notes) summary << LanguageText(note.key).replace("%1", ToQString(note.arg));
        dialog.ShowResults(summary, checks);
    }
    // The secret's text is overwritten before the dialog waits for the user.
    if (secret) secret->value.fill(QChar('\0'));
    // Shown without blocking until now, the dialog is run here so Publish returns only when the
    // user closes it.
    Ui().Exec(dialog);
}

}  // namespace mq::ui
