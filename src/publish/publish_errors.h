// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a publish stopped. Each carries the English message and the designer's
// language key with what fills its "%1" and "%2", so both front ends can say it
// in their own way.
#include <string>
#include <utility>

#include "model/errors.h"

namespace mq {

class PublishError : public Exception {
public:
    PublishError(const std::string& message, std::string key, std::string arg1 = {}, std::string arg2 = {})
        : Exception(message), key_(std::move(key)), arg1_(std::move(arg1)), arg2_(std::move(arg2)) {}
    const char* ClassName() const noexcept override { return "EPublishError"; }
    const std::string& Key() const noexcept { return key_; }
    const std::string& Arg1() const noexcept { return arg1_; }
    const std::string& Arg2() const noexcept { return arg2_; }

private:
    std::string key_;
    std::string arg1_;
    std::string arg2_;
};

// The server's identity as it showed itself: an SSH host key or a TLS certificate.
struct ServerIdentity {
    enum class Kind { HostKey, Certificate };
    Kind kind = Kind::HostKey;
    std::string host;
    int port = 0;
    std::string keyType;      // "ssh-ed25519", ...; "certificate"
    std::string keyBlob;      // the host key as the SSH protocol sends it; empty for a certificate
    std::string fingerprint;  // what the user compares: SHA256:... of a key, AA:BB:... of a certificate
    std::string subject;      // a certificate's subject and issuer and why the system's authorities refused it
    std::string issuer;
    std::string problem;
};

// A server whose identity is not known yet, or differs from the one kept for it.
class ServerIdentityError : public PublishError {
public:
    ServerIdentityError(const std::string& message, std::string key, ServerIdentity presented,
                        std::string knownFingerprint)
        : PublishError(message, std::move(key), presented.host + ":" + std::to_string(presented.port),
                       presented.fingerprint),
          presented_(std::move(presented)),
          known_(std::move(knownFingerprint)) {}
    const ServerIdentity& Presented() const noexcept { return presented_; }
    // Empty for a server met for the first time.
    const std::string& KnownFingerprint() const noexcept { return known_; }
    bool Changed() const noexcept { return !known_.empty(); }

private:
    ServerIdentity presented_;
    std::string known_;
};

// The user stopped it.
class PublishCancelled : public PublishError {
public:
    PublishCancelled() : PublishError("Publishing was cancelled.", "txtPublishCancelled") {}
};

}  // namespace mq
