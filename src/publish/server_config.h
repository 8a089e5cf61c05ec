// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// config.php on the server is the site's: it may hold other forms' rule sets,
// the SMTP login the user entered there, a data folder full of posts. A publish
// never overwrites it blindly. It reads what is there and merges this form's
// rule set into it as the form-mailer writer merges (the other forms' sets, the
// data folder's name and every shared value stay); a shared value that differs
// from what this form would write changes only where the user agrees.
//
// What a publish wrote carries a last line with the SHA-256 of the rest. A file
// whose line is missing or no longer matches was written or changed by hand: it
// is kept, unless the user agrees to have this form's rule set merged into it,
// and the merged configuration goes up beside it as config.new.php to review.
#include <optional>
#include <string>
#include <vector>

#include "export/receiver_config.h"

namespace mq {

struct ConfigPlan {
    enum class Existing {
        None,        // no config.php yet: this form's configuration goes up
        Published,   // written by a publish and unchanged since: merged
        EditedByHand,  // kept unless the user agrees to merge into it
    };
    Existing existing = Existing::None;
    std::string serverText;
    // This form's rule set merged into what is there (or this form's configuration
    // alone, the data folder's name kept, where what is there has another shape).
    std::string merged;
    bool mergeable = true;
    std::vector<std::string> added;     // rule sets the upload adds
    std::vector<std::string> replaced;  // rule sets it replaces (this form's, written again)
    std::vector<std::string> kept;      // the other forms' rule sets, unchanged
    struct Shared {
        SharedValueDifference difference;
        bool change = false;  // the user agreed to change it on the server
    };
    std::vector<Shared> shared;
    std::vector<ReceiverNote> notes;
    // The user agreed to update a config.php edited by hand.
    bool updateEdited = false;
    // The data folder's name, as the configuration that serves will hold it.
    std::string dataName;
};

// What to do with the server's config.php (nothing when it has none).
ConfigPlan PlanServerConfig(const std::optional<std::string>& serverText, const ReceiverConfig& project);

// The files that go up after the user's choices: config.php (nothing: it stays
// as it is), and config.new.php beside a config.php that stays although this
// form's rule set is not in it.
struct ConfigUpload {
    std::optional<std::string> configPhp;
    std::optional<std::string> configNewPhp;
};
ConfigUpload ConfigToUpload(const ConfigPlan& plan);

// The text with the publish's last line (its checksum) put on again; and whether
// a text carries a line that matches it.
std::string WithPublishMark(const std::string& text);
bool HasPublishMark(const std::string& text);

}  // namespace mq
