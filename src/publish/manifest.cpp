// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/manifest.h"

#include <sstream>

namespace mq {

namespace {

// The first line of every record; ParseManifest rejects text that starts otherwise.
constexpr std::string_view kHeader = "mailquill-publish 1";
constexpr std::string_view kTemporaryMark = ".mailquill-new";

// Only lower-case hex is accepted, matching what Sha256Hex writes.
bool IsHex64(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsDigits(std::string_view text) {
    // At most 19 digits keeps the number below 10^19, within std::uint64_t. That way std::stoull
    // in ParseManifest cannot throw out_of_range.
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Example: "page:img/a.png" passes, while "page:/a", "page:a//b", "mailer:../x" and "other:x"
// fail.
bool IsManifestPath(std::string_view path) {
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view root = path.substr(0, colon);
    if (root != "page" && root != "mailer") return false;
    const std::string_view rest = path.substr(colon + 1);
    if (rest.empty() || rest.front() == '/' || rest.back() == '/') return false;
    for (const char c : rest)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f' || c == '\\') return false;
    size_t start = 0;
    // The `<=` lets the last part be checked too. An empty part catches a doubled or trailing
    // slash.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string TemporaryName(const std::string& path) {
    // Both "/" and ":" end the prefix, so a top-level "page:form.html" keeps "page:" in front of
    // the new name.
    const size_t slash = path.find_last_of("/:");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(start);
    // The extension stays last, so that a server runs a half-written PHP file (which
    // shows nothing) instead of handing it out as text.
    const size_t dot = name.rfind('.');
    // A dot at position 0 is no extension. Trace: "page:form.html" gives start 5, name
    // "form.html", dot 4, and so "page:.form.mailquill-new.html". ".htaccess" gives
    // "..htaccess.mailquill-new".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    return path.substr(0, start) + "." + stem + std::string(kTemporaryMark) + extension;
}

bool IsTemporaryName(std::string_view path) {
    const size_t slash = path.find_last_of("/:");
    const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // The shortest name TemporaryName makes is a dot, one stem character and the mark; `mark < 2`
    // demands that non-empty stem.
    if (name.size() < kTemporaryMark.size() + 2 || name.front() != '.') return false;
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return false;
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    // After the mark there may be nothing, or a single extension of at least one character with no
    // further dot: exactly the shapes TemporaryName produces.
    return rest.empty() || (rest.front() == '.' && rest.size() > 1 && rest.find('.', 1) == std::string_view::npos);
}

std::string ManifestText(const Manifest& manifest) {
    std::string text(kHeader);
    text += "\nstate ";
    text += manifest.unfinished ? "unfinished" : "complete";
    text += "\n";
    // `files` is a std::map, so lines come out sorted by path and equal content always gives equal
    // text.
    for (const auto& [path, entry] : manifest.files)
        text += "file " + entry.sha256 + " " + std::to_string(entry.size) + " " + path + "\n";
    for (const std::string& path : manifest.pending) text += "pending " + path + "\n";
    return text;
}

bool ParseManifest(std::string_view text, Manifest& manifest) {
    Manifest read;
    // The result is built in `read` and moved into `manifest` only on success, so a rejected text
    // leaves the caller's manifest as it was.
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    bool stated = false;
    while (std::getline(in, line)) {
        // Blank lines are skipped; any other unknown line rejects the whole record.
        if (line.empty()) continue;
        if (line == "state complete" || line == "state unfinished") {
            // A later state line overrides an earlier one. At least one must appear, as checked
            // after the loop.
            read.unfinished = line == "state unfinished";
            stated = true;
        } else if (line.rfind("file ", 0) == 0) {
            // file SHA256 SIZE PATH; the path is the rest of the line.
            const std::string_view rest = std::string_view(line).substr(5);
            const size_t first = rest.find(' ');
            if (first == std::string_view::npos) return false;
            const size_t second = rest.find(' ', first + 1);
            if (second == std::string_view::npos) return false;
            const std::string_view sha = rest.substr(0, first);
            const std::string_view size = rest.substr(first + 1, second - first - 1);
            const std::string_view path = rest.substr(second + 1);
            if (!IsHex64(sha) || !IsDigits(size) || !IsManifestPath(path)) return false;
            // The size text was already checked to be digits and short enough. A repeated path
            // keeps its last line.
            read.files[std::string(path)] = {std::string(sha), std::stoull(std::string(size))};
        } else if (line.rfind("pending ", 0) == 0) {
            const std::string_view path = std::string_view(line).substr(8);
            // Only temporary files of this program are ever removed on the record's word.
            if (!IsManifestPath(path) || !IsTemporaryName(path)) return false;
            read.pending.emplace_back(path);
        } else {
            return false;
        }
    }
    if (!stated) return false;
    manifest = std::move(read);
    return true;
}

}  // namespace mq
