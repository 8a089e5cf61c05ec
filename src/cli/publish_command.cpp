// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/publish_command.h"

#include <cstdlib>
#include <iostream>
#include <set>

#include "platform/terminal.h"
#include "export/page_design.h"
#include "export/receiver_config.h"
#include "publish/curl_remote.h"
#include "publish/http_client.h"
#include "publish/outside_checks.h"
#include "publish/publish_errors.h"
#include "publish/publisher.h"
#include "publish/target_address.h"
#include "settings/program_settings.h"

namespace mq::cli {

using platform::AskYes;
using platform::CanAsk;
using platform::ErrorIsTerminal;
using platform::ReadSecret;

namespace {

// Picks the unit so that the number stays at 10 or more before switching, and integer division
// drops the fraction. For example, 9000 gives "9000 bytes", 15000 gives "14 KiB" (15000 / 1024 =
// 14.6), and 20 MiB or more is shown in MiB.
std::string Size(std::uint64_t bytes) {
    if (bytes < 10 * 1024) return std::to_string(bytes) + " bytes";
    if (bytes < 10 * 1024 * 1024) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

// Puts each name in double quotes and joins them with ", ". For example, {a, b} gives "a", "b" and
// an empty list gives an empty string. The names are not escaped.
std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text;
}

// Answers the publisher's callbacks from the command-line options and the terminal. It draws
// progress on standard error, fixes the config plan from the flags, and decides on an unknown or
// changed server identity.
class CommandLineObserver : public PublishObserver {
public:
    // options_ keeps a reference, so the options must outlive the observer, as they do in Publish.
    // The accepted fingerprints are copied into a set for lookup.
    explicit CommandLineObserver(const PublishOptions& options)
        : options_(options), accepted_(options.acceptServer.begin(), options.acceptServer.end()),
          drawing_(ErrorIsTerminal()) {}

    void Progress(const PublishProgress& progress) override {
        if (!drawing_) return;
        // "\r\033[K" moves to the start of the line and erases it. It is sent only when a line was
        // drawn, so a run that drew nothing writes nothing.
        if (progress.step == PublishProgress::Step::Done) {
            if (drawn_) std::cerr << "\r\033[K" << std::flush;
            drawn_ = false;
            return;
        }
        // Other steps leave the line that was last drawn as it is.
        if (progress.step != PublishProgress::Step::Uploading && progress.step != PublishProgress::Step::Replacing)
            return;
        std::string line = (progress.step == PublishProgress::Step::Uploading ? "uploading " : "replacing ") +
                           std::to_string(progress.files) + "/" + std::to_string(progress.filesTotal) + " files, " +
                           Size(progress.bytes) + " of " + Size(progress.bytesTotal) + "  " + progress.file;
        // Keeps the first 50 and last 57 characters around "...", 110 in all, so the end of the
        // file name stays visible.
        if (line.size() > 110) line = line.substr(0, 50) + "..." + line.substr(line.size() - 57);
        std::cerr << "\r\033[K" << line << std::flush;
        drawn_ = true;
    }

    // Clears the progress line first, so that the message and any prompt do not run into it.
    bool AcceptServer(const ServerIdentityError& error) override {
        PublishProgress done;
        done.step = PublishProgress::Step::Done;
        Progress(done);
        const ServerIdentity& server = error.Presented();
        std::cerr << "mailquill-cli: " << error.what() << "\n";
        if (!server.subject.empty())
            std::cerr << "  certificate for " << server.subject << ", issued by " << server.issuer << "\n";
        // This is tested before Changed(), so a fingerprint given with --accept-server accepts
        // even a changed identity.
        if (accepted_.count(server.fingerprint)) {
            std::cerr << "mailquill-cli: accepted as verified with --accept-server; it is kept in the data folder.\n";
            return true;
        }
        // A changed identity is never taken on a keypress: only on the fingerprint the user has checked.
        if (!error.Changed() && CanAsk() && AskYes("Accept this server and keep its identity? [y/N] ")) return true;
        // On refusal, the fingerprint is printed so it can be checked and passed back on the next
        // run.
        std::cerr << "mailquill-cli: once you have checked the fingerprint with the server's administrator, run "
                     "again with --accept-server "
                  << server.fingerprint << "\n";
        return false;
    }

    // The same --update-shared choice is applied to every shared value that differs.
    void DecideConfig(ConfigPlan& plan) override {
        plan.updateEdited = options_.updateConfig;
        for (ConfigPlan::Shared& shared : plan.shared) shared.change = options_.updateShared;
    }

private:
    const PublishOptions& options_;
    std::set<std::string> accepted_;
    bool drawing_;
    bool drawn_ = false;
};

// Chooses the secret by login. SFTP through the agent needs none. A key file takes its passphrase
// from the environment, else from a prompt, else none. Every other login needs a password from the
// environment or a prompt, else it throws. The environment always comes before asking.
Credentials Secrets(const PublishTarget& target) {
    Credentials credentials;
    const bool sftp = target.protocol == PublishProtocol::Sftp;
    if (sftp && target.login == PublishLogin::Agent) return credentials;
    if (sftp && target.login == PublishLogin::KeyFile) {
        // When neither source gives anything, the passphrase stays empty and no error is raised.
        if (const char* passphrase = std::getenv(kPassphraseVariable)) credentials.keyPassphrase = passphrase;
        else if (auto typed = ReadSecret("Passphrase of " + target.keyFile + " (empty for none): ")) credentials.keyPassphrase = *typed;
        return credentials;
    }
    if (const char* password = std::getenv(kPasswordVariable)) {
        credentials.password = password;
    } else if (auto typed = ReadSecret("Password of " + target.user + " at " + target.host + ": ")) {
        credentials.password = *typed;
    } else {
        // This is reached when there is no environment variable and no terminal to ask, or the
        // input ended.
        throw PublishError(std::string("No password: set the environment variable ") + kPasswordVariable +
                               ", or run the command on a terminal to be asked.",
                           "txtPublishNoPassword");
    }
    return credentials;
}

// A fresh config.php returns early, so the kept rule sets, shared values and notes are printed
// only when one already existed.
void PrintConfig(const PublishResult& result) {
    const ConfigPlan& plan = result.config;
    if (plan.existing == ConfigPlan::Existing::None) {
        std::cout << "config.php: written for this form (rule set " << Quoted(plan.added) << ").\n";
        return;
    }
    if (result.configKept) {
        std::cout << "config.php on the server was written or changed by hand: it was kept as it is. config.new.php "
                     "beside it holds "
                  << (plan.mergeable ? "it with this form's rule set merged in" : "this form's configuration alone")
                  << "; review it and rename it, or publish again with --update-config.\n";
    } else if (!result.configUploaded) {
        std::cout << "config.php: unchanged.\n";
    } else {
        // Both lines can print when one publish added some rule sets and rewrote others.
        if (!plan.added.empty()) std::cout << "config.php: rule set " << Quoted(plan.added) << " added.\n";
        if (!plan.replaced.empty()) std::cout << "config.php: rule set " << Quoted(plan.replaced) << " written again.\n";
    }
    if (!plan.kept.empty()) std::cout << "config.php: the rule sets of other forms stay: " << Quoted(plan.kept) << ".\n";
    // "changed" is printed only when asked and the server's config.php was not kept, because a
    // kept file was not touched.
    for (const ConfigPlan::Shared& shared : plan.shared) {
        std::cout << "config.php: '" << shared.difference.key << "' is \"" << shared.difference.configured
                  << "\" on the server; this form would write \"" << shared.difference.project << "\": "
                  << (shared.change && !result.configKept ? "changed" : "kept (--update-shared changes it)") << ".\n";
    }
    for (const ReceiverNote& note : plan.notes) std::cerr << "mailquill-cli: warning: " << note.text << "\n";
}

}  // namespace

// Starts from the project's target and overrides it in order. --to is parsed first, then the page
// address and key file, and --agent last, so --agent wins when both login options are given.
int Publish(const Document& doc, const std::string& label, const PublishOptions& options) {
    PublishTarget target = doc.publishTarget;
    if (options.to) {
        std::string error;
        if (!ParseServerAddress(*options.to, target, error)) throw PublishUsageError{"--to: " + error};
    }
    if (options.pageUrl) target.pageUrl = *options.pageUrl;
    if (options.keyFile) {
        target.login = PublishLogin::KeyFile;
        target.keyFile = *options.keyFile;
    }
    if (options.agent) target.login = PublishLogin::Agent;
    // This is checked after the overrides, so --to and --page-url can supply a target the project
    // lacks.
    if (!target.IsSet())
        throw PublishUsageError{"the project has no publish target: set one in the designer, or give --to and --page-url"};
    // --allow-plain-ftp has an effect only on an FTP target; it is ignored otherwise.
    if (target.protocol == PublishProtocol::Ftp && options.allowPlainFtp) {
        target.allowPlainFtp = true;
        std::cerr << "mailquill-cli: warning: plain FTP sends the password and every file in the clear.\n";
    }
    const std::vector<TargetProblem> problems = TargetProblems(target);
    // Only the first problem is reported.
    if (!problems.empty()) throw PublishError(problems.front().text, problems.front().key);

    std::vector<ReceiverNote> notes;
    const PublishInput input = PreparePublish(doc, target, label, notes);
    for (const ReceiverNote& note : FormWarnings(doc, ReceiverDesign(doc)))
        std::cerr << "mailquill-cli: warning: " << note.text << "\n";
    for (const ReceiverNote& note : notes) std::cerr << "mailquill-cli: " << note.text << "\n";

    // The known servers are read from the program's data folder and handed both to the remote and
    // to the publisher.
    const KnownServers known(ProgramSettings::GetInstance().Platform().GetApplicationDataFolder());
    // Secrets may prompt or throw here, before any connection is made.
    CurlRemote remote(target, Secrets(target), known);
    CommandLineObserver observer(options);
    const PublishResult result = mq::Publish(input, remote, &known, observer);

    std::cout << "Published to " << ServerAddress(target) << ": " << result.uploaded.size() << " files uploaded ("
              << Size(result.bytesUploaded) << "), " << result.unchanged << " unchanged.\n";
    if (result.completedUnfinished) std::cout << "The last publish had stopped part-way; this one completed it.\n";
    if (result.recordUnreadable)
        std::cout << "The publish record on the server could not be read; every file went up again.\n";
    PrintConfig(result);

    CurlHttpGetter http;
    const std::vector<CheckResult> checks = CheckFromOutside(OutsideCheckInput(input, result, doc.formMailer, doc.captcha), http);
    std::cout << "Checks from outside:\n";
    size_t failed = 0;
    for (const CheckResult& check : checks) {
        const char* mark = check.verdict == CheckResult::Verdict::Pass   ? "  ok    "
                           : check.verdict == CheckResult::Verdict::Fail ? "  FAIL  "
                                                                         : "  note  ";
        // A bool adds 1 for each failed check; "note" verdicts do not count as failures.
        failed += check.verdict == CheckResult::Verdict::Fail;
        std::cout << mark << check.text << "\n";
    }
    // Exit status 0 only when no check failed, 1 otherwise.
    if (failed == 0) {
        std::cout << "Verdict: the form is live and every check passed.\n";
        return 0;
    }
    std::cout << "Verdict: " << failed << (failed == 1 ? " check failed" : " checks failed") << ".\n";
    return 1;
}

}  // namespace mq::cli
