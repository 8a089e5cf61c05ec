// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The servers whose identity the user has accepted, kept in the data folder:
// SSH host keys in "known_hosts" (OpenSSH's format: "[host]:port type key", or
// "host type key" on port 22, so entries can be compared with or copied from
// ~/.ssh/known_hosts), and the certificates the user pinned because no
// authority vouches for them in "known_certificates" ("[host]:port" and the
// certificate's SHA-256 fingerprint). Both files are read anew on every use.
#include <string>

#include "publish/publish_errors.h"

namespace mq {

class KnownServers {
public:
    enum class Match { Known, Unknown, Changed };

    // `dataFolder` ends with "/".
    explicit KnownServers(std::string dataFolder);

    // Whether `keyBlob` is the key kept for host:port; `known` gets the kept key's
    // fingerprint when it differs.
    Match CheckHostKey(const std::string& host, int port, const std::string& keyBlob, std::string* known = nullptr) const;
    // Keeps the presented key as the only one of its host and port.
    void TrustHostKey(const ServerIdentity& presented) const;

    Match CheckCertificate(const std::string& host, int port, const std::string& fingerprint,
                           std::string* known = nullptr) const;
    // The certificate's fingerprint, pinned for its host and port (replacing one pinned before).
    void PinCertificate(const ServerIdentity& presented) const;
    // True when a certificate is pinned for host:port: then the pin alone decides.
    bool HasPinnedCertificate(const std::string& host, int port) const;

    // Accepts a presented identity: a host key is trusted, a certificate pinned.
    void Accept(const ServerIdentity& presented) const;

    std::string HostKeysFile() const { return folder_ + "known_hosts"; }
    std::string CertificatesFile() const { return folder_ + "known_certificates"; }

    // "host" on the protocol's own port, "[host]:port" on another: the name OpenSSH keeps.
    static std::string HostName(const std::string& host, int port, int defaultPort);
    // The key type a host key names itself ("ssh-ed25519"); empty for a blob too short to name one.
    static std::string KeyTypeOf(const std::string& keyBlob);

private:
    std::string folder_;
};

}  // namespace mq
