// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/target_address.h"

#include <utility>

namespace mq {

namespace {

// Each protocol appears once, so ServerAddress finds exactly one name for it. Schemes are compared
// whole, so "ftps" is never taken for "ftp".
const std::pair<const char*, PublishProtocol> kSchemes[] = {
    {"sftp", PublishProtocol::Sftp},
    {"ftpes", PublishProtocol::FtpsExplicit},
    {"ftps", PublishProtocol::FtpsImplicit},
    {"ftp", PublishProtocol::Ftp},
};

// Appended to the page's normalised folder, it keeps that form ending in "/": "www/" gives
// "www/formmailer/".
const char* const kFormMailerFolder = "formmailer/";
const char* const kFormMailerScript = "formmail.php";

// ASCII letters only; bytes of 0x80 and above pass unchanged, so a name in another script keeps
// its bytes.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded; a "%" not followed by two hex digits stays as it is.
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The "%" needs two characters after it. "%41" gives 4*16+1 = 65 ("A"); "a%4" stays as it
        // is. A decoded byte may be "/" or a control character, so callers check the result
        // afterwards.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "http"/"https" address split into its start up to the path ("https://h:8443") and its path ("/a/b.html").
bool SplitHttpAddress(const std::string& url, std::string& origin, std::string& path) {
    // Lower keeps the length, so positions found in the lowered copy hold for the original.
    const std::string lower = Lower(url);
    size_t start = 0;
    if (lower.rfind("https://", 0) == 0) start = 8;
    else if (lower.rfind("http://", 0) == 0) start = 7;
    else return false;
    const size_t end = url.find_first_of("/?#", start);
    if (end == start || HasControlCharacter(url) || url.find(' ') != std::string::npos) return false;
    origin = url.substr(0, end == std::string::npos ? url.size() : end);
    path = end == std::string::npos || url[end] != '/' ? "/" : url.substr(end, url.find_first_of("?#", end) - end);
    return true;
}

}  // namespace

bool HasControlCharacter(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') return true;
    return false;
}

// Any ":" switches to the IPv6 alphabet, where "." is allowed for an embedded IPv4 part. Only the
// characters are checked, not their order.
bool IsServerName(const std::string& host) {
    if (host.empty()) return false;
    const bool ipv6 = host.find(':') != std::string::npos;
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        const bool digit = c >= '0' && c <= '9';
        const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        const bool ok = ipv6 ? hex || c == ':' || c == '.'
                             : digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
                                   c == '_' || byte >= 0x80;
        if (!ok) return false;
    }
    return true;
}

bool ParseServerAddress(const std::string& text, PublishTarget& target, std::string& error) {
    const size_t colon = text.find("://");
    if (colon == std::string::npos) {
        error = "\"" + text + "\" is not a server address such as sftp://user@host/folder/";
        return false;
    }
    const std::string scheme = Lower(text.substr(0, colon));
    const PublishProtocol* protocol = nullptr;
    for (const auto& [name, value] : kSchemes)
        if (scheme == name) protocol = &value;
    if (!protocol) {
        error = "\"" + scheme + "\" is not one of sftp, ftpes (FTP with explicit TLS), ftps (implicit TLS) or ftp";
        return false;
    }
    if (HasControlCharacter(text)) {
        error = "the server address holds a control character";
        return false;
    }
    // The authority runs from after "://" to the first "/"; without one, all the rest is authority
    // and the folder is empty.
    const size_t pathStart = text.find('/', colon + 3);
    const std::string authority = text.substr(colon + 3, pathStart == std::string::npos ? std::string::npos
                                                                                        : pathStart - colon - 3);
    std::string path = pathStart == std::string::npos ? std::string() : text.substr(pathStart);
    // A login name may hold "@" itself (many hosts use the mail address): the last one ends it.
    const size_t at = authority.rfind('@');
    // Decoded after the split, so "%40" in a login name gives "@" without ending the name.
    std::string user = at == std::string::npos ? std::string() : PercentDecoded(authority.substr(0, at));
    std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
    if (authority.substr(0, at == std::string::npos ? 0 : at).find(':') != std::string::npos) {
        error = "a password does not belong in the server address: Mailquill asks for it, or takes it from the "
                "keyring or the environment";
        return false;
    }
    std::string host;
    std::string portText;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string::npos) {
            error = "the server's address \"" + hostPort + "\" lacks its \"]\"";
            return false;
        }
        // The host is stored without its brackets; ServerAddress puts them back for any host
        // holding ":".
        host = hostPort.substr(1, close - 1);
        // Brackets hold an IPv6 address and nothing else.
        if (host.find(':') == std::string::npos) {
            error = "\"" + host + "\" is not a server's name";
            return false;
        }
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') {
                error = "\"" + hostPort + "\" is not a server name with a port";
                return false;
            }
            portText = hostPort.substr(close + 2);
        }
    } else {
        // The last ":" is taken as the port's separator.
        const size_t portColon = hostPort.rfind(':');
        host = hostPort.substr(0, portColon);
        if (portColon != std::string::npos) {
            portText = hostPort.substr(portColon + 1);
            if (portText.empty()) {
                error = "\"" + hostPort + "\" is not a port from 1 to 65535";
                return false;
            }
        }
    }
    if (host.empty()) {
        error = "the server address names no server";
        return false;
    }
    if (!IsServerName(host)) {
        error = "\"" + host + "\" is not a server's name";
        return false;
    }
    int port = 0;
    if (!portText.empty()) {
        // At most five digits are checked before std::stoi runs, so it cannot overflow. "99999"
        // passes that check and is then refused as above 65535.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(portText) < 1 || std::stoi(portText) > 65535) {
            error = "\"" + portText + "\" is not a port from 1 to 65535";
            return false;
        }
        port = std::stoi(portText);
    }
    // Decoded only after the authority is split, so an encoded "/" cannot move the host's end.
    path = PercentDecoded(path);
    // A folder from the login folder loses its "/~" marker. "/~/www/" becomes "www/", and "/~" or
    // "/~/" becomes "", the login folder itself.
    if (path.rfind("/~/", 0) == 0 || path == "/~") path = path.substr(path.size() > 2 ? 3 : 2);
    target.protocol = *protocol;
    target.host = Lower(host);
    // A port equal to DefaultPort for the protocol is kept as 0, so ServerAddress leaves it out
    // and both spellings compare equal.
    target.port = port == DefaultPort(*protocol) ? 0 : port;
    target.user = user;
    target.pageFolder = NormalFolder(path);
    return true;
}

std::string ServerAddress(const PublishTarget& target) {
    const char* scheme = "sftp";
    for (const auto& [name, value] : kSchemes)
        if (value == target.protocol) scheme = name;
    std::string text = std::string(scheme) + "://";
    if (!target.user.empty()) {
        // Only what would end the login name is written as %XX.
        for (const char c : target.user) {
            if (c == '@' || c == '/' || c == ':' || c == '%') {
                static const char kHex[] = "0123456789ABCDEF";
                text += '%';
                text += kHex[static_cast<unsigned char>(c) >> 4];
                text += kHex[c & 0xF];
            } else {
                text += c;
            }
        }
        text += '@';
    }
    // An IPv6 host goes in brackets, so its colons are not read as a port.
    text += target.host.find(':') != std::string::npos ? "[" + target.host + "]" : target.host;
    if (target.port > 0 && target.port != DefaultPort(target.protocol)) text += ":" + std::to_string(target.port);
    const std::string folder = NormalFolder(target.pageFolder);
    return text + (!folder.empty() && folder.front() == '/' ? folder : "/~/" + folder);
}

std::string NormalFolder(const std::string& folder) {
    std::string text = folder;
    for (char& c : text)
        if (c == '\\') c = '/';
    const bool absolute = !text.empty() && text.front() == '/';
    std::string out = absolute ? "/" : "";
    size_t start = 0;
    // The condition "start <= size" lets the last part, after the final "/", be read too. Empty
    // parts and "." go, while ".." stays. Example: "\\a//./b" gives "/a/b/", and "/" gives "/".
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty() && part != ".") out += part + "/";
        start = end + 1;
    }
    return out;
}

std::string PageFolderOf(const PublishTarget& target) { return NormalFolder(target.pageFolder); }

std::string FormMailerFolderOf(const PublishTarget& target) {
    // An empty or "./" folder in the target means none is named, and the mailer goes beside the
    // page.
    if (!NormalFolder(target.formMailerFolder).empty()) return NormalFolder(target.formMailerFolder);
    return PageFolderOf(target) + kFormMailerFolder;
}

std::string PageFileName(const PublishTarget& target) {
    std::string origin, path;
    if (!SplitHttpAddress(target.pageUrl, origin, path)) return {};
    // The last part of the path is decoded before the checks, so an encoded "%2F" is caught as a
    // "/" and refused.
    const std::string last = PercentDecoded(path.substr(path.rfind('/') + 1));
    if (last.empty()) return "index.html";
    if (last == "." || last == ".." || last.find_first_of("/\\") != std::string::npos || HasControlCharacter(last))
        return {};
    return last;
}

std::string PageFolderUrl(const PublishTarget& target) {
    std::string origin, path;
    if (!SplitHttpAddress(target.pageUrl, origin, path)) return {};
    return origin + path.substr(0, path.rfind('/') + 1);
}

std::string FormMailerUrlOf(const PublishTarget& target) {
    if (!target.formMailerUrl.empty()) return target.formMailerUrl;
    const std::string page = PageFolderOf(target);
    const std::string mailer = FormMailerFolderOf(target);
    const std::string pageUrl = PageFolderUrl(target);
    // Both folders are normalised, so a prefix test suffices. The mailer's folder must lie
    // strictly below the page's; a relative folder never matches an absolute one.
    if (pageUrl.empty() || mailer.size() <= page.size() || mailer.compare(0, page.size(), page) != 0) return {};
    std::string below;
    for (const char c : mailer.substr(page.size())) {
        const auto byte = static_cast<unsigned char>(c);
        // Unreserved characters and "/" pass. Every other byte is written as %XX, a space as
        // "%20", a byte of a name in another script byte by byte.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            below += c;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            below += '%';
            below += kHex[byte >> 4];
            below += kHex[byte & 0xF];
        }
    }
    return pageUrl + below + kFormMailerScript;
}

std::vector<TargetProblem> TargetProblems(const PublishTarget& target) {
    std::vector<TargetProblem> problems;
    // Every problem is collected rather than stopping at the first; the server's name is checked
    // only when the target is set.
    if (!target.IsSet()) problems.push_back({"txtPublishNoServer", "The publish target names no server."});
    else if (!IsServerName(target.host))
        problems.push_back({"txtPublishBadServer", "\"" + target.host + "\" is not a server's name."});
    std::string origin, path;
    if (!SplitHttpAddress(target.pageUrl, origin, path)) {
        problems.push_back({"txtPublishNoPageUrl",
                            "The page's public address must be an http or https address, such as "
                            "https://www.example.com/contact.html."});
    } else if (PageFileName(target).empty()) {
        problems.push_back({"txtPublishNoPageName", "The page's public address names no file the page could have."});
    }
    if (target.protocol == PublishProtocol::Sftp && target.login == PublishLogin::KeyFile && target.keyFile.empty())
        problems.push_back({"txtPublishNoKeyFile", "The login by key file names no key file."});
    // Never reported when the target names the mailer's address itself, since FormMailerUrlOf then
    // returns that.
    if (FormMailerUrlOf(target).empty())
        problems.push_back({"txtPublishNoFormMailerUrl",
                            "The form mailer's folder does not lie below the page's: enter the form mailer's public "
                            "address."});
    return problems;
}

}  // namespace mq
