// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form mailer that receives a form's posts, written ready to upload: its
// files copied from beside the program, and a configuration made from the
// document. The configuration, not the page, decides everything that could be
// abused (recipients, redirect hosts, captcha, sender copy), because every
// hidden input of a page can be forged.
//
// One form mailer may serve several forms of a site: the configuration holds one
// rule set per form (recipients, captcha, sender copy, IP details, language,
// robot inputs), named by the project's file name. A post is checked against the
// strictest rules of every set that lists a recipient it names.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/page_design.h"
#include "model/document.h"

namespace mq {

// One field of a form as the form mailer knows it: the columns of its CSV export
// now, its required and (later) its range and display condition. Written as one
// array per field with named keys, so that a new property is one more key.
struct ReceiverField {
    std::string name;
    std::string kind;                // text, date, textarea, password, list, radio, checkbox, checkbox_list, file
    bool required = false;
    std::vector<std::string> boxes;  // a checkbox list posts one input per box, under these names

    bool operator==(const ReceiverField&) const = default;
};

struct ReceiverConfig {
    int key = 77;
    // The project's file name: names this form's rule set when configurations are merged.
    std::string label;
    // This form's rule set.
    std::vector<std::string> recipients;
    bool captchaRequired = false;
    bool senderCopy = false;
    bool ipInfo = false;
    // The form's page sends the robot filter inputs mq_hp and mq_elapsed.
    bool robotInputs = true;
    std::string language = "en";
    // The form's fields in page order (text between fields, which posts nothing, left out).
    std::vector<ReceiverField> fields;
    // What the whole form mailer shares.
    std::vector<std::string> redirectHosts;
    // The hosts the forms' pages lie on: the form mailer takes posts only from these and
    // its own (a browser's Origin or Referer naming another site is refused).
    std::vector<std::string> pageHosts;
    std::vector<std::string> senderFields;
    std::string from;
    std::string address;  // the form mailer's own http(s) address
    // The data folder's name ("mailquill-data-" and 32 hex digits); config.php names no path.
    // Empty: the form mailer stores nothing until one is set (no name anyone could guess).
    std::string dataName;
};

// What the user should know about a written receiver or an exported page; `text`
// is the English text, `key` the language key of the designer's message, `arg`
// fills "%1".
struct ReceiverNote {
    std::string key;
    std::string arg;
    std::string text;
};

// The configuration for one form, with a new data folder name. Notes say what was
// left out and why. The page hosts are the hosts of the project's web address and of
// the thank-you page, as far as the document knows them.
ReceiverConfig ReceiverConfigFor(const Document& doc, int key, const std::string& languageShort,
                                 std::vector<ReceiverNote>& notes);

// What to hear before a form goes out, at its export and when its form mailer is
// written: an address on one of the example domains (example.com, .org, .net), a
// thank-you page or form-mailer address left empty, a page template of `design`
// without the robot filter inputs.
std::vector<ReceiverNote> FormWarnings(const Document& doc, const PageDesign& design);

// True when the page template of `design` (the document's own, or the
// built-in one) carries both robot filter inputs, mq_hp and mq_elapsed.
bool TemplateHasRobotInputs(const Document& doc, const PageDesign& design);

// The design whose template the form mailer and the warnings of `doc` are checked
// against: the document's; for a form type no design has (its page cannot be
// exported, but its form mailer can be written), the Standard one.
const PageDesign& ReceiverDesign(const Document& doc);

// The text of config.php for a configuration.
std::string ReceiverConfigText(const ReceiverConfig& config);

// The form mailer's field list of a document's fields.
std::vector<ReceiverField> ReceiverFieldsOf(const Document& doc);

// An existing config.php with this form's rule set added (replacing one of the
// same label) and its pages, page hosts and fields added to the shared lists (a
// file without page hosts gets the list, starting with its thank-you pages' hosts,
// which such a file let post); everything else stays as the user wrote it. A configuration of the old shape
// (recipients and flags at the top) keeps them as one more rule set, and its
// old default data folder gives way to `config.dataName`. False when the lists
// are not in the shape this program writes. `notes` get each form whose posts
// the stricter merged rules would refuse, and the data folder's change.
bool MergeReceiverConfig(const std::string& existing, const ReceiverConfig& config, std::string& merged,
                         std::vector<ReceiverNote>& notes);

// The names of the rule sets ('label') of a configuration, in its order.
std::vector<std::string> RuleSetLabels(const std::string& config);

// The shared values a form decides: the scrambling key, the sender, the form
// mailer's own address and its language. A merge never changes them; a shared
// value is changed only where the user agrees.
inline const char* const kSharedValueKeys[] = {"key", "from", "address", "language"};
// A top-level value of a configuration ("'from' => 'x',"), a text without its
// quotes; nothing when the configuration has no such line.
std::optional<std::string> SharedValue(const std::string& config, const std::string& key);
// What this form would write for a shared value.
std::string SharedValueOf(const ReceiverConfig& config, const std::string& key);
// The configuration with the top-level line of `key` holding `value` (a number for
// 'key', a text for the others); unchanged when it has no such line.
std::string WithSharedValue(const std::string& config, const std::string& key, const std::string& value);

struct SharedValueDifference {
    std::string key;
    std::string configured;  // what the configuration holds
    std::string project;     // what this form would write
};
// Each shared value the configuration holds otherwise than this form would write it.
std::vector<SharedValueDifference> SharedValueDifferences(const std::string& existing, const ReceiverConfig& config);

// The shared lists a merge adds this form's entries to and never takes one from.
inline const char* const kSharedListKeys[] = {"redirect_hosts", "page_hosts", "sender_fields"};
struct SharedListDifference {
    std::string key;
    std::vector<std::string> configured;  // what the configuration's list holds
    std::vector<std::string> missing;     // what this form needs that the list lacks
};
// Each shared list of the configuration that lacks an entry this form needs; a list
// the configuration does not have (an older shape) is no difference.
std::vector<SharedListDifference> SharedListDifferences(const std::string& existing, const ReceiverConfig& config);

// The form mailer's files beside the program, as (path relative to `sourceFolder`,
// full path), sorted; its configuration files are the site's own and never among
// them. Raises FileAccessError when the folder cannot be read or lacks formmail.php.
std::vector<std::pair<std::string, std::string>> ReceiverFiles(const std::string& sourceFolder);

// The host of an http or https address, in lower case; empty for anything else.
std::string HttpHost(const std::string& url);

// A new data folder name: "mailquill-data-" and 32 random hex digits.
std::string NewDataFolderName();

// Copies the receiver folder beside the program into `folder` (made when
// missing) and writes config.php there, or config.new.php beside a config.php
// that is already there (never overwritten). `label` names the form's rule set
// (the project's file name). Raises FileAccessError when a file cannot be read or
// written.
std::vector<ReceiverNote> WriteReceiver(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                        int key, const std::string& languageShort, const std::string& label);

}  // namespace mq
