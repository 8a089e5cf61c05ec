// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few things publishing asks of a server's files. Paths are absolute on the
// server ("/var/www/html/form.html"); a folder's path ends with "/". The
// transfer through libcurl implements it, and tests stand in for a server with
// a folder of their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

struct RemoteEntry {
    std::string name;
    bool folder = false;
    std::optional<std::uint64_t> size;  // unknown when the listing does not say
    std::optional<int> mode;            // the permission bits, where the listing shows them
};

// Bytes of the file being sent so far; returns false to stop the transfer.
using TransferProgress = std::function<bool(std::uint64_t sent)>;

class RemoteFiles {
public:
    virtual ~RemoteFiles() = default;

    // The folder the login starts in (absolute, ending with "/").
    virtual std::string LoginFolder() = 0;
    // The folder's entries ("." and ".." left out); nothing when it does not exist.
    virtual std::optional<std::vector<RemoteEntry>> List(const std::string& folder) = 0;
    // The file's bytes; nothing when it does not exist.
    virtual std::optional<std::string> Download(const std::string& path) = 0;
    virtual void MakeFolder(const std::string& folder) = 0;
    // Writes `bytes` as the file `path`, replacing whatever was there.
    virtual void Upload(const std::string& path, std::string_view bytes, const TransferProgress& progress) = 0;
    // Puts the file `from` in place of `to`, which may exist: atomically where the
    // server can, else by removing `to` and renaming `from` in one go. `mode`: the
    // permissions `to` had, kept for the new file.
    virtual void Replace(const std::string& from, const std::string& to, std::optional<int> mode) = 0;
    // Removes a file; one that is not there is no error.
    virtual void Remove(const std::string& path) = 0;
};

// The part of a path after its last "/" and the part up to it.
inline std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
inline std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace mq
