// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/publish_target.h"

#include <utility>

namespace mq {

namespace {

const std::pair<PublishProtocol, const char*> kProtocols[] = {
    {PublishProtocol::Sftp, "sftp"},
    {PublishProtocol::FtpsExplicit, "ftps-explicit"},
    {PublishProtocol::FtpsImplicit, "ftps-implicit"},
    {PublishProtocol::Ftp, "ftp"},
};

const std::pair<PublishLogin, const char*> kLogins[] = {
    {PublishLogin::Password, "password"},
    {PublishLogin::Agent, "agent"},
    {PublishLogin::KeyFile, "keyfile"},
};

}  // namespace

int DefaultPort(PublishProtocol protocol) {
    switch (protocol) {
        case PublishProtocol::Sftp: return 22;
        case PublishProtocol::FtpsImplicit: return 990;
        case PublishProtocol::FtpsExplicit:
        case PublishProtocol::Ftp: return 21;
    }
    return 0;
}

int EffectivePort(const PublishTarget& target) {
    return target.port > 0 ? target.port : DefaultPort(target.protocol);
}

const char* ProtocolName(PublishProtocol protocol) {
    for (const auto& [value, name] : kProtocols)
        if (value == protocol) return name;
    return "";
}

bool ProtocolFromName(const std::string& name, PublishProtocol& protocol) {
    for (const auto& [value, known] : kProtocols) {
        if (name == known) {
            protocol = value;
            return true;
        }
    }
    return false;
}

const char* LoginName(PublishLogin login) {
    for (const auto& [value, name] : kLogins)
        if (value == login) return name;
    return "";
}

bool LoginFromName(const std::string& name, PublishLogin& login) {
    for (const auto& [value, known] : kLogins) {
        if (name == known) {
            login = value;
            return true;
        }
    }
    return false;
}

}  // namespace mq
