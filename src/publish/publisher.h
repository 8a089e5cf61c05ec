// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One publish: the page as the export writes it, the libraries it keeps beside
// it and the form mailer with this form's configuration, put onto the server
// so that the site stays whole at every moment.
//
// Every file that changed goes up complete under a temporary name first
// (TemporaryName); only then are the served files replaced, in an order that
// never lets a page link to something missing: the libraries and the form
// mailer's files first, then its config.php and formmail.php, the page last. A
// publish that stops part-way (a cut connection, a folder it may not write, the
// user's cancel) leaves the old page serving and its record on the server marked
// unfinished; the next publish completes it. What is unchanged, by size and
// SHA-256 against that record and the server's listing, does not go up again;
// what an earlier publish put up and this one no longer has goes, once the page
// that might have linked it is replaced.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/receiver_config.h"
#include "model/document.h"
#include "publish/known_servers.h"
#include "publish/outside_checks.h"
#include "publish/remote_files.h"
#include "publish/server_config.h"

namespace mq {

// What goes up, made from the document before the publish starts.
struct PublishInput {
    PublishTarget target;
    // The page file's bytes, as "HTML Export" writes them (linking its libraries
    // in the folder beside it when it keeps them there).
    std::string pageFile;
    // The folders beside the program holding the page libraries and the form mailer.
    std::string librariesSource;
    std::string receiverSource;
    // This form's form-mailer configuration; its label names its rule set.
    ReceiverConfig config;
};

// The input for a document, with the program's settings (key, language) as the
// designer's export and form-mailer writer use them. `label` names the form's
// rule set (the project's file name). `notes` get what the form-mailer writer
// notes about the form. Raises what the export raises.
PublishInput PreparePublish(const Document& doc, const PublishTarget& target, const std::string& label,
                            std::vector<ReceiverNote>& notes);

struct PublishProgress {
    enum class Step { Connecting, Comparing, Uploading, Replacing, Done };
    Step step = Step::Connecting;
    size_t files = 0;  // of the files that go up: done so far, and all
    size_t filesTotal = 0;
    std::uint64_t bytes = 0;
    std::uint64_t bytesTotal = 0;
    std::string file;  // the one at hand, as the server names it
};

class PublishObserver {
public:
    virtual ~PublishObserver() = default;
    virtual void Progress(const PublishProgress&) {}
    // The server showed an identity that is not accepted yet, or not the one
    // accepted before: true accepts it (it is kept) and the publish goes on.
    virtual bool AcceptServer(const ServerIdentityError& error) = 0;
    // What the upload does to config.php; the user's agreements go into the plan.
    virtual void DecideConfig(ConfigPlan& plan) = 0;
    // Asked between the files: true stops the publish there.
    virtual bool Cancelled() { return false; }
};

struct PublishResult {
    std::vector<std::string> uploaded;  // as the server names them, in the order they went up
    std::vector<std::string> removed;   // files of earlier publishes this one no longer has
    size_t unchanged = 0;
    std::uint64_t bytesUploaded = 0;
    bool completedUnfinished = false;  // an unfinished publish before this one was completed
    bool recordUnreadable = false;     // the record on the server could not be read: everything went up
    ConfigPlan config;
    bool configKept = false;  // config.php stayed as it was (edited by hand; config.new.php beside it)
    bool configUploaded = false;  // a new config.php went up
    // The data folder's name as the configuration that now serves holds it.
    std::string dataName;
    std::string pageFolder;  // on the server
    std::string formMailerFolder;
};

// Publishes `input` to `remote`. `known` keeps the identities the user accepts
// (nullptr: none can be accepted). Raises PublishError (and its kinds) when the
// publish cannot go on; whatever it replaced by then leaves the site whole.
PublishResult Publish(const PublishInput& input, RemoteFiles& remote, const KnownServers* known,
                      PublishObserver& observer);

// What the checks from outside look for after `result`: the page and its
// libraries as they went up, the form mailer the page posts to (`formMailer`,
// the document's) and where it went up, the captcha when the form has one, the
// data folder's name.
CheckInput OutsideCheckInput(const PublishInput& input, const PublishResult& result, const std::string& formMailer,
                             bool captcha);

// The record's path for a page folder and page name: ".<page>.mailquill".
std::string ManifestPath(const std::string& pageFolder, const std::string& pageName);

}  // namespace mq
