// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form mailer that receives a form's posts, written ready to upload: its
// files copied from beside the program, and a configuration made from the
// document. The configuration, not the page, decides everything that could be
// abused (recipients, redirect hosts, captcha, sender copy), because every
// hidden input of a page can be forged.
#include <string>
#include <vector>

#include "model/document.h"

namespace mq {

struct ReceiverConfig {
    int key = 77;
    std::vector<std::string> recipients;
    std::vector<std::string> redirectHosts;
    std::vector<std::string> senderFields;
    std::string from;
    std::string language = "en";
    bool captchaRequired = false;
    bool senderCopy = false;
    bool ipInfo = false;
};

// What the user should know about a written receiver; `text` is the English
// text, `key` the language key of the designer's message, `arg` fills "%1".
struct ReceiverNote {
    std::string key;
    std::string arg;
    std::string text;
};

// The configuration for one form. Notes say what was left out and why.
ReceiverConfig ReceiverConfigFor(const Document& doc, int key, const std::string& languageShort,
                                 std::vector<ReceiverNote>& notes);

// The text of config.php for a configuration.
std::string ReceiverConfigText(const ReceiverConfig& config);

// An existing config.php with this form's entries added to its three lists;
// everything else stays as the user wrote it. False when the lists are not in
// the shape this program writes.
bool MergeReceiverConfig(const std::string& existing, const ReceiverConfig& config, std::string& merged);

// The host of an http or https address, in lower case; empty for anything else.
std::string HttpHost(const std::string& url);

// Copies the receiver folder beside the program into `folder` (made when
// missing) and writes config.php there, or config.new.php beside a config.php
// that is already there (never overwritten). Raises EInOutError when a file
// cannot be read or written.
std::vector<ReceiverNote> WriteReceiver(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                        int key, const std::string& languageShort);

}  // namespace mq
