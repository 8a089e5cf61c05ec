// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The published form checked from outside, as a visitor's browser and anyone
// else on the net reach it: the page served as it went up and its libraries
// beside it; the form mailer's link test, whose every finding is shown
// (including what it cannot verify from inside); the captcha picture; and that
// nothing private answers with content: not the data folder (by the name the
// configuration holds, a listing or any file in it that can be named, in every
// folder from the form mailer's up to the site's root, where the form mailer may
// have made it), not config.php as source, not an editor's backup of it, not
// config.new.php. What the form mailer cannot see of its own site (an add-on
// site inside another, a server that ignores .htaccess) shows here.
#include <string>
#include <vector>

#include "publish/http_client.h"

namespace mq {

struct CheckResult {
    enum class Verdict { Pass, Fail, Note };
    Verdict verdict = Verdict::Pass;
    std::string key;  // the designer's language key; "%1" and "%2" take the args
    std::string arg1;
    std::string arg2;
    std::string text;  // in English
    // For something private that is served: what to change, as a language key
    // whose "%1" is the server's name (arg2).
    std::string adviceKey;
};

struct CheckInput {
    std::string pageUrl;
    std::string pageFile;                 // the bytes that went up
    std::vector<std::string> libraries;   // the files beside the page, relative to its folder
    std::vector<std::string> libraryBytes;
    std::string formMailerUrl;            // where the page posts to
    std::string publishedFormMailerUrl;   // where the form mailer went up
    bool captcha = false;
    std::string dataName;                 // empty: a configuration of the old shape ("mailquill-data")
};

std::vector<CheckResult> CheckFromOutside(const CheckInput& input, HttpGetter& http);

// No check failed.
bool ChecksPassed(const std::vector<CheckResult>& results);

// The link test's findings in its answer: label, "yes"/"no"/"unknown", detail.
struct LinkTestRow {
    std::string label;
    std::string answer;
    std::string detail;
    std::string id;  // the finding's name ("data_folder_not_served"), where the form mailer gives one
};
std::vector<LinkTestRow> ParseLinkTest(const std::string& html);

}  // namespace mq
