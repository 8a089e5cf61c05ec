// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/receiver_config.h"

#include <algorithm>
#include <filesystem>

#include "export/html_tools.h"
#include "model/errors.h"
#include "persistence/file_io.h"

namespace mq {

namespace {

namespace fs = std::filesystem;

const char* const kListKeys[] = {"recipients", "redirect_hosts", "sender_fields"};

// Every piece between separators, empty ones included (the option lists of the
// page use HtmlTools::SplitString, with its quoting; lines and host names do not).
std::vector<std::string> SplitPlain(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One label of a host name: letters, digits and inner hyphens.
bool IsHostLabel(std::string_view label) {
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
        return IsAsciiLetterOrDigit(c) || std::string_view(".!#$&'*+/=?^_{|}~-").find(c) != std::string_view::npos;
    });
    if (!localOk) return false;
    const std::vector<std::string> labels = SplitPlain(address.substr(at + 1), '.');
    if (labels.size() < 2) return false;
    return std::all_of(labels.begin(), labels.end(), [](const std::string& l) { return IsHostLabel(l); });
}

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

std::string Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

// The single-quoted PHP string of an entry line "        'text',"; false for anything else.
bool ParseEntry(std::string_view untrimmed, std::string& value) {
    const std::string line = Trimmed(untrimmed);
    if (line.size() < 3 || line.front() != '\'' || line.substr(line.size() - 2) != "',") return false;
    value.clear();
    for (size_t i = 1; i + 2 < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 3 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '\'')) {
            c = line[++i];
        } else if (c == '\'') {
            return false;
        }
        value += c;
    }
    return true;
}

const std::vector<std::string>& ListOf(const ReceiverConfig& config, std::string_view key) {
    if (key == "recipients") return config.recipients;
    if (key == "redirect_hosts") return config.redirectHosts;
    return config.senderFields;
}

void Note(std::vector<ReceiverNote>& notes, const char* key, const std::string& arg, std::string text) {
    notes.push_back({key, arg, std::move(text)});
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
    size_t end = lower.find_first_of("/?#\\", start);
    if (end == std::string::npos) end = lower.size();
    std::string authority = lower.substr(start, end - start);
    if (authority.find('@') != std::string::npos) return {};  // user@host tricks are refused by the receiver too
    const size_t colon = authority.find(':');
    if (colon != std::string::npos) authority.resize(colon);
    const std::vector<std::string> labels = SplitPlain(authority, '.');
    if (authority.empty() || !std::all_of(labels.begin(), labels.end(), [](const std::string& l) { return IsHostLabel(l); }))
        return {};
    return authority;
}

ReceiverConfig ReceiverConfigFor(const Document& doc, int key, const std::string& languageShort,
                                 std::vector<ReceiverNote>& notes) {
    ReceiverConfig config;
    config.key = key;
    config.language = languageShort;

    // The three recipients, unless a field of the form takes the hidden input's place:
    // then the options of that list are the recipients the visitor chooses from.
    const std::pair<const char*, const std::string*> admins[] = {
        {"admin", &doc.edtEMail}, {"admin1", &doc.edtEMail1}, {"admin2", &doc.edtEMail2}};
    std::vector<std::string> candidates;
    for (const auto& [name, address] : admins) {
        if (!ModelHelper::HasFieldWithName(doc.fields, name)) {
            candidates.push_back(*address);
            continue;
        }
        for (const auto& field : doc.fields) {
            if (field->name != name) continue;
            std::string options;
            if (auto* list = dynamic_cast<const TDropDownField*>(field.get())) options = list->felder;
            if (auto* radio = dynamic_cast<const TRadioField*>(field.get())) options = radio->felder;
            for (const std::string& item : HtmlTools::SplitString(options, '#')) {
                const std::vector<std::string> parts = HtmlTools::SplitString(item, '|');
                candidates.push_back(parts.size() == 2 ? parts[1] : item);
            }
        }
    }
    for (const std::string& address : candidates) {
        if (address.empty()) continue;
        if (IsMailAddress(address)) {
            AddOnce(config.recipients, address);
        } else {
            Note(notes, "txtReceiverBadRecipient", address,
                 "\"" + address + "\" is not a valid e-mail address and was left out of the allowed recipients.");
        }
    }
    if (config.recipients.empty())
        Note(notes, "txtReceiverNoRecipient", "",
             "The form has no recipient: enter the allowed addresses under 'recipients' in config.php.");

    const std::string* pages[] = {&doc.edtDanke, &doc.ExtSettings.ErrorPages.IPErrorPage,
                                  &doc.ExtSettings.ErrorPages.FileErrorPage,
                                  &doc.ExtSettings.ErrorPages.CaptchaErrorPage};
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
        auto* single = dynamic_cast<const TEinzField*>(field.get());
        if (single && field->Kind() == fkEinzField && single->pflichttyp == 1) AddOnce(config.senderFields, field->name);
    }
    if (config.senderFields.empty()) {
        for (const auto& field : doc.fields)
            if (Lower(field->name) == "email") AddOnce(config.senderFields, field->name);
    }

    const std::string host = HttpHost(doc.cboFormMailer);
    if (host.empty()) {
        Note(notes, "txtReceiverNoFrom", doc.cboFormMailer,
             "The form-mailer address \"" + doc.cboFormMailer +
                 "\" names no host, so the sender address is not set: enter it under 'from' in config.php.");
    } else {
        config.from = "noreply@" + host;
    }

    config.captchaRequired = doc.chkCaptcha;
    config.senderCopy = doc.chkAbsender && doc.chkCaptcha;
    if (doc.chkAbsender && !doc.chkCaptcha)
        Note(notes, "txtReceiverNoCopy", "",
             "The copy to the sender stays off: the form mailer sends copies only after a solved captcha, and "
             "this form has none.");
    config.ipInfo = doc.ExtSettings.ip_informationen;
    return config;
}

std::string ReceiverConfigText(const ReceiverConfig& c) {
    auto list = [](const std::vector<std::string>& items) {
        std::string out = "[\n";
        for (const std::string& item : items) out += "        " + PhpString(item) + ",\n";
        return out + "    ],\n";
    };
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    std::string t;
    t += "<?php\n";
    t += "// Mailquill form mailer: configuration, written by Mailquill. Keep this file private;\n";
    t += "// it is PHP, so the web server runs it and never shows it.\n";
    t += "return [\n";
    t += "    // The scrambling key byte (0 to 255): the Key of the designer's program settings.\n";
    t += "    'key' => " + std::to_string(c.key) + ",\n";
    t += "    // The only addresses that ever receive mail (exact match after strict parsing).\n";
    t += "    'recipients' => " + list(c.recipients);
    t += "    // Thank-you and error pages may only lie on these hosts (http or https).\n";
    t += "    'redirect_hosts' => " + list(c.redirectHosts);
    t += "    // Names of the form fields that hold the visitor's e-mail address (Reply-To, sender copy),\n";
    t += "    // tried in this order.\n";
    t += "    'sender_fields' => " + list(c.senderFields);
    t += "    // The fixed sender of every mail: an address of your own domain.\n";
    t += "    'from' => " + PhpString(c.from) + ",\n";
    t += "    'from_name' => 'Mailquill',\n";
    t += "    // Language of the built-in pages and of the sender copy's fixed text: de, en, fr or it.\n";
    t += "    'language' => " + PhpString(c.language) + ",\n";
    t += "    // true: every post must carry a solved captcha, whatever the page says.\n";
    t += "    'captcha_required' => " + flag(c.captchaRequired) + ",\n";
    t += "    // true: a form may ask for a copy to the visitor (only after a solved captcha).\n";
    t += "    'sender_copy' => " + flag(c.senderCopy) + ",\n";
    t += "    // true: a form may ask for the visitor's IP address in the mail.\n";
    t += "    'ip_info' => " + flag(c.ipInfo) + ",\n";
    t += "    // Database and logs, outside the served folder (one level above this folder).\n";
    t += "    'data_dir' => dirname(__DIR__) . '/mailquill-data',\n";
    t += "    // Empty DSN: SQLite in data_dir. PostgreSQL: 'pgsql:host=/path/to/socket;dbname=mailquill'.\n";
    t += "    'database' => ['dsn' => '', 'user' => '', 'password' => ''],\n";
    t += "    // Empty host: PHP's mail(). Otherwise SMTP with login; 'secure' => 'tls' (STARTTLS), 'ssl' or ''.\n";
    t += "    'smtp' => ['host' => '', 'port' => 587, 'secure' => 'tls', 'user' => '', 'password' => '', 'cafile' => ''],\n";
    t += "    // Raise PHP's upload_max_filesize and post_max_size together with these.\n";
    t += "    'uploads' => [\n";
    t += "        'max_file_bytes' => 2097152,\n";
    t += "        'max_files' => 5,\n";
    t += "        'max_total_bytes' => 8388608,\n";
    t += "        'extensions' => ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'webp', 'doc', 'docx', 'odt', 'xls', "
         "'xlsx', 'ods', 'zip'],\n";
    t += "    ],\n";
    t += "    'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],\n";
    t += "    // Proxies whose X-Forwarded-For is believed (their REMOTE_ADDR values).\n";
    t += "    'trusted_proxies' => [],\n";
    t += "    // Shown when a post is larger than PHP's post_max_size (PHP then drops the whole post).\n";
    t += "    'post_too_large_page' => '',\n";
    t += "];\n";
    return t;
}

bool MergeReceiverConfig(const std::string& existing, const ReceiverConfig& config, std::string& merged) {
    std::vector<std::string> lines = SplitPlain(existing, '\n');
    for (const char* key : kListKeys) {
        const std::string opening = std::string("'") + key + "' => [";
        auto start = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return Trimmed(l) == opening; });
        if (start == lines.end()) return false;
        std::vector<std::string> present;
        auto line = start + 1;
        for (; line != lines.end() && Trimmed(*line) != "],"; ++line) {
            std::string value;
            const std::string trimmed = Trimmed(*line);
            if (trimmed.empty() || trimmed.rfind("//", 0) == 0) continue;
            if (!ParseEntry(trimmed, value)) return false;
            present.push_back(value);
        }
        if (line == lines.end()) return false;
        std::vector<std::string> added;
        for (const std::string& value : ListOf(config, key))
            if (std::find(present.begin(), present.end(), value) == present.end()) added.push_back("        " + PhpString(value) + ",");
        lines.insert(line, added.begin(), added.end());
    }
    merged.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) merged += '\n';
        merged += lines[i];
    }
    return true;
}

std::vector<ReceiverNote> WriteReceiver(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                        int key, const std::string& languageShort) {
    std::vector<ReceiverNote> notes;
    const fs::path source(sourceFolder), target(folder);
    std::error_code ec;
    if (!fs::is_regular_file(source / "formmail.php", ec))
        throw EInOutError("The form mailer's files are missing: \"" + (source / "formmail.php").string() + "\"");
    const ReceiverConfig config = ReceiverConfigFor(doc, key, languageShort, notes);

    fs::create_directories(target, ec);
    if (ec) throw EInOutError("Cannot create folder \"" + target.string() + "\": " + ec.message());
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), source);
        if (it->is_directory()) {
            fs::create_directories(target / relative, ec);
            if (ec) throw EInOutError("Cannot create folder \"" + (target / relative).string() + "\": " + ec.message());
            continue;
        }
        // The configuration is the site's own: never taken from beside the program.
        if (!it->is_regular_file() || relative == "config.php" || relative == "config.new.php" ||
            relative.filename() == ".gitignore")
            continue;
        WriteFileAtomically((target / relative).string(), ReadWholeFile(it->path().string()));
    }
    if (ec) throw EInOutError("Cannot read folder \"" + source.string() + "\": " + ec.message());

    const fs::path configFile = target / "config.php";
    if (!fs::exists(configFile, ec)) {
        WriteFileAtomically(configFile.string(), ReceiverConfigText(config));
        Note(notes, "txtReceiverWritten", target.string(),
             "The form mailer is in \"" + target.string() +
                 "\". Upload the folder to the web server that serves the form's page, then open its link test.");
        return notes;
    }
    // One receiver may serve several forms of a site: the user's configuration stays as it is.
    std::string merged;
    if (MergeReceiverConfig(ReadWholeFile(configFile.string()), config, merged)) {
        Note(notes, "txtReceiverConfigNew", target.string(),
             "\"" + configFile.string() +
                 "\" was left as it is. config.new.php beside it adds this form's recipients, pages and fields "
                 "to its lists: review it and rename it to config.php.");
    } else {
        merged = ReceiverConfigText(config);
        Note(notes, "txtReceiverNotMerged", target.string(),
             "\"" + configFile.string() +
                 "\" is not in the shape Mailquill writes, so its lists could not be merged; config.new.php holds "
                 "this form's settings alone: compare the two and rename it to config.php.");
    }
    WriteFileAtomically((target / "config.new.php").string(), merged);
    return notes;
}

}  // namespace mq
