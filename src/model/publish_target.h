// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a project's page and its form mailer are published: the server, how to
// log in there (never the secret itself), the remote folders and the public
// addresses. A project without a target has none of it set and stores nothing
// of it, so its file stays as it always was.
#include <string>

namespace mq {

enum class PublishProtocol {
    Sftp,          // SSH file transfer, port 22
    FtpsExplicit,  // FTP that turns to TLS with AUTH TLS before logging in, port 21
    FtpsImplicit,  // FTP inside TLS from the first byte, port 990
    Ftp,           // plain FTP: the password travels in the clear; only where the user allowed it
};

// How an SFTP login proves itself; FTP and FTPS always log in with a password.
enum class PublishLogin {
    Password,  // from the desktop keyring, or asked for
    Agent,     // the user's SSH agent
    KeyFile,   // a private key file on this machine (its passphrase, if any, is asked for)
};

struct PublishTarget {
    PublishProtocol protocol = PublishProtocol::Sftp;
    std::string host;
    int port = 0;  // 0: the protocol's own port
    std::string user;
    PublishLogin login = PublishLogin::Password;
    std::string keyFile;
    // The remote folder the page goes into, as the server names it: from its
    // root when it starts with "/", else from the folder the login starts in.
    std::string pageFolder;
    // The form mailer's remote folder; empty: the folder "formmailer" beside the page.
    std::string formMailerFolder;
    // The page's public address ("https://www.example.com/contact/form.html").
    std::string pageUrl;
    // The form mailer's public address; empty: derived from the page's address
    // when its folder lies below the page's.
    std::string formMailerUrl;
    // The user was told that the password travels in the clear and still chose
    // plain FTP for this server.
    bool allowPlainFtp = false;

    // A target is set once it names a server.
    bool IsSet() const { return !host.empty(); }
    bool operator==(const PublishTarget&) const = default;
};

// The port a protocol listens on unless the target names another.
int DefaultPort(PublishProtocol protocol);
// The port the target connects to.
int EffectivePort(const PublishTarget& target);

// The names the project file stores ("sftp", "ftps-explicit", "ftps-implicit",
// "ftp"; "password", "agent", "keyfile"), and back: false for a name that is
// none of them.
const char* ProtocolName(PublishProtocol protocol);
bool ProtocolFromName(const std::string& name, PublishProtocol& protocol);
const char* LoginName(PublishLogin login);
bool LoginFromName(const std::string& name, PublishLogin& login);

}  // namespace mq
