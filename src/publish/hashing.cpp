// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/hashing.h"

#include <openssl/evp.h>

#include "model/errors.h"
#include "persistence/base64.h"

namespace mq {

// EVP_Digest writes the digest and its length (32 bytes for SHA-256) into a buffer sized for any
// algorithm. A result other than 1 means OpenSSL could not compute it, and that is raised.
std::string Sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw Exception("SHA-256 is not available");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Sha256Hex(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    // Each digest byte becomes two hex digits, high nibble first: 0xA7 gives "a7", so the 32 bytes
    // make 64 characters.
    for (const unsigned char c : Sha256(bytes)) {
        hex += kHex[c >> 4];
        hex += kHex[c & 0xF];
    }
    return hex;
}

std::string OpenSshFingerprint(std::string_view keyBlob) {
    // 32 bytes encode to 44 Base64 characters, the last being one "=". Dropping it leaves the 43
    // that ssh-keygen shows.
    std::string encoded = Base64Encode(Sha256(keyBlob));
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    return "SHA256:" + encoded;
}

std::string CertificateFingerprint(std::string_view derCertificate) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    // The colon goes before every pair but the first: bytes 0xA7 0x03 give "A7:03", so the 32
    // bytes make 95 characters.
    for (const unsigned char c : Sha256(derCertificate)) {
        if (!text.empty()) text += ':';
        text += kHex[c >> 4];
        text += kHex[c & 0xF];
    }
    return text;
}

}  // namespace mq
