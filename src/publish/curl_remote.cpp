// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/curl_remote.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <sstream>
#include <utility>

#include "publish/hashing.h"
#include "publish/publish_errors.h"
#include "publish/target_address.h"

namespace mq {

namespace {

// A listing, a manifest or a configuration file is small; a server sending more
// is not answering what was asked.
constexpr size_t kDownloadLimit = 64u << 20;

// libcurl's global state, set up once for the process before the first handle.
void InitCurlOnce() {
    // curl_global_init runs only on the first call. A function-local static is initialised exactly
    // once, even when threads reach it together.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// An SFTP command's argument: in double quotes, with the quote and the backslash escaped.
std::string Quoted(const std::string& path) {
    // For example, my "x" becomes "my \"x\"", and a backslash gains a second backslash before it.
    std::string out = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Octal(int mode) {
    std::ostringstream out;
    // Masks to the permission, setuid, setgid and sticky bits and prints them in octal. For
    // example, 0100644 gives "644" and 0755 gives "755".
    out << std::oct << (mode & 07777);
    return out.str();
}

// Owns the curl_slist built from the commands and frees it on destruction. libcurl only borrows
// the list, so it must outlive the request that uses it.
class QuoteList {
public:
    explicit QuoteList(const std::vector<std::string>& commands) {
        for (const std::string& command : commands) list_ = curl_slist_append(list_, command.c_str());
    }
    ~QuoteList() { curl_slist_free_all(list_); }
    QuoteList(const QuoteList&) = delete;
    QuoteList& operator=(const QuoteList&) = delete;
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

// Reads the nine permission letters after an ls -l type letter; position i sets bit 8 - i. An s or
// t counts as a set execute bit, S or T as an unset one, and any other letter makes the mode
// unknown. For example, "-rwxr-x---" gives 0750.
std::optional<int> ModeOf(const std::string& permissions) {
    if (permissions.size() < 10) return std::nullopt;
    int mode = 0;
    const char* letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        const char c = permissions[1 + i];
        // Set when the letter matches its expected r, w or x, or is s or t.
        if (c == letters[i] || c == 's' || c == 't') mode |= 1 << (8 - i);
        else if (c != '-' && c != 'S' && c != 'T') return std::nullopt;
    }
    return mode;
}

}  // namespace

// A null, empty or relative entry path falls back to "/". For example, "/home/u" becomes
// "/home/u/".
std::string LoginFolderFrom(const char* entryPath) {
    std::string folder = entryPath && *entryPath == '/' ? entryPath : "/";
    if (folder.back() != '/') folder += '/';
    return folder;
}

// Reads Unix ls -l lines and DOS-style lines. Lines of neither shape are skipped, as are the names
// ".", ".." and empty names. A trailing CR is removed first.
std::vector<RemoteEntry> ParseListing(const std::string& text) {
    std::vector<RemoteEntry> entries;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The fields, and where each starts, so that a name keeps its blanks.
        std::vector<std::pair<size_t, std::string>> fields;
        // Splits at most nine space-separated fields and keeps each field's offset. The ninth
        // offset lets the name run to the end of the line with its inner blanks.
        for (size_t i = 0; fields.size() < 9;) {
            while (i < line.size() && line[i] == ' ') ++i;
            if (i >= line.size()) break;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            fields.emplace_back(start, line.substr(start, i - start));
        }
        RemoteEntry entry;
        // The Unix form needs nine fields and a first field of at least ten characters that begins
        // with a known type letter.
        if (fields.size() >= 9 && std::strchr("-dlbcps", fields[0].second[0]) && fields[0].second.size() >= 10) {
            // ls -l: mode, links, owner, group, size, month, day, time or year, name.
            const char type = fields[0].second[0];
            // For example, "-rw-r--r-- 1 u g 12 Jan 1 2020 my file" gives the name "my file".
            entry.name = line.substr(fields[8].first);
            if (type == 'l') {
                // A link's name is cut at " -> ", so only the link's own name remains and not its
                // target.
                const size_t arrow = entry.name.find(" -> ");
                if (arrow != std::string::npos) entry.name.resize(arrow);
            }
            entry.folder = type == 'd';
            entry.mode = ModeOf(fields[0].second);
            const std::string& size = fields[4].second;
            // A size is kept only for regular files and only when it is all digits. Under 20
            // digits, stoull cannot overflow, since 2^64 has 20 digits.
            if (type == '-' && !size.empty() && size.size() < 20 && size.find_first_not_of("0123456789") == std::string::npos)
                entry.size = std::stoull(size);
        } else if (fields.size() >= 4 && fields[0].second.size() >= 8 && std::isdigit(static_cast<unsigned char>(fields[0].second[0])) &&
                   fields[0].second[2] == '-') {
            // DOS: date, time, "<DIR>" or the size, name.
            entry.name = line.substr(fields[3].first);
            // For example, "01-02-20  10:00AM  <DIR>  site" is the folder "site". Otherwise the
            // third field is the file's size.
            entry.folder = fields[2].second == "<DIR>";
            const std::string& size = fields[2].second;
            if (!entry.folder && size.size() < 20 && size.find_first_not_of("0123456789") == std::string::npos)
                entry.size = std::stoull(size);
        } else {
            continue;
        }
        // Reached by both forms, so empty names and the folder's own entries are dropped for both.
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        entries.push_back(entry);
    }
    return entries;
}

// Everything one connection needs, shared with the libcurl callbacks through a this pointer. The
// curl handle is reused across requests, and Prepare resets the fields that belong to a single
// request.
struct CurlRemote::State {
    PublishTarget target;
    Credentials credentials;
    // A reference, so the KnownServers passed in must outlive this object.
    const KnownServers& known;
    std::function<bool()> cancelled;
    CURL* curl = nullptr;
    // libcurl writes its message for the current request here. Prepare clears it, and Fail prefers
    // it over the generic text for the code.
    char error[CURL_ERROR_SIZE] = {};
    std::string loginFolder;
    // Whether a rename onto an existing file replaces it; unknown until a rename fails.
    bool renameReplaces = true;
    // vsftpd 3.0.3, common on hosts, breaks off uploads of more than a few
    // kilobytes over TLS 1.3 ("426 Failure writing network stream", or a broken
    // pipe): once an upload failed over TLS 1.3, the server's connections keep to
    // TLS 1.2, which it serves well.
    bool tls12 = false;
    // Whether the FTP server takes "LIST -a"; one that does not gets the plain LIST.
    bool listHidden = true;

    // What the server showed of itself in the last request, and whether it was refused.
    ServerIdentity presented;
    // Set by HostKeyCheck or CertificateCheck when they rejected the server in this request. Fail
    // reads it to choose an identity error.
    bool refused = false;
    // Filled by the KnownServers check. Empty after a refusal means nothing was kept for the
    // server, which Fail reports as an unknown server rather than a changed one.
    std::string knownFingerprint;
    // Looked up in Prepare for TLS targets. It decides whether CertificateCheck compares with the
    // pin or verifies the chain.
    bool pinned = false;

    // Holds the body of the current request. Receive caps it at kDownloadLimit.
    std::string received;
    // A view only, so the bytes being uploaded must stay alive until the request ends.
    std::string_view sending;
    size_t sent = 0;
    // Points at the caller's callback only during Upload. Prepare clears it for every other
    // request.
    const TransferProgress* progress = nullptr;

    State(const PublishTarget& t, Credentials c, const KnownServers& k, std::function<bool()> cancel)
        : target(t), credentials(std::move(c)), known(k), cancelled(std::move(cancel)) {}

    bool IsSftp() const { return target.protocol == PublishProtocol::Sftp; }
    int Port() const { return EffectivePort(target); }

    // "sftp://host:port", "ftp://host:port" (explicit TLS and plain), "ftps://host:port" (implicit TLS).
    std::string Origin() const {
        const char* scheme = IsSftp() ? "sftp" : target.protocol == PublishProtocol::FtpsImplicit ? "ftps" : "ftp";
        std::string origin = std::string(scheme) + "://";
        origin += target.host.find(':') != std::string::npos ? "[" + target.host + "]" : target.host;
        return origin + ":" + std::to_string(Port());
    }

    std::string Url(const std::string& path) const {
        if (HasControlCharacter(path))
            throw PublishError("The remote path \"" + path + "\" holds a control character.", "txtPublishBadPath", path);
        // FTP names a path from the server's root with an encoded first "/".
        std::string url = Origin() + (IsSftp() ? "/" : "/%2F");
        // A leading slash is dropped because the prefix already ends in one.
        const std::string rest = path.empty() || path[0] != '/' ? path : path.substr(1);
        size_t start = 0;
        // Each segment is escaped on its own, so the slashes between segments stay literal. For
        // example, "/a b/c" over FTP gives ".../%2Fa%20b/c".
        while (start < rest.size()) {
            size_t end = rest.find('/', start);
            const bool folder = end != std::string::npos;
            if (!folder) end = rest.size();
            char* escaped = curl_easy_escape(curl, rest.data() + start, static_cast<int>(end - start));
            url += escaped ? escaped : "";
            curl_free(escaped);
            if (folder) url += '/';
            start = end + 1;
        }
        // A trailing slash marks a folder for libcurl, so it is kept. For example, "/" over FTP
        // gives ".../%2F/".
        if (!path.empty() && path.back() == '/' && url.back() != '/') url += '/';
        return url;
    }

    // Called by libcurl with the server's host key during the SSH handshake. It records what was
    // shown for Fail and accepts only a key that KnownServers reports as Known. An unknown or
    // changed key ends the connection.
    static int HostKeyCheck(void* self, int keytype, const char* key, size_t length) {
        auto* s = static_cast<State*>(self);
        const std::string blob(key, length);
        s->presented = {ServerIdentity::Kind::HostKey, s->target.host, s->Port(), KnownServers::KeyTypeOf(blob), blob,
                        OpenSshFingerprint(blob), {}, {}, {}};
        s->knownFingerprint.clear();
        const KnownServers::Match match = s->known.CheckHostKey(s->target.host, s->Port(), blob, &s->knownFingerprint);
        // Any result other than Known, whether new or changed, refuses the key. Fail tells the two
        // apart by knownFingerprint.
        s->refused = match != KnownServers::Match::Known;
        return s->refused ? CURLKHMATCH_MISMATCH : CURLKHMATCH_OK;
    }

    // Replaces OpenSSL's check of the server's certificate: a pinned certificate is
    // compared with its pin alone; any other must pass the system's authorities.
    static int CertificateCheck(X509_STORE_CTX* store, void* self) {
        auto* s = static_cast<State*>(self);
        X509* leaf = X509_STORE_CTX_get0_cert(store);
        s->presented = {ServerIdentity::Kind::Certificate, s->target.host, s->Port(), "certificate", {}, {}, {}, {}, {}};
        if (leaf) {
            unsigned char* der = nullptr;
            const int length = i2d_X509(leaf, &der);
            // The fingerprint is taken over the certificate's DER encoding. If encoding fails, the
            // fingerprint stays empty, and Fail then reports no identity error.
            if (length > 0) s->presented.fingerprint = CertificateFingerprint(std::string_view(reinterpret_cast<char*>(der), length));
            OPENSSL_free(der);
            char name[512];
            // The subject and issuer are cut to the 512-byte buffer.
            s->presented.subject = X509_NAME_oneline(X509_get_subject_name(leaf), name, sizeof name) ? name : "";
            s->presented.issuer = X509_NAME_oneline(X509_get_issuer_name(leaf), name, sizeof name) ? name : "";
        }
        s->knownFingerprint.clear();
        // With a pin, the certificate chain is never verified: only the fingerprint decides.
        if (s->pinned) {
            const KnownServers::Match match =
                s->known.CheckCertificate(s->target.host, s->Port(), s->presented.fingerprint, &s->knownFingerprint);
            s->refused = match != KnownServers::Match::Known;
            return s->refused ? 0 : 1;
        }
        // Without a pin, OpenSSL's normal chain verification runs. Its error text is kept so that
        // Fail can show it.
        const int ok = X509_verify_cert(store);
        if (ok != 1) {
            s->refused = true;
            s->presented.problem = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
        }
        return ok == 1 ? 1 : 0;
    }

    static CURLcode SslContext(CURL*, void* context, void* self) {
        auto* ctx = static_cast<SSL_CTX*>(context);
        // Only then does a refusal end the handshake, also for a pinned certificate
        // (for which libcurl's own check is off).
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
        // Hands self to CertificateCheck, so the callback writes into this State.
        SSL_CTX_set_cert_verify_callback(ctx, &State::CertificateCheck, self);
        return CURLE_OK;
    }

    // Returning nonzero aborts the transfer with CURLE_ABORTED_BY_CALLBACK. Only the uploaded byte
    // count is passed on to the caller's callback.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        auto* s = static_cast<State*>(self);
        if (s->cancelled && s->cancelled()) return 1;
        // A caller callback that returns false cancels the transfer, just as the cancelled
        // function does.
        if (s->progress && *s->progress && !(*s->progress)(static_cast<std::uint64_t>(uploaded))) return 1;
        return 0;
    }

    static size_t Receive(char* data, size_t size, size_t count, void* self) {
        auto* s = static_cast<State*>(self);
        const size_t bytes = size * count;
        // Returning less than was given makes libcurl fail with CURLE_WRITE_ERROR. Download reads
        // that error, together with a nearly full buffer, as an oversized file.
        if (s->received.size() + bytes > kDownloadLimit) return 0;
        s->received.append(data, bytes);
        return bytes;
    }

    static size_t Send(char* buffer, size_t size, size_t count, void* self) {
        auto* s = static_cast<State*>(self);
        // Hands over at most what remains. Once everything is sent it returns 0, which tells
        // libcurl the upload is complete.
        const size_t bytes = std::min(size * count, s->sending.size() - s->sent);
        std::memcpy(buffer, s->sending.data() + s->sent, bytes);
        s->sent += bytes;
        return bytes;
    }

    // Every option of a request but what the request itself sets.
    void Prepare(const std::string& url) {
        // curl_easy_reset clears every option of the previous request but keeps the handle's live
        // connections and caches, so the next request can reuse the connection.
        curl_easy_reset(curl);
        error[0] = '\0';
        received.clear();
        // The identity fields are cleared, so a Fail after this request sees only what this
        // request set.
        refused = false;
        presented = {};
        progress = nullptr;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // Keeps libcurl from using signals for its timeouts.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Restricts the handle to the target's own protocols.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, IsSftp() ? "sftp" : "ftp,ftps");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A connection that carries nothing for a minute is a cut one.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        // The progress callback is only called when NOPROGRESS is 0, and both cancellation and
        // progress reports depend on it.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &State::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &State::Receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_USERNAME, target.user.c_str());
        if (IsSftp()) {
            curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYFUNCTION, &State::HostKeyCheck);
            curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYDATA, this);
            switch (target.login) {
                case PublishLogin::Password:
                    // Keyboard-interactive login is also accepted; libcurl answers its prompts
                    // with the same password.
                    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD);
                    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials.password.c_str());
                    break;
                case PublishLogin::Agent:
                    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, CURLSSH_AUTH_AGENT);
                    break;
                case PublishLogin::KeyFile:
                    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, CURLSSH_AUTH_PUBLICKEY);
                    curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, target.keyFile.c_str());
                    // libssh2 derives the public key from the private one.
                    curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
                    // An empty passphrase suits a key that is not encrypted.
                    curl_easy_setopt(curl, CURLOPT_KEYPASSWD, credentials.keyPassphrase.c_str());
                    break;
            }
        } else {
            curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials.password.c_str());
            // Explicit TLS requires AUTH TLS for both the control and the data connection. A
            // server without it fails with CURLE_USE_SSL_FAILED, which Fail explains.
            if (target.protocol == PublishProtocol::FtpsExplicit)
                curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            if (target.protocol != PublishProtocol::Ftp) {
                // After a failed TLS upload has set tls12, every later request is held to exactly
                // TLS 1.2.
                if (tls12)
                    curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
                // Looked up again for each request, before the verification options below are
                // chosen.
                pinned = known.HasPinnedCertificate(target.host, Port());
                curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &State::SslContext);
                curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
                // With a pin, libcurl's own peer and host-name checks are off and CertificateCheck
                // alone decides. Without one, libcurl also requires the host name to match
                // (VERIFYHOST 2).
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, pinned ? 0L : 1L);
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, pinned ? 0L : 2L);
            }
            // Makes a single CWD to the whole folder before the file command. This fits Url's
            // paths, which are counted from the server's root.
            curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        }
    }

    // Turns a failed request into the matching exception and always throws. The checks run in
    // order: cancellation, a refused host key, a refused certificate, then the error code.
    [[noreturn]] void Fail(CURLcode code, const std::string& what, const std::string& path) {
        // libcurl's buffered message is preferred because it is more specific than the generic
        // text for the code.
        const std::string detail = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
        const std::string server = target.host + ":" + std::to_string(Port());
        if (code == CURLE_ABORTED_BY_CALLBACK && cancelled && cancelled()) throw PublishCancelled();
        if (code == CURLE_ABORTED_BY_CALLBACK) throw PublishCancelled();
        // A refused host key with no fingerprint kept is reported as a new server. Otherwise it is
        // reported as a changed key, showing both fingerprints.
        if (refused && presented.kind == ServerIdentity::Kind::HostKey) {
            if (knownFingerprint.empty())
                throw ServerIdentityError("The SSH server " + server + " is not known yet. Its host key's fingerprint is " +
                                              presented.fingerprint + ".",
                                          "txtPublishNewHostKey", presented, {});
            throw ServerIdentityError(
                "The host key of " + server + " has CHANGED: it shows " + presented.fingerprint + ", but the key kept for it is " +
                    knownFingerprint + ". Someone may be between you and the server, reading what you send; or the "
                    "server was set up anew. Ask its administrator for the fingerprint of its key; only when it is " +
                    presented.fingerprint + " accept it.",
                "txtPublishChangedHostKey", presented, knownFingerprint);
        }
        // CURLE_PEER_FAILED_VERIFICATION also covers refusals by libcurl's own checks, such as a
        // host-name mismatch, where refused stays false. The problem then falls back to libcurl's
        // message. Without a fingerprint, no identity error is raised.
        if ((refused || code == CURLE_PEER_FAILED_VERIFICATION) && presented.kind == ServerIdentity::Kind::Certificate &&
            !presented.fingerprint.empty()) {
            if (presented.problem.empty()) presented.problem = detail;
            // An unpinned certificate, or a pin with no fingerprint kept, is reported as
            // untrusted. Only a mismatch with a kept pin is reported as changed.
            if (!pinned || knownFingerprint.empty())
                throw ServerIdentityError("The certificate of " + server + " is not vouched for by the system's "
                                              "authorities (" + presented.problem + "). Its SHA-256 fingerprint is " +
                                              presented.fingerprint + ".",
                                          "txtPublishUntrustedCertificate", presented, {});
            throw ServerIdentityError(
                "The certificate of " + server + " has CHANGED: it shows " + presented.fingerprint +
                    ", but the one pinned for it is " + knownFingerprint + ". Someone may be between you and the server, "
                    "reading what you send; or the server got a new certificate. Ask its administrator for the new "
                    "certificate's fingerprint; only when it is " + presented.fingerprint + " accept it.",
                "txtPublishChangedCertificate", presented, knownFingerprint);
        }
        switch (code) {
            case CURLE_LOGIN_DENIED:
                throw PublishError("The server " + server + " refused the login of \"" + target.user +
                                       "\": check the user name and the password or key.",
                                   "txtPublishLoginFailed", target.user, server);
            case CURLE_USE_SSL_FAILED:
                throw PublishError("The server " + server + " offers no TLS (AUTH TLS): choose FTP with implicit TLS, "
                                   "SFTP, or ask the host to enable it.",
                                   "txtPublishNoTls", server);
            // These codes are failures of the network or the session rather than answers from the
            // server.
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
            case CURLE_OPERATION_TIMEDOUT:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
            case CURLE_GOT_NOTHING:
            case CURLE_SSH:
            case CURLE_PARTIAL_FILE:
                throw PublishError("The connection to " + server + " failed while " + what + " \"" + path + "\": " + detail,
                                   "txtPublishConnectionFailed", server, detail);
            // Any other code is reported as the server refusing the action on the path.
            default:
                throw PublishError("The server " + server + " refused " + what + " \"" + path + "\": " + detail,
                                   "txtPublishRefused", path, detail);
        }
    }

    // Throws through Fail on any code but CURLE_OK.
    void Perform(const std::string& what, const std::string& path) {
        const CURLcode code = curl_easy_perform(curl);
        if (code != CURLE_OK) Fail(code, what, path);
    }

    // One or more commands on the server, in one request.
    // The commands name whole paths, so they run at the server's root.
    CURLcode Commands(const std::vector<std::string>& commands) {
        for (const std::string& command : commands)
            if (HasControlCharacter(command))
                throw PublishError("The remote command \"" + command + "\" holds a control character.", "txtPublishBadPath",
                                   command);
        // Url("/") points at the root, and NOBODY keeps any transfer from happening. The quote
        // commands run on their own. A command prefixed with '*' lets libcurl go on when it fails.
        Prepare(Url("/"));
        // The list lives until this function returns, which is past curl_easy_perform. The code is
        // returned so that each caller decides what a failure means.
        const QuoteList list(commands);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, list.get());
        return curl_easy_perform(curl);
    }
};

CurlRemote::CurlRemote(const PublishTarget& target, Credentials credentials, const KnownServers& known,
                       std::function<bool()> cancelled)
    : state_(std::make_unique<State>(target, std::move(credentials), known, std::move(cancelled))) {
    // Plain FTP is refused before any handle is made, unless the target allows it.
    if (target.protocol == PublishProtocol::Ftp && !target.allowPlainFtp)
        throw PublishError("Plain FTP sends the password in the clear: choose SFTP or FTP with TLS, or allow plain FTP "
                           "for this server after all.",
                           "txtPublishPlainFtpRefused", target.host);
    InitCurlOnce();
    state_->curl = curl_easy_init();
    if (!state_->curl) throw PublishError("libcurl could not start a transfer.", "txtPublishNoCurl");
}

// The handle is cleaned up first. The secrets are then overwritten in place with zeros, keeping
// their length.
CurlRemote::~CurlRemote() {
    curl_easy_cleanup(state_->curl);
    // The secrets do not outlive the publish in this object's memory.
    for (std::string* secret : {&state_->credentials.password, &state_->credentials.keyPassphrase})
        std::fill(secret->begin(), secret->end(), '\0');
}

std::string CurlRemote::LoginFolder() {
    State& s = *state_;
    if (!s.loginFolder.empty()) return s.loginFolder;
    // SFTP asks for "/~/", the login's home folder. FTP asks for the root, and the folder it
    // enters is reported as the entry path. The result is cached after the first success.
    s.Prepare(s.Origin() + (s.IsSftp() ? "/~/" : "/"));
    curl_easy_setopt(s.curl, CURLOPT_NOBODY, 1L);
    s.Perform("logging in at", "/");
    const char* entry = nullptr;
    // For example, an entry path of "/home/u" gives "/home/u/". No entry path gives "/".
    curl_easy_getinfo(s.curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    s.loginFolder = LoginFolderFrom(entry);
    return s.loginFolder;
}

std::optional<std::vector<RemoteEntry>> CurlRemote::List(const std::string& folder) {
    State& s = *state_;
    for (;;) {
        // The URL and options are rebuilt on each pass, since Prepare resets them, including the
        // custom request.
        s.Prepare(s.Url(folder));
        // vsftpd and others leave out names that begin with a dot unless asked.
        if (!s.IsSftp() && s.listHidden) curl_easy_setopt(s.curl, CURLOPT_CUSTOMREQUEST, "LIST -a");
        const CURLcode code = curl_easy_perform(s.curl);
        // A missing or unreadable folder comes back as nothing rather than as an error.
        if (code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED) return std::nullopt;
        if (code == CURLE_OK) return ParseListing(s.received);
        // A server that knows no "-a" answers the plain LIST; the files it then leaves out go up again.
        if (s.IsSftp() || !s.listHidden || code == CURLE_ABORTED_BY_CALLBACK) s.Fail(code, "listing the folder", folder);
        s.listHidden = false;
    }
}

std::optional<std::string> CurlRemote::Download(const std::string& path) {
    State& s = *state_;
    s.Prepare(s.Url(path));
    const CURLcode code = curl_easy_perform(s.curl);
    // FTP cannot enter a folder that is not there: the file is not there either.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND || (!s.IsSftp() && code == CURLE_REMOTE_ACCESS_DENIED)) return std::nullopt;
    // A refused chunk of up to CURL_MAX_WRITE_SIZE bytes is not appended. A write error with
    // received within that distance of the limit therefore means Receive refused more data.
    if (code == CURLE_WRITE_ERROR && s.received.size() >= kDownloadLimit - CURL_MAX_WRITE_SIZE)
        throw PublishError("\"" + path + "\" on the server is larger than Mailquill ever writes it.", "txtPublishTooLarge", path);
    if (code != CURLE_OK) s.Fail(code, "reading", path);
    // Moves the body out. Prepare clears received before the next request in any case.
    return std::move(s.received);
}

void CurlRemote::MakeFolder(const std::string& folder) {
    State& s = *state_;
    std::string path = folder;
    // A trailing slash is removed except from the root. For example, "/a/b/" gives "/a/b".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    const CURLcode code = s.Commands({s.IsSftp() ? "mkdir " + Quoted(path) : "MKD " + path});
    if (code != CURLE_OK) s.Fail(code, "making the folder", folder);
}

// The loop runs at most twice. The second pass has tls12 set, so any failure there reaches Fail.
void CurlRemote::Upload(const std::string& path, std::string_view bytes, const TransferProgress& progress) {
    State& s = *state_;
    for (;;) {
        s.Prepare(s.Url(path));
        // The cursor is reset on every pass, so a retry sends again from the first byte.
        s.sending = bytes;
        s.sent = 0;
        s.progress = &progress;
        curl_easy_setopt(s.curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(s.curl, CURLOPT_READFUNCTION, &State::Send);
        curl_easy_setopt(s.curl, CURLOPT_READDATA, &s);
        // Tells libcurl the exact size being uploaded, so Send's return of 0 at the end matches
        // it.
        curl_easy_setopt(s.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
        const CURLcode code = curl_easy_perform(s.curl);
        if (code == CURLE_OK) return;
        const bool tls = !s.IsSftp() && s.target.protocol != PublishProtocol::Ftp;
        // There is no retry without TLS, after TLS 1.2 has already been used, on cancellation, on
        // a refused login, or on a refused server identity.
        if (!tls || s.tls12 || code == CURLE_ABORTED_BY_CALLBACK || code == CURLE_LOGIN_DENIED || s.refused)
            s.Fail(code, "writing", path);
        // Once more on TLS 1.2, from a new handle: the data connection must resume the
        // control connection's TLS session, and no session of TLS 1.3 may be offered.
        s.tls12 = true;
        // A new handle carries none of the old handle's connections or TLS sessions.
        curl_easy_cleanup(s.curl);
        s.curl = curl_easy_init();
        if (!s.curl) throw PublishError("libcurl could not start a transfer.", "txtPublishNoCurl");
    }
}

// Optionally applies the mode to "from" first, then renames it onto "to". FTP uses the RNFR and
// RNTO pair. The chmod is prefixed with '*', so its failure does not stop the rename.
void CurlRemote::Replace(const std::string& from, const std::string& to, std::optional<int> mode) {
    State& s = *state_;
    std::vector<std::string> first;
    // For example, mode 0644 over FTP gives "*SITE CHMOD 644 /dir/page.tmp".
    if (mode) first.push_back(s.IsSftp() ? "*chmod " + Octal(*mode) + " " + Quoted(from) : "*SITE CHMOD " + Octal(*mode) + " " + from);
    const std::vector<std::string> rename = s.IsSftp() ? std::vector<std::string>{"rename " + Quoted(from) + " " + Quoted(to)}
                                                       : std::vector<std::string>{"RNFR " + from, "RNTO " + to};
    // The removal is prefixed with '*', so a "to" that does not exist yet does not fail the
    // request.
    const std::vector<std::string> remove = {s.IsSftp() ? "*rm " + Quoted(to) : "*DELE " + to};
    if (s.renameReplaces) {
        std::vector<std::string> commands = first;
        commands.insert(commands.end(), rename.begin(), rename.end());
        const CURLcode code = s.Commands(commands);
        if (code == CURLE_OK) return;
        // Only a refused command (CURLE_QUOTE_ERROR) leads to the fallback. Any other failure
        // throws.
        if (code != CURLE_QUOTE_ERROR) s.Fail(code, "replacing", to);
        // OpenSSH's server (SFTP version 3) renames only onto a free name, and
        // libssh2 cannot ask it for its atomic posix-rename: from now on the old
        // file goes first, in the same request as the rename.
        s.renameReplaces = false;
        // The chmod already ran in the failed request before the rename, so it is not sent again.
        first.clear();
    }
    // The old file is removed and then the rename follows. Between the two steps "to" is briefly
    // absent.
    std::vector<std::string> commands = first;
    commands.insert(commands.end(), remove.begin(), remove.end());
    commands.insert(commands.end(), rename.begin(), rename.end());
    const CURLcode code = s.Commands(commands);
    if (code != CURLE_OK) s.Fail(code, "replacing", to);
}

void CurlRemote::Remove(const std::string& path) {
    State& s = *state_;
    const CURLcode code = s.Commands({s.IsSftp() ? "*rm " + Quoted(path) : "*DELE " + path});
    if (code != CURLE_OK) s.Fail(code, "removing", path);
}

// True once Replace has switched to removing before renaming, so the replacement is no longer a
// single rename.
bool CurlRemote::ReplacesByRemoving() const { return !state_->renameReplaces; }

}  // namespace mq
