// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/page_libraries.h"

#include <filesystem>
#include <map>
#include <utility>

#include "export/text_replace.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "platform/files.h"

namespace mq {

namespace {

// How much a library link is needed. ChooseLibraryLinks always drops Never links, and drops
// Calendar links when the page has neither a date picker nor an own template.
enum class Use {
    Always,    // the page's layout needs it
    Calendar,  // only the date picker needs it
    Never,     // no page of the program calls it
};

// A link of the Bootstrap template as the template writes it, and the file it
// names inside the libraries folder.
struct LibraryLink {
    const char* library;
    // Matched byte for byte by ReplaceAll and find, so it must equal the template's text exactly.
    const char* cdnTag;
    // This is nullptr only for a Never link, which is always removed before LocalTag could use it
    // and is skipped by LinkedLibraries.
    const char* localFile;  // relative to the libraries folder
    // Selects a script element rather than a stylesheet link in LocalTag.
    bool script;
    Use use;
};

// Two entries share the name bootstrap and two share jquery-ui, one per file type; LinkedLibraries
// reports each name once.
const LibraryLink kLinks[] = {
    {"bootstrap",
     "<link rel=\"stylesheet\" href=\"https://cdn.jsdelivr.net/npm/bootstrap@3.4.1/dist/css/bootstrap.min.css\" "
     "integrity=\"sha384-HSMxcRTRxnN+Bdg0JdbxYKrThecOKuH5zCYotlSAcp1+c8xmyTe9GYg1l9a69psu\" crossorigin=\"anonymous\">",
     "bootstrap/css/bootstrap.min.css", false, Use::Always},
    {"jquery-ui",
     "<link rel=\"stylesheet\" href=\"https://cdn.jsdelivr.net/npm/jquery-ui@1.14.1/dist/themes/base/jquery-ui.min.css\" "
     "integrity=\"sha384-zR/jkclV8JzpZv6ONtyAg2c/SJQRL8k3ZYyDf2O9XGHO16FV9l6/kEdN4IGkspLj\" crossorigin=\"anonymous\">",
     "jquery-ui/themes/base/jquery-ui.min.css", false, Use::Calendar},
    {"jquery",
     "<script src=\"https://cdn.jsdelivr.net/npm/jquery@3.7.1/dist/jquery.min.js\" "
     "integrity=\"sha384-1H217gwSVyLSIfaLxHbE7dRb3v4mYCKbpQvzx0cegeju1MVsGrX5xXxAvs/HgeFs\" "
     "crossorigin=\"anonymous\"></script>",
     "jquery/jquery.min.js", true, Use::Calendar},
    // Bootstrap's own plugins carry published advisories of this version, and no page calls them.
    {"bootstrap",
     "<script src=\"https://cdn.jsdelivr.net/npm/bootstrap@3.4.1/dist/js/bootstrap.min.js\" "
     "integrity=\"sha384-aJ21OjlMXNL5UyIl/XNwTMqvzeRMZH2w8c5cRVpzpU8Y5bApTppSuUkhZXN0VxHd\" "
     "crossorigin=\"anonymous\"></script>",
     nullptr, true, Use::Never},
    {"jquery-ui",
     "<script src=\"https://cdn.jsdelivr.net/npm/jquery-ui@1.14.1/dist/jquery-ui.min.js\" "
     "integrity=\"sha384-SStJQoPipVtHHnIgUfDI+jTAbSyU+HMbhwt2XRRNpLIRFg9VguopT6Y4+cdOlkqg\" "
     "crossorigin=\"anonymous\"></script>",
     "jquery-ui/jquery-ui.min.js", true, Use::Calendar},
};

constexpr const char* kCdnNote =
    "<!-- This copy of the page loads its libraries from their CDN addresses. Exported to a file, the page "
    "finds them in a folder beside it instead. -->";

std::string LocalTag(const LibraryLink& link, const std::string& folder) {
    // The address is relative to the page: folder "contact_files" and "jquery/jquery.min.js" give
    // "contact_files/jquery/jquery.min.js".
    const std::string address = folder + "/" + link.localFile;
    if (link.script) return "<script src=\"" + address + "\"></script>";
    return "<link rel=\"stylesheet\" href=\"" + address + "\">";
}

}  // namespace

std::string ChooseLibraryLinks(const std::string& page, const LibraryChoice& choice) {
    std::string result = page;
    bool noteWritten = false;
    for (const LibraryLink& link : kLinks) {
        // With an own template the calendar links are kept whether or not a date picker is
        // present.
        const bool unused = link.use == Use::Never ||
                            (link.use == Use::Calendar && !choice.datePicker && !choice.ownTemplate);
        if (unused) {
            // The line goes with its tag.
            result = ReplaceAll(result, std::string(link.cdnTag) + "\r\n", "");
            result = ReplaceAll(result, link.cdnTag, "");
        } else if (!choice.folder.empty()) {
            result = ReplaceAll(result, link.cdnTag, LocalTag(link, choice.folder));
        } else if (!noteWritten && result.find(link.cdnTag) != std::string::npos) {
            result = ReplaceAll(result, link.cdnTag, std::string(kCdnNote) + "\r\n" + link.cdnTag);
            noteWritten = true;
        }
    }
    return result;
}

std::string LibrariesFolderName(const std::string& pageFile) {
    // Only the file name's stem is used, so ".../contact.htm" gives "contact_files".
    return platform::Utf8FromPath(platform::PathFromUtf8(pageFile).stem()) + "_files";
}

std::string FolderAddress(std::string_view folderName) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string address;
    for (const char c : folderName) {
        const auto byte = static_cast<unsigned char>(c);
        // RFC 3986 unreserved characters stay; every other byte, including each byte of a UTF-8
        // character, becomes %XX in upper-case hex. A space gives "%20" and ü gives "%C3%BC".
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xF];
        }
    }
    return address;
}

bool KeepsLibrariesBeside(const Document& doc, const PageDesign& design) {
    // Both the design's LoadsLibraries and the document's localLibraries flag must hold.
    return design.LoadsLibraries() && doc.localLibraries;
}

std::string LibrariesAddressFor(const Document& doc, const PageDesign& design, const std::string& pageFile) {
    // An empty result is the empty folder for which ChooseLibraryLinks keeps the CDN tags.
    return KeepsLibrariesBeside(doc, design) ? FolderAddress(LibrariesFolderName(pageFile)) : std::string();
}

std::vector<std::string> LinkedLibraries(std::string_view page, std::string_view folderAddress) {
    std::vector<std::string> libraries;
    for (const LibraryLink& link : kLinks) {
        if (!link.localFile) continue;
        // The closing quote ties the match to the end of a src or href value as LocalTag writes
        // it, so a longer path with the same start does not count.
        const std::string address = std::string(folderAddress) + "/" + link.localFile + '"';
        bool known = false;
        // Keeps each library name once, in kLinks order of first match.
        for (const std::string& library : libraries) known = known || library == link.library;
        if (!known && page.find(address) != std::string_view::npos) libraries.emplace_back(link.library);
    }
    return libraries;
}

const std::vector<std::string>& LibraryFiles(const std::string& library) {
    static const std::map<std::string, std::vector<std::string>> kFiles = {
        {"bootstrap",
         {"css/bootstrap.min.css", "fonts/glyphicons-halflings-regular.eot", "fonts/glyphicons-halflings-regular.svg",
          "fonts/glyphicons-halflings-regular.ttf", "fonts/glyphicons-halflings-regular.woff",
          "fonts/glyphicons-halflings-regular.woff2", "fonts/LICENSE", "LICENSE"}},
        {"jquery", {"jquery.min.js", "LICENSE"}},
        {"jquery-ui",
         {"jquery-ui.min.js", "themes/base/jquery-ui.min.css", "themes/base/images/ui-bg_flat_0_aaaaaa_40x100.png",
          "themes/base/images/ui-icons_444444_256x240.png", "themes/base/images/ui-icons_555555_256x240.png",
          "themes/base/images/ui-icons_777620_256x240.png", "themes/base/images/ui-icons_777777_256x240.png",
          "themes/base/images/ui-icons_cc0000_256x240.png", "themes/base/images/ui-icons_ffffff_256x240.png",
          "LICENSE"}},
    };
    static const std::vector<std::string> kNone;
    const auto found = kFiles.find(library);
    // An unknown name gets an empty list; the reference is to a static, so it stays valid.
    return found == kFiles.end() ? kNone : found->second;
}

size_t WritePageLibraries(const AppFolders& platform, std::string_view page, const std::string& pageFile) {
    const std::string folderName = LibrariesFolderName(pageFile);
    const std::filesystem::path pageFolder = platform::PathFromUtf8(pageFile).parent_path();
    // Into a folder that is not there the page itself cannot go either; its
    // own write says so, and no libraries folder is left behind alone.
    std::error_code missing;
    // An empty parent means a bare file name in the current folder and skips the check; an error
    // while checking counts as missing.
    if (!pageFolder.empty() && !std::filesystem::is_directory(pageFolder, missing)) return 0;
    const std::filesystem::path folder = pageFolder / platform::PathFromUtf8(folderName);
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    // Only libraries whose local tags are in the page are copied, so a page with CDN tags or no
    // links writes nothing.
    for (const std::string& library : LinkedLibraries(page, FolderAddress(folderName))) {
        for (const std::string& file : LibraryFiles(library)) {
            const std::string relative = library + "/" + file;
            // All source files are read before the first target is written.
            files.emplace_back(folder / platform::PathFromUtf8(relative), ReadWholeFile(platform.GetApplicationFolder("libraries/" + relative)));
        }
    }
    for (const auto& [target, bytes] : files) {
        std::error_code ec;
        // create_directories reports no error for a folder that already exists, so calling it for
        // each file is harmless.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            throw FileAccessError("Cannot create the folder " + target.parent_path().string() + ": " + ec.message(),
                                  FileAccessError::Step::Create, target.parent_path().string(), ec.value());
        }
        WriteFileAtomically(platform::Utf8FromPath(target), bytes);
    }
    // The count of files written: 0 when there is no folder or no linked library.
    return files.size();
}

}  // namespace mq
