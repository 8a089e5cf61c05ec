// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/receiver_config.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>

#include "export/html_tools.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "platform/files.h"

namespace mq {

namespace {

namespace fs = std::filesystem;

// The data folder a configuration of the old shape names: beside the form mailer's
// folder, inside the served folder whenever the form mailer lies in a subfolder.
const char* const kOldDataDirLine = "'data_dir' => dirname(__DIR__) . '/mailquill-data',";
// The suffix test in IsExampleHost matches these domains exactly or after a dot, so
// "mail.example.org" counts as an example host and "myexample.org" does not.
const char* const kExampleDomains[] = {"example.com", "example.org", "example.net"};

// Every piece between separators, empty ones included (the option lists of the
// page use HtmlTools::SplitString, with its quoting; lines and host names do not).
std::vector<std::string> SplitPlain(std::string_view text, char separator) {
    // Separators are plain bytes with no quoting: "a,,b" on ',' gives "a", "", "b", and "a," gives
    // "a", "".
    std::vector<std::string> pieces;
    size_t start = 0;
    // Each search starts just past the previous separator, so neighbouring separators produce the
    // empty pieces between them.
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator is always added, so the result is never empty: "" gives
    // one empty piece, and callers' per-piece checks then reject it.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// Plain byte ranges rather than the C library's locale-aware tests, so UTF-8 bytes and locale
// settings never make a character count as a letter.
bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One label of a host name: letters, digits and inner hyphens.
bool IsHostLabel(std::string_view label) {
    // A label has 1 to 63 bytes and no hyphen at either end: "a-b" passes, while "-ab" fails, and
    // so does the empty label left by a doubled or trailing dot.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), [](char c) { return IsAsciiLetterOrDigit(c) || c == '-'; });
}

// The addresses the receiver accepts: what the page's own check accepts, without "%"
// (the receiver refuses it, as old relays read it as a second address).
bool IsMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
    const std::string_view local(address.data(), at);
    const bool localOk = std::all_of(local.begin(), local.end(), [](char c) {
        // Spaces, quotes, '@', '%' and every non-ASCII byte are outside this set, so quoted local
        // parts and internationalised ones are refused.
        return IsAsciiLetterOrDigit(c) || std::string_view(".!#$&'*+/=?^_{|}~-").find(c) != std::string_view::npos;
    });
    if (!localOk) return false;
    const std::vector<std::string> labels = SplitPlain(address.substr(at + 1), '.');
    if (labels.size() < 2) return false;
    return std::all_of(labels.begin(), labels.end(), [](const std::string& l) { return IsHostLabel(l); });
}

// Only ASCII A to Z are folded; other bytes pass through unchanged. The argument is taken by value
// so the caller's text is untouched.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void AddOnce(std::vector<std::string>& list, const std::string& value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

std::string PhpString(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

// Besides blanks at both ends, a trailing '\r' is dropped, so files with CRLF line ends split on
// '\n' compare equal to the written lines.
std::string Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

// The single-quoted PHP string of an entry line "        'text',"; false for anything else.
bool ParseEntry(std::string_view untrimmed, std::string& value) {
    const std::string line = Trimmed(untrimmed);
    // The shortest accepted line is "''," (size 3), which yields the empty string. The closing
    // "'," must end the trimmed line, so a comment after the entry makes the line unreadable.
    if (line.size() < 3 || line.front() != '\'' || line.substr(line.size() - 2) != "',") return false;
    value.clear();
    // Walks the bytes between the opening quote and the closing "',".
    for (size_t i = 1; i + 2 < line.size(); ++i) {
        char c = line[i];
        // A backslash before a backslash or a quote yields that next byte, as PHP reads it. The i
        // + 3 bound keeps the closing quote from being swallowed as an escaped one. A backslash
        // before any other byte stays literal.
        if (c == '\\' && i + 3 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '\'')) {
            c = line[++i];
        } else if (c == '\'') {
            // An unescaped quote inside means the line is not one lone literal (for example 'a',
            // 'b',), so it is not read as an entry.
            return false;
        }
        value += c;
    }
    return true;
}

// Maps the shared list keys to their fields; any key other than the first two falls through to
// senderFields.
const std::vector<std::string>& ListOf(const ReceiverConfig& config, std::string_view key) {
    if (key == "redirect_hosts") return config.redirectHosts;
    if (key == "page_hosts") return config.pageHosts;
    return config.senderFields;
}

// The form mailer's name of a field kind; nullptr for text between fields, which posts nothing.
const char* ReceiverKindOf(FieldKind kind) {
    // Every field kind except text blocks gets a form-mailer name, and both kinds of check box
    // share "checkbox".
    switch (kind) {
        case fkSingleLine: return "text";
        case fkPassword: return "password";
        case fkDropDown: return "list";
        case fkCheckBox:
        case fkCheckBoxListItem: return "checkbox";
        case fkRadio: return "radio";
        case fkMultiLine: return "textarea";
        case fkCalendar: return "date";
        case fkFileUpload: return "file";
        case fkCheckBoxList: return "checkbox_list";
        case fkTextBlock: return nullptr;
    }
    // Reached only for a value outside the enumerators listed above.
    return nullptr;
}

// One field as a line of its rule set: an array with named keys.
std::string FieldLine(const ReceiverField& field) {
    // Indent 16 puts the line inside a rule set's 'fields' list. A required e-mail field gives
    // "['name' => 'email', 'kind' => 'text', 'required' => true],".
    std::string line = "                ['name' => " + PhpString(field.name) + ", 'kind' => " + PhpString(field.kind) +
                       ", 'required' => " + (field.required ? "true" : "false");
    // The 'boxes' key appears only for fields that carry box names, which ReceiverFieldsOf fills
    // for check box lists alone.
    if (!field.boxes.empty()) {
        line += ", 'boxes' => [";
        for (size_t i = 0; i < field.boxes.size(); ++i) line += (i ? ", " : "") + PhpString(field.boxes[i]);
        line += "]";
    }
    return line + "],";
}

// Notes carry a key, the value the text quotes, and the text itself; callers append them in the
// order the checks run.
void Note(std::vector<ReceiverNote>& notes, const char* key, const std::string& arg, std::string text) {
    notes.push_back({key, arg, std::move(text)});
}

// Counts leading spaces only (a tab ends the count); a line that is all spaces or empty gives its
// whole length.
size_t IndentOf(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '); }

bool IsCommentOrBlank(const std::string& trimmed) { return trimmed.empty() || trimmed.rfind("//", 0) == 0; }

// The addresses a post of the form may name: its three recipients, or the options of
// a list that takes a recipient's hidden input's place.
std::vector<std::string> RecipientCandidates(const Document& doc) {
    // Pairs each hidden input name with the document's address that the input would carry.
    const std::pair<const char*, const std::string*> admins[] = {
        {"admin", &doc.recipient}, {"admin1", &doc.recipient1}, {"admin2", &doc.recipient2}};
    std::vector<std::string> candidates;
    for (const auto& [name, address] : admins) {
        // Without a field of that name the page posts the document's address, so that address is
        // the candidate, even when it is empty (ReceiverConfigFor skips empties).
        if (!ModelHelper::HasFieldWithName(doc.fields, name)) {
            candidates.push_back(*address);
            continue;
        }
        for (const auto& field : doc.fields) {
            if (field->name != name) continue;
            std::string options;
            // Only drop-down and radio fields supply options; a field of another kind with that
            // name leaves `options` empty.
            if (auto* list = dynamic_cast<const DropDownField*>(field.get())) options = list->options;
            if (auto* radio = dynamic_cast<const RadioField*>(field.get())) options = radio->options;
            for (const std::string& item : HtmlTools::SplitString(options, '#')) {
                const std::vector<std::string> parts = HtmlTools::SplitString(item, '|');
                // An option that splits into exactly two parts on '|' (shown text and value)
                // contributes its value; any other option is taken whole.
                candidates.push_back(parts.size() == 2 ? parts[1] : item);
            }
        }
    }
    return candidates;
}

bool IsExampleHost(const std::string& host) {
    // The comparison folds case: "Mail.Example.COM" ends with ".example.com" and matches, while
    // "notexample.com" fails because the byte before the suffix is not a dot.
    const std::string lower = Lower(host);
    for (const char* domain : kExampleDomains) {
        const std::string d = domain;
        if (lower == d || (lower.size() > d.size() && lower.compare(lower.size() - d.size(), d.size(), d) == 0 &&
                           lower[lower.size() - d.size() - 1] == '.'))
            return true;
    }
    return false;
}

// An input named `name` in a page template: name="x", name='x' or name=x.
bool HasInputNamed(const std::string& page, const std::string& name) {
    // The page is lowercased and both names looked for are lowercase, so name="MQ_HP" in a
    // template still matches.
    const std::string lower = Lower(page);
    for (const char quote : {'"', '\''}) {
        if (lower.find(std::string("name=") + quote + name + quote) != std::string::npos) return true;
    }
    const std::string bare = "name=" + name;
    // Every occurrence of the unquoted form is tried, starting one byte past the last, until one
    // ends cleanly.
    for (size_t at = lower.find(bare); at != std::string::npos; at = lower.find(bare, at + 1)) {
        const size_t end = at + bare.size();
        // The bare name must end at the page's end, a blank, '/' or '>', so name=mq_hp_extra is
        // not taken for name=mq_hp.
        if (end == lower.size() || std::string_view(" \t\r\n/>").find(lower[end]) != std::string_view::npos) return true;
    }
    return false;
}

// ---- config.php as this program writes it, read back for merging

// One rule set of a configuration, as far as merging needs it.
struct ParsedRuleSet {
    // The rule set's label; empty for the old shape, whose file has none.
    std::string label;
    // The addresses as written in the file; ShareARecipient compares them without regard to case.
    std::vector<std::string> recipients;
    bool captcha = false;
    bool robotInputs = false;
    // Such a set is never told it lacks robot inputs, and it is listed under a generic label.
    bool oldShape = false;  // the top-level recipients and flags of a configuration of the old shape
};

// The value of a line "'name' => true," (a comment may follow); false when the line is another.
bool ParseFlagLine(const std::string& trimmed, const std::string& name, bool& value) {
    const std::string prefix = "'" + name + "' => ";
    // Any other line returns false and leaves `value` untouched, so callers can offer every line
    // and keep the last match.
    if (trimmed.rfind(prefix, 0) != 0) return false;
    std::string rest = trimmed.substr(prefix.size());
    const size_t comment = rest.find("//");
    // A trailing comment is cut off and the rest trimmed: "'captcha' => true, // on" reads as
    // "true,".
    if (comment != std::string::npos) rest = Trimmed(rest.substr(0, comment));
    if (rest == "true,") value = true;
    else if (rest == "false,") value = false;
    else return false;
    return true;
}

// The entries of the list opened at `open` (a line "'name' => ["), up to its line
// "]," at the same indent; `close` gets that line. False for any other shape.
bool ParseList(const std::vector<std::string>& lines, size_t open, std::vector<std::string>& values, size_t& close) {
    values.clear();
    // The closing "]," must sit at the opening line's indent. For "    'page_hosts' => [" followed
    // by "        'a.org'," and "    ],", values holds "a.org" and close is open + 2.
    const size_t indent = IndentOf(lines[open]);
    for (size_t i = open + 1; i < lines.size(); ++i) {
        const std::string trimmed = Trimmed(lines[i]);
        if (trimmed == "]," && IndentOf(lines[i]) == indent) {
            close = i;
            return true;
        }
        if (IsCommentOrBlank(trimmed)) continue;
        std::string value;
        // Any line that is not a comment, a blank or a lone quoted entry (a number, a nested
        // array, two entries on one line) fails the whole list.
        if (!ParseEntry(trimmed, value)) return false;
        values.push_back(value);
    }
    // Running off the end without the closing line counts as a malformed list.
    return false;
}

// The lines of one rule set, as ReceiverConfigText writes them (indent 8).
std::vector<std::string> RuleSetLines(const ReceiverConfig& c) {
    // The lines use the exact indents MergeReceiverConfig expects to read back: "[" and "]," at 8,
    // keys at 12, list entries at 16.
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    std::vector<std::string> lines = {"        [", "            'label' => " + PhpString(c.label) + ",",
                                      "            'recipients' => ["};
    for (const std::string& address : c.recipients) lines.push_back("                " + PhpString(address) + ",");
    // Rule sets name their flag "captcha", while the old top-level shape used "captcha_required";
    // the merge reads each name in its own place.
    lines.insert(lines.end(), {"            ],", "            'captcha' => " + flag(c.captchaRequired) + ",",
                               "            'sender_copy' => " + flag(c.senderCopy) + ",",
                               "            'ip_info' => " + flag(c.ipInfo) + ",",
                               "            'language' => " + PhpString(c.language) + ",",
                               "            'robot_inputs' => " + flag(c.robotInputs) + ",", "            'fields' => ["});
    for (const ReceiverField& field : c.fields) lines.push_back(FieldLine(field));
    // The fields list closes at indent 12 and the set at 8, so the set parser does not mistake the
    // fields' "]," for the set's end.
    lines.insert(lines.end(), {"            ],", "        ],"});
    return lines;
}

// Used both in the full text and when a merge adds a 'forms' block to a file that has none, so
// both carry the same explanation.
std::vector<std::string> FormsBlockComment() {
    return {
        "    // One rule set per form, labelled by its project file (for merging only). A post is",
        "    // checked against the strictest rules of every set that lists a recipient it names:",
        "    // a captcha and the robot filter inputs when any of them asks for them, a copy to",
        "    // the sender and IP details only when all of them allow them.",
        "    //   recipients    the only addresses that ever receive mail (exact match after strict parsing)",
        "    //   captcha       true: every post must carry a solved captcha, whatever the page says",
        "    //   sender_copy   true: a post may ask for a copy to the visitor (only after a solved captcha)",
        "    //   ip_info       true: a post may ask for the visitor's IP address in the mail",
        "    //   language      the language of the built-in pages and of the sender copy: de, en, fr or it",
        "    //   robot_inputs  true: the form's page sends mq_hp and mq_elapsed, so a post without them is a robot's",
        "    //   fields        the form's fields (name, kind, required), the columns of --export csv; the page names",
        "    //                 its form by its label (settings_form), which chooses among the sets of its recipients",
    };
}

// Shared by the full text and by a merge that adds the missing page_hosts list after
// redirect_hosts.
std::vector<std::string> PageHostsComment() {
    return {
        "    // The hosts the forms' pages lie on: a post whose browser says it comes from a page on",
        "    // another host than these and this form mailer's own (the scheme and host of 'address')",
        "    // is refused.",
    };
}

// 'data_dir' is always written empty, so the name-based search applies until the site owner enters
// a path.
std::vector<std::string> DataFolderLines(const std::string& name) {
    return {
        "    // The data folder (database, log) is looked for under this name and made where no served",
        "    // folder contains it (beside the topmost served folder the form mailer can see; only",
        "    // where nothing is writable there, in mailquill-private/ of this folder). Without a name",
        "    // nothing is stored. A path in 'data_dir' is used instead of the search.",
        "    'data_name' => " + PhpString(name) + ",",
        "    'data_dir' => '',",
    };
}

std::string ListedLabel(const ParsedRuleSet& set) {
    // Old-shape and unlabelled sets get a generic phrase, so a note still names which forms are
    // meant.
    return set.oldShape || set.label.empty() ? std::string("the forms already in config.php") : set.label;
}

bool ShareARecipient(const ParsedRuleSet& a, const ParsedRuleSet& b) {
    for (const std::string& x : a.recipients)
        for (const std::string& y : b.recipients)
            if (Lower(x) == Lower(y)) return true;
    return false;
}

// Each form whose real posts the strictest rules of its recipients would refuse: no
// captcha where a set sharing a recipient asks for one, no robot inputs where one
// asks for them.
void NoteStricterRules(const std::vector<ParsedRuleSet>& sets, std::vector<ReceiverNote>& notes) {
    // Each set is judged against every other set that shares a recipient. With A (no captcha) and
    // B (captcha) sharing an address, only A gets a note. A set lacking both features can get both
    // notes.
    for (size_t a = 0; a < sets.size(); ++a) {
        bool needsCaptcha = false, needsRobotInputs = false;
        for (size_t b = 0; b < sets.size(); ++b) {
            if (a == b || !ShareARecipient(sets[a], sets[b])) continue;
            // A set with a captcha is never told to add one, whatever the others lack.
            needsCaptcha = needsCaptcha || (sets[b].captcha && !sets[a].captcha);
            // Whether the pages behind a configuration of the old shape send the inputs is not
            // written down; the built-in templates have always sent them.
            needsRobotInputs = needsRobotInputs || (sets[b].robotInputs && !sets[a].robotInputs && !sets[a].oldShape);
        }
        // Both notes quote the label, so the designer can tell which existing form is affected.
        const std::string label = ListedLabel(sets[a]);
        if (needsCaptcha)
            Note(notes, "txtReceiverMergeNeedsCaptcha", label,
                 "The form mailer would now refuse the posts of \"" + label +
                     "\": that form has no captcha, but shares a recipient with a form that has one, and every post "
                     "is checked against the strictest rules of its recipients. Add a captcha to it, or give it its "
                     "own form mailer folder.");
        if (needsRobotInputs)
            Note(notes, "txtReceiverMergeNeedsRobotInputs", label,
                 "The form mailer would now keep the posts of \"" + label +
                     "\" as spam: its page lacks the robot filter inputs, but it shares a recipient with a form "
                     "whose page has them, and every post is checked against the strictest rules of its recipients. "
                     "Give it a page template with the inputs mq_hp and mq_elapsed, or its own form mailer folder.");
    }
}

}  // namespace

std::string HttpHost(const std::string& url) {
    // Backslashes, blanks and control characters make browsers and servers read
    // addresses differently; the receiver refuses such addresses outright.
    for (char c : url)
        if (c == '\\' || static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return {};
    const std::string lower = Lower(url);
    size_t start = 0;
    if (lower.rfind("https://", 0) == 0) {
        start = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        start = 7;
    } else {
        return {};
    }
    // The authority ends at the first path, query or fragment mark, or at the string's end.
    size_t end = lower.find_first_of("/?#\\", start);
    if (end == std::string::npos) end = lower.size();
    std::string authority = lower.substr(start, end - start);
    if (authority.find('@') != std::string::npos) return {};  // user@host tricks are refused by the receiver too
    const size_t colon = authority.find(':');
    // Everything after the first colon is dropped without checking that it is a port.
    if (colon != std::string::npos) authority.resize(colon);
    const std::vector<std::string> labels = SplitPlain(authority, '.');
    if (authority.empty() || !std::all_of(labels.begin(), labels.end(), [](const std::string& l) { return IsHostLabel(l); }))
        return {};
    return authority;
}

// Derives the new configuration from the document. Every problem becomes a note rather than an
// error, so the config is always complete in shape even where values stay empty.
ReceiverConfig ReceiverConfigFor(const Document& doc, int key, const std::string& languageShort,
                                 std::vector<ReceiverNote>& notes) {
    ReceiverConfig config;
    config.key = key;
    config.language = languageShort;

    // The three recipients, unless a field of the form takes the hidden input's place:
    // then the options of that list are the recipients the visitor chooses from.
    const std::vector<std::string> candidates = RecipientCandidates(doc);
    // Empty candidates (an unset recipient) are skipped silently; the others are either kept once
    // or reported.
    for (const std::string& address : candidates) {
        if (address.empty()) continue;
        if (IsMailAddress(address)) {
            AddOnce(config.recipients, address);
        } else {
            Note(notes, "txtReceiverBadRecipient", address,
                 "\"" + address + "\" is not a valid e-mail address and was left out of the allowed recipients.");
        }
    }
    // An empty list is still written; the note tells the user to fill it in by hand.
    if (config.recipients.empty())
        Note(notes, "txtReceiverNoRecipient", "",
             "The form has no recipient: enter the allowed addresses under 'recipients' in config.php.");

    // Each non-empty thank-you or error page must have an http(s) host, which then becomes an
    // allowed redirect host.
    const std::string* pages[] = {&doc.thanksPage, &doc.extra.errorPages.ipErrorPage,
                                  &doc.extra.errorPages.fileErrorPage,
                                  &doc.extra.errorPages.captchaErrorPage};
    for (const std::string* page : pages) {
        if (page->empty()) continue;
        const std::string host = HttpHost(*page);
        if (host.empty()) {
            Note(notes, "txtReceiverBadRedirect", *page,
                 "\"" + *page + "\" is not an http or https address: the form mailer shows its own page instead.");
        } else {
            AddOnce(config.redirectHosts, host);
        }
    }

    for (const auto& field : doc.fields) {
        auto* single = dynamic_cast<const SingleLineField*>(field.get());
        // Both the cast and the kind check must hold before requiredType is read. The name
        // fallback below applies only when no field passes this test.
        if (single && field->Kind() == fkSingleLine && single->requiredType == 1)
            AddOnce(config.senderFields, field->name);
    }
    if (config.senderFields.empty()) {
        // The name match ignores case but keeps the field's own spelling, since the form mailer
        // looks up posted names.
        for (const auto& field : doc.fields)
            if (Lower(field->name) == "email") AddOnce(config.senderFields, field->name);
    }

    const std::string host = HttpHost(doc.formMailer);
    if (host.empty()) {
        Note(notes, "txtReceiverNoFrom", doc.formMailer,
             "The form-mailer address \"" + doc.formMailer +
                 "\" names no host, so the sender address is not set: enter it under 'from' in config.php.");
    } else {
        config.from = "noreply@" + host;
        config.address = doc.formMailer;
    }

    config.captchaRequired = doc.captcha;
    // The copy to the sender is enabled only together with a captcha, and the note explains when
    // the designer's choice is overridden.
    config.senderCopy = doc.senderCopy && doc.captcha;
    if (doc.senderCopy && !doc.captcha)
        Note(notes, "txtReceiverNoCopy", "",
             "The copy to the sender stays off: the form mailer sends copies only after a solved captcha, and "
             "this form has none.");
    config.ipInfo = doc.extra.ipInformation;
    config.robotInputs = TemplateHasRobotInputs(doc, ReceiverDesign(doc));
    config.fields = ReceiverFieldsOf(doc);
    // Where the form's page lies, as far as the document knows: the site's address, and the
    // thank-you page, which lies on the same site as a rule.
    for (const std::string* page : {&doc.extra.properties.url, &doc.thanksPage}) AddOnce(config.pageHosts, HttpHost(*page));
    // A fresh random name on every call; a merge uses it only when it replaces an old 'data_dir'
    // line, and an unmerged rewrite keeps the existing file's name.
    config.dataName = NewDataFolderName();
    return config;
}

std::vector<ReceiverField> ReceiverFieldsOf(const Document& doc) {
    std::vector<ReceiverField> fields;
    // Fields are kept in document order, which also fixes the column order of the CSV export the
    // comments describe.
    for (const auto& field : doc.fields) {
        const char* kind = ReceiverKindOf(field->Kind());
        if (!kind) continue;
        ReceiverField entry{field->name, kind, field->required, {}};
        if (auto* list = dynamic_cast<const CheckBoxListField*>(field.get()))
            for (const auto& box : list->ItemList) entry.boxes.push_back(box->name);
        fields.push_back(std::move(entry));
    }
    return fields;
}

bool TemplateHasRobotInputs(const Document& doc, const PageDesign& design) {
    const std::string& own = design.OwnTemplate(doc);
    // The built-in templates carry both.
    return own.empty() || (HasInputNamed(own, "mq_hp") && HasInputNamed(own, "mq_elapsed"));
}

const PageDesign& ReceiverDesign(const Document& doc) {
    const PageDesign* design = PageDesign::ForFormType(doc.formType);
    // Form types without a design of their own fall back to the Standard design.
    return design ? *design : PageDesign::Standard();
}

std::vector<ReceiverNote> FormWarnings(const Document& doc, const PageDesign& design) {
    std::vector<ReceiverNote> notes;
    std::vector<std::string> examples;
    for (const std::string& address : RecipientCandidates(doc)) {
        // A recipient's host is whatever follows its last '@'; addresses without '@' are skipped.
        const size_t at = address.rfind('@');
        if (at != std::string::npos && IsExampleHost(address.substr(at + 1))) AddOnce(examples, address);
    }
    const std::string* pages[] = {&doc.formMailer, &doc.thanksPage, &doc.extra.errorPages.ipErrorPage,
                                  &doc.extra.errorPages.fileErrorPage,
                                  &doc.extra.errorPages.captchaErrorPage};
    for (const std::string* page : pages) {
        const std::string host = HttpHost(*page);
        // Pages are listed by their full address, recipients by theirs, and both are deduplicated
        // into one list.
        if (!host.empty() && IsExampleHost(host)) AddOnce(examples, *page);
    }
    if (!examples.empty()) {
        std::string list;
        // Joined with ", " in first-seen order: recipients first, then the form-mailer and page
        // addresses.
        for (const std::string& e : examples) list += (list.empty() ? "" : ", ") + e;
        Note(notes, "txtReceiverExampleAddress", list,
             "These addresses lie on a domain kept for examples (example.com, example.org, example.net), where no "
             "mail arrives and visitors find no page: " +
                 list + ". Enter your own before you publish the form.");
    }
    // A value of only blanks counts as missing.
    if (Trimmed(doc.formMailer).empty())
        Note(notes, "txtReceiverNoFormMailer", "",
             "The form has no form-mailer address: its page sends the posts nowhere.");
    if (Trimmed(doc.thanksPage).empty())
        Note(notes, "txtReceiverNoThanksPage", "",
             "The form has no thank-you page: after sending, visitors see the form mailer's own short page.");
    if (!TemplateHasRobotInputs(doc, design))
        Note(notes, "txtReceiverNoRobotInputs", "",
             "The form's own page template lacks the robot filter inputs mq_hp and mq_elapsed: the form mailer "
             "cannot tell robots by them, so more spam gets through.");
    return notes;
}

std::string NewDataFolderName() {
    std::random_device device;
    std::string name = "mailquill-data-";
    const char* const hex = "0123456789abcdef";
    // random_device yields unsigned ints over their full range, so % 16 picks each of the 32 hex
    // digits evenly.
    for (int i = 0; i < 32; ++i) name += hex[device() % 16];
    return name;
}

std::string ReceiverConfigText(const ReceiverConfig& c) {
    // Entries go at indent 8 and the closing "    ]," at 4, matching the opening lines at indent
    // 4, so ParseList can read every list back.
    auto list = [](const std::vector<std::string>& items) {
        std::string out = "[\n";
        for (const std::string& item : items) out += "        " + PhpString(item) + ",\n";
        return out + "    ],\n";
    };
    auto lines = [](const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& line : items) out += line + "\n";
        return out;
    };
    std::string t;
    t += "<?php\n";
    t += "// Mailquill form mailer: configuration, written by Mailquill. Keep this file private;\n";
    t += "// it is PHP, so the web server runs it and never shows it.\n";
    t += "return [\n";
    t += "    // The scrambling key byte (0 to 255): the Key of the designer's program settings.\n";
    // The key is written as a bare number; WithSharedValue keeps it unquoted too.
    t += "    'key' => " + std::to_string(c.key) + ",\n";
    t += "    // Thank-you and error pages may only lie on these hosts (http or https).\n";
    t += "    'redirect_hosts' => " + list(c.redirectHosts);
    t += lines(PageHostsComment());
    t += "    'page_hosts' => " + list(c.pageHosts);
    t += "    // Names of the form fields that hold the visitor's e-mail address (Reply-To, sender copy),\n";
    t += "    // tried in this order.\n";
    t += "    'sender_fields' => " + list(c.senderFields);
    t += "    // The fixed sender of every mail: an address of your own domain.\n";
    t += "    'from' => " + PhpString(c.from) + ",\n";
    t += "    'from_name' => 'Mailquill',\n";
    t += "    // This form mailer's own address: the link test asks it whether the data folder is served.\n";
    t += "    'address' => " + PhpString(c.address) + ",\n";
    t += "    // Language of the built-in pages before a post names its recipients: de, en, fr or it.\n";
    t += "    'language' => " + PhpString(c.language) + ",\n";
    t += lines(FormsBlockComment());
    // A fresh file holds exactly one rule set, this form's, in the same shape a merge appends.
    t += "    'forms' => [\n";
    t += lines(RuleSetLines(c));
    t += "    ],\n";
    t += lines(DataFolderLines(c.dataName));
    t += "    // Empty DSN: SQLite in the data folder. PostgreSQL: 'pgsql:host=/path/to/socket;dbname=mailquill'.\n";
    t += "    'database' => ['dsn' => '', 'user' => '', 'password' => ''],\n";
    t += "    // Empty host: PHP's mail(). Otherwise SMTP with login; 'secure' => 'tls' (STARTTLS), 'ssl' or ''.\n";
    // SMTP, database, upload, limit and log settings are fixed defaults that the configuration
    // struct does not carry; the site owner edits them in the file.
    t += "    'smtp' => ['host' => '', 'port' => 587, 'secure' => 'tls', 'user' => '', 'password' => '', 'cafile' => ''],\n";
    t += "    // Raise PHP's upload_max_filesize and post_max_size together with these.\n";
    t += "    'uploads' => [\n";
    t += "        'max_file_bytes' => 2097152,\n";
    t += "        'max_files' => 5,\n";
    t += "        'max_total_bytes' => 8388608,\n";
    t += "        'extensions' => ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'webp', 'doc', 'docx', 'odt', 'xls', "
         "'xlsx', 'ods', 'zip'],\n";
    t += "    ],\n";
    t += "    // The text one post may carry, in bytes: one field, and all fields together.\n";
    t += "    'limits' => ['max_field_bytes' => 65536, 'max_text_bytes' => 1048576],\n";
    t += "    'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],\n";
    t += "    // Copies to the sender per visitor address (IP) and day (0: no limit).\n";
    t += "    'copies_per_ip_per_day' => 3,\n";
    t += "    // --resend gives a post up (keeps it, marked) after this many attempts.\n";
    t += "    'resend_max_attempts' => 12,\n";
    t += "    // --purge removes posts that were never delivered only after this many days.\n";
    t += "    'keep_undelivered_days' => 180,\n";
    t += "    // The log is moved aside (receiver.log.1, then .2) when it grows past this many bytes.\n";
    t += "    'log_max_bytes' => 1048576,\n";
    t += "    // Proxies whose X-Forwarded-For is believed (their REMOTE_ADDR values).\n";
    t += "    'trusted_proxies' => [],\n";
    t += "    // Shown when a post is larger than PHP's post_max_size (PHP then drops the whole post).\n";
    t += "    'post_too_large_page' => '',\n";
    t += "];\n";
    return t;
}

bool MergeReceiverConfig(const std::string& existing, const ReceiverConfig& config, std::string& merged,
                         std::vector<ReceiverNote>& notes) {
    // The file is handled as lines. Every step below matches lines by exact trimmed text, so any
    // shape other than the one written here returns false and leaves `merged` unset.
    std::vector<std::string> lines = SplitPlain(existing, '\n');
    // Returns the first line at or after `from` whose trimmed text equals the given one, or
    // lines.size() when none does.
    auto find = [&lines](const std::string& trimmedLine, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (Trimmed(lines[i]) == trimmedLine) return i;
        return lines.size();
    };
    // A file written before there were page hosts let post whatever page lay on its thank-you
    // pages' hosts: its list starts with them, so that those forms still get through.
    if (find("'page_hosts' => [") == lines.size()) {
        const size_t redirects = find("'redirect_hosts' => [");
        std::vector<std::string> hosts;
        size_t close = 0;
        // Without a readable redirect_hosts list the file is not one this code can merge.
        if (redirects == lines.size() || !ParseList(lines, redirects, hosts, close)) return false;
        std::vector<std::string> block = PageHostsComment();
        block.push_back("    'page_hosts' => [");
        for (const std::string& host : hosts) block.push_back("        " + PhpString(host) + ",");
        block.push_back("    ],");
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(close) + 1, block.begin(), block.end());
    }
    // Each find runs again after earlier insertions, so the indices stay current.
    for (const char* key : kSharedListKeys) {
        const size_t open = find(std::string("'") + key + "' => [");
        std::vector<std::string> present;
        size_t close = 0;
        if (open == lines.size() || !ParseList(lines, open, present, close)) return false;
        std::vector<std::string> added;
        for (const std::string& value : ListOf(config, key))
            if (std::find(present.begin(), present.end(), value) == present.end()) added.push_back("        " + PhpString(value) + ",");
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(close), added.begin(), added.end());
    }
    // `end` is found after the list insertions above, and nothing else is inserted before it is
    // used below.
    const size_t end = find("];");
    if (end == lines.size()) return false;

    std::vector<ParsedRuleSet> sets;
    // The old shape: recipients and flags at the top level, one rule set for every form.
    size_t oldList = lines.size();
    for (size_t i = 0; i < lines.size() && oldList == lines.size(); ++i)
        if (lines[i] == "    'recipients' => [") oldList = i;
    if (oldList != lines.size()) {
        ParsedRuleSet old;
        old.oldShape = true;
        size_t close = 0;
        if (!ParseList(lines, oldList, old.recipients, close)) return false;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only top-level lines are read for the old flags; the rule sets' own flags sit
            // deeper.
            if (IndentOf(lines[i]) != 4) continue;
            ParseFlagLine(Trimmed(lines[i]), "captcha_required", old.captcha);
            ParseFlagLine(Trimmed(lines[i]), "robot_inputs", old.robotInputs);
        }
        // An old list with no addresses can share no recipient, so it adds no set to compare.
        if (!old.recipients.empty()) sets.push_back(old);
    }

    // This form's rule set replaces one of its own label, or joins the others.
    const std::vector<std::string> mine = RuleSetLines(config);
    // This form's set as it will stand in the merged file, compared with the others for the
    // stricter-rules notes.
    ParsedRuleSet own{config.label, config.recipients, config.captchaRequired, config.robotInputs, false};
    const size_t forms = find("'forms' => [");
    if (forms == lines.size()) {
        std::vector<std::string> block = FormsBlockComment();
        block.push_back("    'forms' => [");
        block.insert(block.end(), mine.begin(), mine.end());
        block.push_back("    ],");
        // The whole forms block goes just before the file's closing "];".
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), block.begin(), block.end());
        sets.push_back(own);
    } else {
        const size_t formsIndent = IndentOf(lines[forms]);
        size_t i = forms + 1;
        bool replaced = false;
        for (;; ++i) {
            if (i >= lines.size()) return false;
            const std::string trimmed = Trimmed(lines[i]);
            if (trimmed == "]," && IndentOf(lines[i]) == formsIndent) break;
            if (IsCommentOrBlank(trimmed)) continue;
            // Anything but a rule set's opening "[" (or a comment or blank) inside the forms list
            // makes the file unmergeable.
            if (trimmed != "[") return false;
            // One rule set: from "[" to "]," at its indent.
            const size_t open = i, setIndent = IndentOf(lines[i]);
            ParsedRuleSet set;
            bool hasLabel = false, hasRecipients = false;
            // Lines other than the label, the recipients and the two flags, including the fields
            // list, are passed over.
            for (++i;; ++i) {
                if (i >= lines.size()) return false;
                const std::string line = Trimmed(lines[i]);
                if (line == "]," && IndentOf(lines[i]) == setIndent) break;
                std::string value;
                if (line.rfind("'label' => ", 0) == 0) {
                    // 11 is the length of "'label' => ", so the rest must be one quoted entry
                    // line.
                    if (!ParseEntry(line.substr(11), value)) return false;
                    set.label = value;
                    hasLabel = true;
                } else if (line == "'recipients' => [") {
                    size_t close = 0;
                    if (!ParseList(lines, i, set.recipients, close)) return false;
                    hasRecipients = true;
                    // Jumps to the list's closing line, so its entries are not read again as set
                    // lines.
                    i = close;
                } else {
                    ParseFlagLine(line, "captcha", set.captcha);
                    ParseFlagLine(line, "robot_inputs", set.robotInputs);
                }
            }
            // A set without a label or recipients list is not in the written shape.
            if (!hasLabel || !hasRecipients) return false;
            // Only the first set with this non-empty label is replaced; later sets with the same
            // label are kept and compared like any other. An empty label never replaces.
            if (!replaced && !config.label.empty() && set.label == config.label) {
                // The same form written again: its rules are what the designer says now.
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(open), lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(open), mine.begin(), mine.end());
                // Points at the last inserted line, so the loop's ++i resumes right after the new
                // set.
                i = open + mine.size() - 1;
                sets.push_back(own);
                replaced = true;
            } else {
                sets.push_back(set);
            }
        }
        if (!replaced) {
            // Here i is the forms list's closing line, so a new set is appended as the list's last
            // item.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), mine.begin(), mine.end());
            sets.push_back(own);
        }
    }
    // Runs on every set now in the file, including this form's as just written.
    NoteStricterRules(sets, notes);

    // A data folder beside the form mailer's folder lies in the served folder whenever the
    // form mailer lies in a subfolder: the new configuration looks for one of its own name.
    const size_t oldDataDir = find(kOldDataDirLine);
    if (oldDataDir != lines.size()) {
        bool named = false;
        for (const std::string& line : lines) named = named || Trimmed(line).rfind("'data_name' => ", 0) == 0;
        if (!named) {
            const std::vector<std::string> data = DataFolderLines(config.dataName);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(oldDataDir));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(oldDataDir), data.begin(), data.end());
            Note(notes, "txtReceiverNewDataFolder", config.dataName,
                 "config.new.php keeps the posts in a new data folder, \"" + config.dataName +
                     "\", outside the served folder, instead of \"mailquill-data\" beside the form mailer's folder. "
                     "To keep the posts stored so far, rename that folder to \"" + config.dataName +
                     "\" and move it beside the served folder (not into it).");
        }
    }
    bool hasAddress = false;
    for (const std::string& line : lines) hasAddress = hasAddress || Trimmed(line).rfind("'address' => ", 0) == 0;
    // Files lacking the address get it before the closing "];"; when the form gives no address,
    // nothing is added.
    if (!hasAddress && !config.address.empty()) {
        const size_t close = find("];");
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(close),
                     {"    // This form mailer's own address: the link test asks it whether the data folder is served.",
                      "    'address' => " + PhpString(config.address) + ","});
    }

    merged.clear();
    // Lines are rejoined with '\n'. A final newline in the input survives as the empty last piece
    // SplitPlain kept.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) merged += '\n';
        merged += lines[i];
    }
    return true;
}

// Lists the form mailer's files to ship as pairs of a relative path with '/' separators and a
// source path, sorted by relative path.
std::vector<std::pair<std::string, std::string>> ReceiverFiles(const std::string& sourceFolder) {
    // UTF-8 names, read as such on Windows too (libstdc++ gives UTF-8 back from string()).
    const fs::path source = platform::PathFromUtf8(sourceFolder);
    std::error_code ec;
    // Without formmail.php the folder is not taken for the form mailer's files, and nothing is
    // listed or written.
    if (!fs::is_regular_file(source / "formmail.php", ec))
        throw FileAccessError("The form mailer's files are missing: \"" + (source / "formmail.php").string() + "\"");
    std::vector<std::pair<std::string, std::string>> files;
    // Errors end the walk through `ec` and are thrown after the loop, not from inside it.
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), source);
        // The folder for a data folder kept in place ships with its guards only: a data
        // folder someone ran the form mailer with beside the program stays there.
        const auto depth = std::distance(relative.begin(), relative.end());
        // Under mailquill-private only its direct .htaccess and index.html are shipped. The folder
        // itself (depth 1) passes this test and is then skipped below as a directory.
        if (*relative.begin() == "mailquill-private" && depth > 1 &&
            !(depth == 2 && (relative.filename() == ".htaccess" || relative.filename() == "index.html"))) {
            // Keeps the walk from descending into a skipped subfolder at all.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // The configuration is the site's own: never taken from beside the program.
        if (!it->is_regular_file() || relative == "config.php" || relative == "config.new.php" ||
            relative.filename() == ".gitignore")
            continue;
        files.emplace_back(relative.generic_string(), it->path().string());
    }
    if (ec) throw FileAccessError("Cannot read folder \"" + source.string() + "\": " + ec.message());
    // Sorting makes the copy order stable, whatever order the file system lists entries in.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads a label from every line starting with 'label' at any indent; a label line that is not one
// quoted entry is skipped.
std::vector<std::string> RuleSetLabels(const std::string& config) {
    std::vector<std::string> labels;
    for (const std::string& line : SplitPlain(config, '\n')) {
        const std::string trimmed = Trimmed(line);
        std::string label;
        if (trimmed.rfind("'label' => ", 0) == 0 && ParseEntry(trimmed.substr(11), label)) labels.push_back(label);
    }
    return labels;
}

std::optional<std::string> SharedValue(const std::string& config, const std::string& key) {
    const std::string prefix = "'" + key + "' => ";
    for (const std::string& line : SplitPlain(config, '\n')) {
        // Only indent 4 counts, so the rule sets' own 'language' at indent 12 is not taken for the
        // shared one. The first matching line wins.
        if (IndentOf(line) != 4) continue;
        const std::string trimmed = Trimmed(line);
        if (trimmed.rfind(prefix, 0) != 0) continue;
        std::string literal = trimmed.substr(prefix.size());
        std::string value;
        if (ParseEntry(literal, value)) return value;
        // A number or a word: up to the comma.
        const size_t comma = literal.find(',');
        if (comma == std::string::npos) return std::nullopt;
        // For "    'key' => 42, // note" the value is "42". A line without a comma gives no value.
        return Trimmed(literal.substr(0, comma));
    }
    return std::nullopt;
}

std::string SharedValueOf(const ReceiverConfig& config, const std::string& key) {
    // Only these four keys have project values; any other gives empty, which callers treat as a
    // value left open.
    if (key == "key") return std::to_string(config.key);
    if (key == "from") return config.from;
    if (key == "address") return config.address;
    if (key == "language") return config.language;
    return {};
}

std::string WithSharedValue(const std::string& config, const std::string& key, const std::string& value) {
    std::vector<std::string> lines = SplitPlain(config, '\n');
    const std::string prefix = "'" + key + "' => ";
    for (std::string& line : lines) {
        // Replaces only the first top-level line of the key. When none exists, the text comes back
        // unchanged.
        if (IndentOf(line) != 4 || Trimmed(line).rfind(prefix, 0) != 0) continue;
        // A comment behind the value goes with the old value.
        line = "    " + prefix + (key == "key" ? value : PhpString(value)) + ",";
        break;
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

std::vector<SharedValueDifference> SharedValueDifferences(const std::string& existing, const ReceiverConfig& config) {
    std::vector<SharedValueDifference> differences;
    for (const char* key : kSharedValueKeys) {
        const std::optional<std::string> configured = SharedValue(existing, key);
        const std::string project = SharedValueOf(config, key);
        // A value the form leaves open (no sender for an address without a host) is no difference.
        if (configured && !project.empty() && *configured != project) differences.push_back({key, *configured, project});
    }
    return differences;
}

std::vector<SharedListDifference> SharedListDifferences(const std::string& existing, const ReceiverConfig& config) {
    const std::vector<std::string> lines = SplitPlain(existing, '\n');
    std::vector<SharedListDifference> differences;
    for (const char* key : kSharedListKeys) {
        const std::string open = "'" + std::string(key) + "' => [";
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only the first top-level opening line of each key is used; if its list is
            // unreadable, that key is skipped rather than reported.
            if (IndentOf(lines[i]) != 4 || Trimmed(lines[i]) != open) continue;
            SharedListDifference difference{key, {}, {}};
            size_t close = 0;
            if (!ParseList(lines, i, difference.configured, close)) break;
            // Missing values keep the project's order and are compared by exact bytes.
            for (const std::string& value : ListOf(config, key))
                if (std::find(difference.configured.begin(), difference.configured.end(), value) ==
                    difference.configured.end())
                    difference.missing.push_back(value);
            if (!difference.missing.empty()) differences.push_back(std::move(difference));
            break;
        }
    }
    return differences;
}

std::vector<ReceiverNote> WriteReceiver(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                        int key, const std::string& languageShort, const std::string& label) {
    std::vector<ReceiverNote> notes;
    const fs::path target = platform::PathFromUtf8(folder);
    // The source files are listed first, so a missing form mailer throws before any folder is
    // created or file written.
    const std::vector<std::pair<std::string, std::string>> files = ReceiverFiles(sourceFolder);
    ReceiverConfig config = ReceiverConfigFor(doc, key, languageShort, notes);
    config.label = label;

    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) throw FileAccessError("Cannot create folder \"" + target.string() + "\": " + ec.message());
    for (const auto& [relative, source] : files) {
        const fs::path file = target / platform::PathFromUtf8(relative);
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw FileAccessError("Cannot create folder \"" + file.parent_path().string() + "\": " + ec.message());
        // Each file is read whole and written through WriteFileAtomically, overwriting the shipped
        // files of an earlier export.
        WriteFileAtomically(file.string(), ReadWholeFile(source));
    }

    const fs::path configFile = target / "config.php";
    // Only a folder without config.php gets the full text written directly; an existing config.php
    // is never changed.
    if (!fs::exists(configFile, ec)) {
        WriteFileAtomically(configFile.string(), ReceiverConfigText(config));
        Note(notes, "txtReceiverWritten", target.string(),
             "The form mailer is in \"" + target.string() +
                 "\". Upload the folder to the web server that serves the form's page, then open its link test.");
        return notes;
    }
    // One receiver may serve several forms of a site: the user's configuration stays as it is.
    const std::string existing = ReadWholeFile(configFile.string());
    std::string merged;
    std::vector<ReceiverNote> mergeNotes;
    // The merge notes follow the note that says where the merged file lies.
    if (MergeReceiverConfig(existing, config, merged, mergeNotes)) {
        Note(notes, "txtReceiverConfigNew", target.string(),
             "\"" + configFile.string() +
                 "\" was left as it is. config.new.php beside it adds this form's rule set, pages and fields: "
                 "review it and rename it to config.php.");
        notes.insert(notes.end(), mergeNotes.begin(), mergeNotes.end());
    } else {
        // Its data folder's name is kept, so that its posts stay where the form mailer finds them.
        for (const std::string& line : SplitPlain(existing, '\n')) {
            const std::string trimmed = Trimmed(line);
            std::string name;
            if (trimmed.rfind("'data_name' => ", 0) == 0 && ParseEntry(trimmed.substr(15), name)) config.dataName = name;
        }
        merged = ReceiverConfigText(config);
        Note(notes, "txtReceiverNotMerged", target.string(),
             "\"" + configFile.string() +
                 "\" is not in the shape Mailquill writes, so its lists could not be merged; config.new.php holds "
                 "this form's settings alone: compare the two and rename it to config.php.");
    }
    // Whether merged or written fresh, the result goes to config.new.php, leaving config.php as it
    // was.
    WriteFileAtomically((target / "config.new.php").string(), merged);
    return notes;
}

}  // namespace mq
