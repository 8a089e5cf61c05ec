// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// mailquill-cli publish: the page and its form mailer onto the project's
// target, then the checks from outside.
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"

namespace mq::cli {

struct PublishOptions {
    std::optional<std::string> to;       // the server and page folder, in place of the target's
    std::optional<std::string> pageUrl;  // the page's public address, in place of the target's
    std::optional<std::string> keyFile;  // log in with this key file
    bool agent = false;                  // log in through the SSH agent
    bool allowPlainFtp = false;
    bool updateConfig = false;  // merge into a config.php edited by hand
    bool updateShared = false;  // change the shared values that differ
    std::vector<std::string> acceptServer;  // fingerprints the user has verified
};

// The environment variables the secrets may come from (named in the help).
inline constexpr const char* kPasswordVariable = "MAILQUILL_PUBLISH_PASSWORD";
inline constexpr const char* kPassphraseVariable = "MAILQUILL_KEY_PASSPHRASE";

// Publishes the loaded project (`label`: its file name) and prints what happened
// and the checks. Exit status 0 when every check passed, 1 otherwise; raises
// PublishError when the publish cannot go on.
int Publish(const Document& doc, const std::string& label, const PublishOptions& options);

// A usage mistake in the options (the caller prints the usage).
struct PublishUsageError {
    std::string message;
};

}  // namespace mq::cli
