// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's files through libcurl: SFTP (libssh2), FTP with explicit or
// implicit TLS (OpenSSL) and, where the user allowed it, plain FTP. One
// connection is kept for every request of a publish.
//
// Before anything is sent the server proves who it is: an SSH host key must be
// the one kept in the data folder's known hosts; a certificate must be vouched
// for by the system's authorities for the server's name, or be the one the user
// pinned. Anything else raises ServerIdentityError with what the server showed,
// for the user to judge.
#include <functional>
#include <memory>
#include <string>

#include "model/publish_target.h"
#include "publish/known_servers.h"
#include "publish/remote_files.h"

namespace mq {

// What proves the login; held in memory only, for one publish.
struct Credentials {
    std::string password;       // the password login (SFTP, FTP, FTPS)
    std::string keyPassphrase;  // the key file's passphrase, empty for none
};

class CurlRemote : public RemoteFiles {
public:
    // `cancelled` is asked while a request runs; true stops it with PublishCancelled.
    CurlRemote(const PublishTarget& target, Credentials credentials, const KnownServers& known,
               std::function<bool()> cancelled = {});
    ~CurlRemote() override;
    CurlRemote(const CurlRemote&) = delete;
    CurlRemote& operator=(const CurlRemote&) = delete;

    std::string LoginFolder() override;
    std::optional<std::vector<RemoteEntry>> List(const std::string& folder) override;
    std::optional<std::string> Download(const std::string& path) override;
    void MakeFolder(const std::string& folder) override;
    void Upload(const std::string& path, std::string_view bytes, const TransferProgress& progress) override;
    void Replace(const std::string& from, const std::string& to, std::optional<int> mode) override;
    void Remove(const std::string& path) override;

    // Whether replacing a file has needed its removal first (the server refuses a
    // rename onto an existing file); known after the first replacement of one.
    bool ReplacesByRemoving() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The folder a login starts in, from what the server said of it (FTP's PWD,
// SFTP's real path of "."): absolute and ending with "/"; the server's root when
// it said nothing absolute (some FTP servers name a drive or nothing at all).
std::string LoginFolderFrom(const char* entryPath);

// The entries of a directory listing in the "ls -l" shape most SFTP and FTP
// servers send ("drwxr-xr-x 2 user group 4096 Dec 14 18:33 name") or the DOS
// shape of some FTP servers ("12-14-26 06:33PM <DIR> name"). A line of neither
// shape is left out.
std::vector<RemoteEntry> ParseListing(const std::string& text);

}  // namespace mq
