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

// The note key whose presence among WriteReceiver's notes is taken to mean that config.php itself
// was written.
constexpr std::string_view kWrittenNote = "txtReceiverWritten";

std::string InQuotes(const std::string& value) { return "'" + value + "'"; }

// Joins the quoted values with ", ", e.g. {"a", "b"} gives 'a', 'b'; an empty list gives "-" so
// that a side with nothing still shows in a difference text.
std::string ListedInQuotes(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values) out += (out.empty() ? "" : ", ") + InQuotes(value);
    return out.empty() ? "-" : out;
}

// config.php as it is now; nothing when there is none.
std::optional<std::string> ConfigNow(const fs::path& file) {
    // The error_code overload does not throw: a path that cannot be checked counts as missing.
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return ReadWholeFile(file.string());
}

bool WroteFreshConfig(const std::vector<ReceiverNote>& notes) {
    return std::any_of(notes.begin(), notes.end(), [](const ReceiverNote& n) { return n.key == kWrittenNote; });
}

}  // namespace

// ownConfig stays empty unless config.php was freshly written, so a config.new.php written beside
// the user's file is never taken for the designer's own.
WrittenReceiver WriteReceiverForForm(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                     int key, const std::string& languageShort, const std::string& label) {
    WrittenReceiver written;
    written.notes = WriteReceiver(doc, sourceFolder, folder, key, languageShort, label);
    // Read back at once: these are the bytes just written, so that a later change is seen.
    if (WroteFreshConfig(written.notes)) written.ownConfig = ReadWholeFile((fs::path(folder) / "config.php").string());
    return written;
}

// One line per difference, e.g. 'from': 'a@x' -> 'b@x' for a value, or 'page_hosts': 'x.org' -> +
// 'y.org' for a list with what it lacks.
std::vector<std::string> SharedDifferenceTexts(const std::string& configText, const ReceiverConfig& config) {
    std::vector<std::string> texts;
    for (const SharedValueDifference& d : SharedValueDifferences(configText, config))
        texts.push_back("'" + d.key + "': " + InQuotes(d.configured) + " -> " + InQuotes(d.project));
    for (const SharedListDifference& d : SharedListDifferences(configText, config))
        texts.push_back("'" + d.key + "': " + ListedInQuotes(d.configured) + " -> + " + ListedInQuotes(d.missing));
    return texts;
}

// Decides between rewriting config.php and leaving it alone by comparing its present bytes with
// the last text this program wrote there.
std::vector<ReceiverNote> UpdateReceiverConfig(const Document& doc, const std::string& sourceFolder,
                                               const std::string& folder, int key, const std::string& languageShort,
                                               const std::string& label, WrittenReceiver& written) {
    const fs::path configFile = fs::path(folder) / "config.php";
    const std::optional<std::string> current = ConfigNow(configFile);
    std::vector<ReceiverNote> notes;
    // An empty ownConfig never matches, so a file this session did not write, or one the user has
    // since edited, goes to the branch below.
    if (current && !written.ownConfig.empty() && *current == written.ownConfig) {
        // Still the designer's own: written again, with the data folder it names, so that
        // nothing stored is lost.
        ReceiverConfig config = ReceiverConfigFor(doc, key, languageShort, notes);
        config.label = label;
        // Keeps the existing data folder name; a fresh one is used only when the file names none.
        config.dataName = SharedValue(*current, "data_name").value_or(NewDataFolderName());
        const std::string text = ReceiverConfigText(config);
        WriteFileAtomically(configFile.string(), text);
        // Kept in step with the new text so that the next update still recognises the file as the
        // designer's own.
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
        // Holds this call's notes so that they stay out of the notes returned.
        std::vector<ReceiverNote> scratch;
        const std::vector<std::string> differences =
            SharedDifferenceTexts(*current, ReceiverConfigFor(doc, key, languageShort, scratch));
        if (!differences.empty()) {
            std::string list;
            // The differences are joined with "; " into one argument for the message.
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
