// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/receiver_update.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "persistence/file_io.h"

namespace mq {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWrittenNote = "txtReceiverWritten";

std::string_view TrimmedLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> ConfigLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A single-quoted PHP string at the start of `text` ('it\'s'), as the writer escapes it.
std::optional<std::string> PhpStringAt(std::string_view text) {
    if (text.empty() || text.front() != '\'') return std::nullopt;
    std::string value;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '\'')) {
            value += text[++i];
        } else if (text[i] == '\'') {
            return value;
        } else {
            value += text[i];
        }
    }
    return std::nullopt;
}

// The value of a line "'name' => 'value'," at the top of the configuration.
std::optional<std::string> ConfigString(const std::vector<std::string_view>& lines, std::string_view name) {
    const std::string prefix = "'" + std::string(name) + "' => ";
    for (std::string_view line : lines) {
        const std::string_view trimmed = TrimmedLine(line);
        if (trimmed.substr(0, prefix.size()) == prefix) return PhpStringAt(trimmed.substr(prefix.size()));
    }
    return std::nullopt;
}

// The entries of a list "'name' => [" up to its "],"; nothing when the text has no such list.
std::optional<std::vector<std::string>> ConfigList(const std::vector<std::string_view>& lines, std::string_view name) {
    const std::string open = "'" + std::string(name) + "' => [";
    auto it = std::find_if(lines.begin(), lines.end(), [&](std::string_view l) { return TrimmedLine(l) == open; });
    if (it == lines.end()) return std::nullopt;
    std::vector<std::string> values;
    for (++it; it != lines.end() && TrimmedLine(*it) != "],"; ++it)
        if (auto value = PhpStringAt(TrimmedLine(*it))) values.push_back(*value);
    return values;
}

std::string InQuotes(const std::string& value) { return "'" + value + "'"; }

std::string ListedInQuotes(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values) out += (out.empty() ? "" : ", ") + InQuotes(value);
    return out.empty() ? "-" : out;
}

// config.php as it is now; nothing when there is none.
std::optional<std::string> ConfigNow(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return ReadWholeFile(file.string());
}

bool WroteFreshConfig(const std::vector<ReceiverNote>& notes) {
    return std::any_of(notes.begin(), notes.end(), [](const ReceiverNote& n) { return n.key == kWrittenNote; });
}

}  // namespace

WrittenReceiver WriteReceiverForForm(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                     int key, const std::string& languageShort, const std::string& label) {
    WrittenReceiver written;
    written.notes = WriteReceiver(doc, sourceFolder, folder, key, languageShort, label);
    // Read back at once: these are the bytes just written, so that a later change is seen.
    if (WroteFreshConfig(written.notes)) written.ownConfig = ReadWholeFile((fs::path(folder) / "config.php").string());
    return written;
}

std::vector<std::string> SharedValueDifferences(const std::string& configText, const ReceiverConfig& config) {
    const std::vector<std::string_view> lines = ConfigLines(configText);
    std::vector<std::string> differences;
    const std::pair<const char*, const std::string*> values[] = {{"from", &config.from},
                                                                {"address", &config.address}};
    for (const auto& [name, wanted] : values) {
        const std::optional<std::string> present = ConfigString(lines, name);
        if (present && !wanted->empty() && *present != *wanted)
            differences.push_back("'" + std::string(name) + "': " + InQuotes(*present) + " -> " + InQuotes(*wanted));
    }
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"redirect_hosts", &config.redirectHosts}, {"sender_fields", &config.senderFields}};
    for (const auto& [name, wanted] : lists) {
        const std::optional<std::vector<std::string>> present = ConfigList(lines, name);
        if (!present) continue;
        std::vector<std::string> missing;
        for (const std::string& value : *wanted)
            if (std::find(present->begin(), present->end(), value) == present->end()) missing.push_back(value);
        if (!missing.empty())
            differences.push_back("'" + std::string(name) + "': " + ListedInQuotes(*present) + " -> + " + ListedInQuotes(missing));
    }
    return differences;
}

std::vector<ReceiverNote> UpdateReceiverConfig(const Document& doc, const std::string& sourceFolder,
                                               const std::string& folder, int key, const std::string& languageShort,
                                               const std::string& label, WrittenReceiver& written) {
    const fs::path configFile = fs::path(folder) / "config.php";
    const std::optional<std::string> current = ConfigNow(configFile);
    std::vector<ReceiverNote> notes;
    if (current && !written.ownConfig.empty() && *current == written.ownConfig) {
        // Still the designer's own: written again, with the data folder it names, so that
        // nothing stored is lost.
        ReceiverConfig config = ReceiverConfigFor(doc, key, languageShort, notes);
        config.label = label;
        config.dataName = ConfigString(ConfigLines(*current), "data_name").value_or(NewDataFolderName());
        const std::string text = ReceiverConfigText(config);
        WriteFileAtomically(configFile.string(), text);
        written.ownConfig = text;
        notes.push_back({"txtReceiverConfigUpdated", config.address,
                         "config.php now names the form mailer's address \"" + config.address + "\" and sends from \"" +
                             config.from + "\"."});
        return notes;
    }
    // Missing: written as at first. The user's: config.new.php beside it.
    WrittenReceiver again = WriteReceiverForForm(doc, sourceFolder, folder, key, languageShort, label);
    written.ownConfig = again.ownConfig;
    notes = again.notes;
    if (current) {
        std::vector<ReceiverNote> scratch;
        const std::vector<std::string> differences =
            SharedValueDifferences(*current, ReceiverConfigFor(doc, key, languageShort, scratch));
        if (!differences.empty()) {
            std::string list;
            for (const std::string& d : differences) list += (list.empty() ? "" : "; ") + d;
            notes.push_back({"txtReceiverSharedDiffers", list,
                             "config.php is no longer as Mailquill wrote it, so it stays as it is. These shared values "
                             "differ from what this form needs (config.php -> this form): " +
                                 list + ". Change them in config.php yourself; config.new.php beside it adds this "
                                        "form's rules."});
        }
    }
    return notes;
}

}  // namespace mq
