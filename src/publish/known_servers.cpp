// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/known_servers.h"

#include <sstream>
#include <utility>
#include <vector>

#include "persistence/base64.h"
#include "persistence/file_io.h"
#include "publish/hashing.h"
#include "settings/app_folders.h"

namespace mq {

namespace {

// A file that does not exist reads as no lines, so every server is Unknown until one is accepted.
// A trailing CR is dropped so CRLF files compare the same.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    if (!AppFolders::FileExists(path)) return lines;
    std::istringstream in(ReadWholeFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits on any run of whitespace, so every word is non-empty and words[0][0] can be read safely
// below.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Whether an entry's comma-separated host list names `name` (plain names only:
// hashed names and patterns are OpenSSH's own business).
bool NamesHost(const std::string& hosts, const std::string& name) {
    // The `<=` lets the part after the last comma be checked too. Example: "a,[b]:2222" with name
    // "[b]:2222" fails on "a", then start moves to 2, end becomes the size, and the second part
    // matches.
    size_t start = 0;
    while (start <= hosts.size()) {
        size_t end = hosts.find(',', start);
        if (end == std::string::npos) end = hosts.size();
        if (hosts.compare(start, end - start, name) == 0) return true;
        start = end + 1;
    }
    return false;
}

// An entry needs host, type and key. Comment lines, lines opening with "@" (OpenSSH's markers) and
// hashed host names opening with "|" are skipped.
bool IsEntry(const std::vector<std::string>& words) {
    return words.size() >= 3 && words[0][0] != '#' && words[0][0] != '@' && words[0][0] != '|';
}

// The file with every entry of `name` replaced by `entry`.
void Keep(const std::string& path, const std::string& name, const std::string& entry) {
    // Lines not naming `name` are kept exactly as they were, including comments and blank lines.
    // The new entry is appended last.
    std::string text;
    for (const std::string& line : Lines(path)) {
        const std::vector<std::string> words = Words(line);
        // Only two words are required here, not three as in IsEntry, so a short damaged line for
        // the host is removed as well. A marker line is kept, because "@..." never names the host.
        if (words.size() >= 2 && words[0][0] != '#' && NamesHost(words[0], name)) continue;
        text += line + "\n";
    }
    text += entry + "\n";
    WriteFileAtomically(path, text);
}

}  // namespace

KnownServers::KnownServers(std::string dataFolder) : folder_(std::move(dataFolder)) {}

std::string KnownServers::HostName(const std::string& host, int port, int defaultPort) {
    // Example: "example.org" on port 2222 with default 22 gives "[example.org]:2222"; on port 22
    // it gives "example.org".
    if (port == defaultPort) return host;
    return "[" + host + "]:" + std::to_string(port);
}

std::string KnownServers::KeyTypeOf(const std::string& keyBlob) {
    // The blob starts with its type as an SSH string: four bytes of length, then the name.
    if (keyBlob.size() < 4) return {};
    // The four bytes are a big-endian length: 00 00 00 0B gives 11, the length of "ssh-ed25519".
    const size_t length = (static_cast<unsigned char>(keyBlob[0]) << 24) | (static_cast<unsigned char>(keyBlob[1]) << 16) |
                          (static_cast<unsigned char>(keyBlob[2]) << 8) | static_cast<unsigned char>(keyBlob[3]);
    // The cap of 64 and the printable-character test reject a blob whose first bytes are no type
    // name. TrustHostKey then falls back to the type the connection reported.
    if (length == 0 || length > 64 || keyBlob.size() < 4 + length) return {};
    const std::string type = keyBlob.substr(4, length);
    for (const char c : type)
        if (c <= ' ' || c > '~') return {};
    return type;
}

KnownServers::Match KnownServers::CheckHostKey(const std::string& host, int port, const std::string& keyBlob,
                                               std::string* known) const {
    const std::string name = HostName(host, port, 22);
    // The stored key is the third word in Base64, so comparing encoded text needs no decoding of
    // the file's lines.
    const std::string presented = Base64Encode(keyBlob);
    bool found = false;
    for (const std::string& line : Lines(HostKeysFile())) {
        const std::vector<std::string> words = Words(line);
        if (!IsEntry(words) || !NamesHost(words[0], name)) continue;
        // Any line for the name holding this exact key makes it Known, even if other lines for the
        // same name hold other keys.
        if (words[2] == presented) return Match::Known;
        // Any other key kept for the server, of whatever type, means the server is not the one accepted.
        if (!found && known) *known = OpenSshFingerprint(Base64Decode(words[2]));
        found = true;
    }
    return found ? Match::Changed : Match::Unknown;
}

void KnownServers::TrustHostKey(const ServerIdentity& presented) const {
    const std::string name = HostName(presented.host, presented.port, 22);
    std::string type = KeyTypeOf(presented.keyBlob);
    if (type.empty()) type = presented.keyType;
    Keep(HostKeysFile(), name, name + " " + type + " " + Base64Encode(presented.keyBlob));
}

KnownServers::Match KnownServers::CheckCertificate(const std::string& host, int port, const std::string& fingerprint,
                                                   std::string* known) const {
    // A default port of -1 never equals a real port, so certificate entries always take the
    // "[host]:port" form.
    const std::string name = HostName(host, port, -1);
    for (const std::string& line : Lines(CertificatesFile())) {
        const std::vector<std::string> words = Words(line);
        // The host is compared exactly, not through NamesHost. The first line for the name
        // decides; later ones are never read.
        if (words.size() < 2 || words[0][0] == '#' || words[0] != name) continue;
        if (words[1] == fingerprint) return Match::Known;
        if (known) *known = words[1];
        return Match::Changed;
    }
    return Match::Unknown;
}

bool KnownServers::HasPinnedCertificate(const std::string& host, int port) const {
    // No line's fingerprint word is empty, so an empty fingerprint never gives Known. Any line for
    // the host gives Changed, and none gives Unknown.
    return CheckCertificate(host, port, std::string()) != Match::Unknown;
}

void KnownServers::PinCertificate(const ServerIdentity& presented) const {
    const std::string name = HostName(presented.host, presented.port, -1);
    Keep(CertificatesFile(), name, name + " " + presented.fingerprint);
}

void KnownServers::Accept(const ServerIdentity& presented) const {
    if (presented.kind == ServerIdentity::Kind::HostKey) TrustHostKey(presented);
    else PinCertificate(presented);
}

}  // namespace mq
