// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256, as the manifest compares files and as servers' identities are shown.
#include <string>
#include <string_view>

namespace mq {

// The 32 bytes of the digest.
std::string Sha256(std::string_view bytes);
// The digest in lower-case hex: what the manifest keeps.
std::string Sha256Hex(std::string_view bytes);
// "SHA256:" and the unpadded Base64 of the digest: how OpenSSH shows a host key
// (ssh-keygen -l), so the user can compare it with what the host tells.
std::string OpenSshFingerprint(std::string_view keyBlob);
// The digest as upper-case hex pairs joined by ":": how OpenSSL and browsers show
// a certificate (openssl x509 -fingerprint -sha256).
std::string CertificateFingerprint(std::string_view derCertificate);

}  // namespace mq
