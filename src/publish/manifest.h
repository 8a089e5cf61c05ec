// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of a publish, kept on the server beside the page
// (".<page name>.mailquill"): each file's size and SHA-256 as the last publish
// left it, so the next one uploads only what changed, and whether that publish
// finished. A publish that stops part-way leaves it marked unfinished, holding
// the old state of every file it was about to replace and the temporary files it
// wrote, so the next publish replaces them all again and clears what is left.
//
//   mailquill-publish 1
//   state complete                    (or unfinished)
//   file SHA256 SIZE ROOT:PATH        one line per file; ROOT is page or mailer
//   pending ROOT:PATH                 a temporary file of an unfinished publish
//
// Paths are relative to the page's and the form mailer's folders, so the record
// names no folder of the server; it names nothing a visitor could not see
// anyway (the data folder never appears in it).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

struct ManifestEntry {
    std::string sha256;  // lower-case hex
    std::uint64_t size = 0;
};

struct Manifest {
    bool unfinished = false;
    std::map<std::string, ManifestEntry> files;  // by "root:path"
    std::vector<std::string> pending;            // "root:path" of temporary files
};

std::string ManifestText(const Manifest& manifest);
// False when the text is not a record this program wrote: a server's answer is
// outside input, and a record that cannot be read only means every file goes up
// again. Never raises.
bool ParseManifest(std::string_view text, Manifest& manifest);

// "page:form.html" for a file of the root "page"; false for a path that leaves
// its root or names no file.
bool IsManifestPath(std::string_view path);

// The temporary name a file goes up under before it replaces the served one:
// ".form.mailquill-new.html" beside "form.html", ".LICENSE.mailquill-new" beside
// "LICENSE".
std::string TemporaryName(const std::string& path);
bool IsTemporaryName(std::string_view path);

}  // namespace mq
