// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/publish_target.h"

#include <utility>

namespace mq {

namespace {

// Each protocol with the name the project file stores. A protocol left out of this table gets the
// name "" from ProtocolName and can never be read back.
const std::pair<PublishProtocol, const char*> kProtocols[] = {
    {PublishProtocol::Sftp, "sftp"},
    {PublishProtocol::FtpsExplicit, "ftps-explicit"},
    {PublishProtocol::FtpsImplicit, "ftps-implicit"},
    {PublishProtocol::Ftp, "ftp"},
};

// Each SFTP login method with its stored name. The same rules as the protocol table apply.
const std::pair<PublishLogin, const char*> kLogins[] = {
    {PublishLogin::Password, "password"},
    {PublishLogin::Agent, "agent"},
    {PublishLogin::KeyFile, "keyfile"},
};

}  // namespace

// Each enumerator has a case. The final return 0 is reached only for a value outside the
// enumerators.
int DefaultPort(PublishProtocol protocol) {
    switch (protocol) {
        case PublishProtocol::Sftp: return 22;
        case PublishProtocol::FtpsImplicit: return 990;
        case PublishProtocol::FtpsExplicit:
        case PublishProtocol::Ftp: return 21;
    }
    return 0;
}

// A port of 0 or below means the protocol's own port. Sftp with port 0 connects to 22, and
// FtpsImplicit with port 2121 connects to 2121.
int EffectivePort(const PublishTarget& target) {
    return target.port > 0 ? target.port : DefaultPort(target.protocol);
}

namespace {

// Linear scan in table order; the first pair whose value matches gives the name, and "" is
// returned when none matches.
template <class Value, size_t N>
const char* NameIn(const std::pair<Value, const char*> (&table)[N], Value value) {
    for (const auto& [known, name] : table)
        if (known == value) return name;
    return "";
}

// Names are compared exactly, so "SFTP" does not match "sftp". When no name matches, `value` is
// left untouched, so the caller keeps whatever default it set before the call.
template <class Value, size_t N>
bool ValueIn(const std::pair<Value, const char*> (&table)[N], const std::string& name, Value& value) {
    for (const auto& [known, knownName] : table) {
        if (name == knownName) {
            value = known;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* ProtocolName(PublishProtocol protocol) { return NameIn(kProtocols, protocol); }

bool ProtocolFromName(const std::string& name, PublishProtocol& protocol) { return ValueIn(kProtocols, name, protocol); }

const char* LoginName(PublishLogin login) { return NameIn(kLogins, login); }

bool LoginFromName(const std::string& name, PublishLogin& login) { return ValueIn(kLogins, name, login); }

}  // namespace mq
