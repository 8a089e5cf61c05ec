// SPDX-License-Identifier: GPL-3.0-or-later
// What publishing reads from the server and keeps in the data folder: the
// record of the last publish, directory listings, the link test's answer, the
// known host keys and pinned certificates. All of it is outside input.
#include <gtest/gtest.h>

#include <fstream>

#include "persistence/file_io.h"
#include "publish/curl_remote.h"
#include "publish/hashing.h"
#include "publish/known_servers.h"
#include "publish/manifest.h"
#include "publish/outside_checks.h"
#include "test_support.h"

namespace publish_records_test {

using namespace mq;

// Exercises what publishing reads back: the publish record, parsed by ParseManifest and written by
// ManifestText, temporary file names, server directory listings, the link test's HTML table,
// fingerprints, and the KnownServers store of host keys and pinned certificates. The parsers get
// strings built in memory. The KnownServers tests work in a fresh mqtest::TempDir and read the
// written files back with ReadWholeFile, so each Trust, Accept or Pin call must have reached the
// file before the next check. kSha has the shape ParseManifest demands of a digest: 64 lower-case
// hex characters.
const std::string kSha(64, 'a');

TEST(PublishRecord, ReadsBackWhatItWrote) {
    Manifest m;
    m.unfinished = true;
    // A file key is a root, page or mailer, a colon, then a path under that root; the blank checks
    // that names with spaces survive the round trip.
    m.files["page:kontakt formular.html"] = {kSha, 1234};
    m.files["mailer:lib/Config.php"] = {std::string(64, '0'), 0};
    // Pending entries must be temporary names as TemporaryName builds them; the refused cases in
    // the next test show that any other name is rejected.
    m.pending = {"page:.kontakt formular.mailquill-new.html", "mailer:lib/.Config.mailquill-new.php"};
    const std::string text = ManifestText(m);
    // rfind from position 0 only matches at the very start, so this asserts that the text opens
    // with the version line and then the state line for an unfinished publish.
    EXPECT_EQ(text.rfind("mailquill-publish 1\nstate unfinished\n", 0), 0u);
    Manifest read;
    ASSERT_TRUE(ParseManifest(text, read));
    EXPECT_TRUE(read.unfinished);
    EXPECT_EQ(read.files.size(), 2u);
    EXPECT_EQ(read.files["page:kontakt formular.html"].size, 1234u);
    EXPECT_EQ(read.pending, m.pending);
    // Writing what was read gives the same bytes, so the text has a single spelling for each
    // record and its entries come out in a stable order.
    EXPECT_EQ(ManifestText(read), text);
    // read still holds the two files from the first parse, and they are gone afterwards, so a
    // successful parse replaces the caller's contents instead of merging into them.
    EXPECT_TRUE(ParseManifest("mailquill-publish 1\nstate complete\n", read));
    EXPECT_FALSE(read.unfinished);
    EXPECT_TRUE(read.files.empty());
}

TEST(PublishRecord, AnythingElseIsNotReadAndChangesNothing) {
    const std::string head = "mailquill-publish 1\nstate complete\n";
    // Refused cases include a size of -1, a size too large for 64 bits, paths with no root or an
    // unknown root, absolute paths, "..", doubled slashes, backslashes, carriage returns and lines
    // of unknown kind.
    const std::string cases[] = {
        "",
        "mailquill-publish 2\nstate complete\n",
        "mailquill-publish 1\n",                                    // no state
        "mailquill-publish 1\nstate done\n",
        head + "file " + kSha + " 12\n",                             // no path
        head + "file " + kSha.substr(1) + " 12 page:a.html\n",       // a short digest
        head + "file " + std::string(64, 'A') + " 12 page:a.html\n",  // not lower-case hex
        head + "file " + kSha + " -1 page:a.html\n",
        head + "file " + kSha + " 99999999999999999999 page:a.html\n",
        head + "file " + kSha + " 12 a.html\n",                      // no root
        head + "file " + kSha + " 12 www:a.html\n",
        head + "file " + kSha + " 12 page:/etc/passwd\n",
        head + "file " + kSha + " 12 page:../config.php\n",
        head + "file " + kSha + " 12 mailer:lib/../../x\n",
        head + "file " + kSha + " 12 page:a//b\n",
        head + "file " + kSha + " 12 page:a\\b\n",
        head + "file " + kSha + " 12 page:a\rb\n",
        // Only temporary files of this program may be named for removal.
        head + "pending page:contact.html\n",
        head + "pending mailer:config.php\n",
        head + "pending page:../.x.mailquill-new\n",
        head + "pending mailer:.config.php\n",
        head + "pending page:.x.mailquill-new.tar.gz\n",
        head + "something else\n",
    };
    for (const std::string& text : cases) {
        // The manifest starts with one entry and must still hold exactly that entry after a
        // refused parse, so a bad record neither clears nor partly fills the caller's data.
        Manifest m;
        m.files["page:kept"] = {kSha, 1};
        EXPECT_FALSE(ParseManifest(text, m)) << text;
        EXPECT_EQ(m.files.size(), 1u) << text;
    }
}

TEST(PublishRecord, TemporaryNamesLieBesideTheirFilesKeepTheirExtensionAndAreKnownAgain) {
    // A dot goes before the base name and the marker before the last extension, so "jquery.min.js"
    // splits at its last dot into "jquery.min" and ".js".
    EXPECT_EQ(TemporaryName("/var/www/form.html"), "/var/www/.form.mailquill-new.html");
    EXPECT_EQ(TemporaryName("page:lib/jquery.min.js"), "page:lib/.jquery.min.mailquill-new.js");
    // A PHP file stays one: a server runs it rather than showing the settings in it.
    EXPECT_EQ(TemporaryName("mailer:config.php"), "mailer:.config.mailquill-new.php");
    // A leading dot does not begin an extension, so ".htaccess" keeps its whole name after the
    // added dot, with the marker after it.
    EXPECT_EQ(TemporaryName("mailer:data/.htaccess"), "mailer:data/..htaccess.mailquill-new");
    EXPECT_EQ(TemporaryName("page:LICENSE"), "page:.LICENSE.mailquill-new");
    for (const char* path : {"page:x", "page:a/b.c.d", "mailer:.htaccess", "page:x.y"})
        EXPECT_TRUE(IsTemporaryName(TemporaryName(path))) << path;
    // Near misses that must not be taken for temporary files: no leading dot, an empty base name,
    // a cut-off marker, a trailing dot, two extensions after the marker, a plain hidden file, and
    // a marker with no base name in front of it.
    for (const char* path : {"page:x.mailquill-new", "page:..mailquill-new", "page:.x.mailquill-ne", "page:.x.mailquill-new.",
                             "page:.x.mailquill-new.a.b", "page:.config.php", "page:.mailquill-new.php"})
        EXPECT_FALSE(IsTemporaryName(path)) << path;
}

TEST(Listing, LsAndDosShapesGiveNamesKindsSizesAndPermissions) {
    // The listing mixes ls -l lines ending in CRLF or LF with DOS-style lines; ".", "..", the
    // "total" line and the line that fits neither shape are dropped, which leaves seven entries.
    const std::string listing =
        "drwxr-xr-x    2 web  web      4096 Dec 14 18:33 .\r\n"
        "drwxr-xr-x    4 root root     4096 Dec 14 18:33 ..\r\n"
        "-rw-r-----    1 web  web      1234 Dec 14 18:33 config.php\r\n"
        "-rw-r--r--    1 web  web         0 Jan  1  2024 name with  two blanks.html\n"
        "drwxr-x--x    2 web  web      4096 Dec 14 18:33 lib\n"
        "lrwxrwxrwx    1 web  web        11 Dec 14 18:33 link -> target.html\n"
        "-rwsr-xr-T    1 web  web        12 Dec 14 18:33 odd\n"
        "total 12\n"
        "garbage line\n"
        "12-14-26  06:33PM       <DIR>          images\n"
        "12-14-26  06:33PM                 2048 dos file.txt\n";
    const std::vector<RemoteEntry> entries = ParseListing(listing);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].name, "config.php");
    EXPECT_EQ(entries[0].size, 1234u);
    // rw-r----- gives owner 6, group 4 and others 0, so 0640.
    EXPECT_EQ(entries[0].mode, 0640);
    EXPECT_FALSE(entries[0].folder);
    // The name is everything after the date, so the doubled blank inside it survives.
    EXPECT_EQ(entries[1].name, "name with  two blanks.html");
    EXPECT_EQ(entries[1].size, 0u);
    EXPECT_TRUE(entries[2].folder);
    EXPECT_EQ(entries[2].name, "lib");
    // A folder gets no size, even though the listing shows 4096.
    EXPECT_EQ(entries[2].size, std::nullopt);
    EXPECT_EQ(entries[2].mode, 0751);
    // The " -> target.html" part is cut off, leaving the link's own name.
    EXPECT_EQ(entries[3].name, "link");
    EXPECT_EQ(entries[3].size, std::nullopt) << "a link's size is its target's name";
    // rws counts as 7 and r-T as 4; the setuid and sticky bits themselves are dropped, so the mode
    // is 0754.
    EXPECT_EQ(entries[4].mode, 0754);
    EXPECT_EQ(entries[5].name, "images");
    EXPECT_TRUE(entries[5].folder);
    EXPECT_EQ(entries[6].name, "dos file.txt");
    EXPECT_EQ(entries[6].size, 2048u);
    EXPECT_TRUE(ParseListing("").empty());
    // A size field that is not digits leaves the size empty, but the line still yields an entry.
    EXPECT_TRUE(ParseListing("-rw-r--r-- 1 a b x Dec 1 1 n\n")[0].size == std::nullopt);
}

TEST(Listing, TheLoginFolderIsAbsoluteAndEndsWithASlash) {
    // An absolute path keeps its leading slash and gets a trailing slash only when it has none.
    EXPECT_EQ(LoginFolderFrom("/home/web"), "/home/web/");
    EXPECT_EQ(LoginFolderFrom("/"), "/");
    EXPECT_EQ(LoginFolderFrom("/srv/ftp/"), "/srv/ftp/");
    // What is not a path from the root counts as the root (a chrooted FTP login, a drive name).
    EXPECT_EQ(LoginFolderFrom("C:/inetpub"), "/");
    EXPECT_EQ(LoginFolderFrom(""), "/");
    EXPECT_EQ(LoginFolderFrom(nullptr), "/");
}

TEST(LinkTest, EveryFindingIsReadWithItsAnswerAndDetail) {
    const std::string html =
        "<p>Mailquill form mailer, version 1.0.</p>\n<table>\n"
        "<tr><td>Configuration file config.php present</td><td class=\"yes\">yes</td><td></td></tr>\n"
        "<tr><td>Data folder writable</td><td class=\"no\">no</td><td>The data folder cannot be created; the "
        "server&#039;s error log names the places tried &amp; why.</td></tr>\n"
        "<tr><td>Data folder not served to visitors</td><td class=\"no\">unknown</td><td>It lies in the served "
        "folder &lt;x&gt;</td></tr>\n"
        "<tr data-check=\"memory_limit\"><td>PHP&#039;s memory_limit fits</td><td class=\"yes\">yes</td><td></td></tr>\n"
        "<tr><th>a heading</th></tr>\n"
        "<tr><td>broken row</td>\n"
        "</table>\n";
    // A row counts when it has a label cell, an answer cell and a detail cell; the heading row and
    // the row missing cells are skipped, which gives four rows.
    const std::vector<LinkTestRow> rows = ParseLinkTest(html);
    ASSERT_EQ(rows.size(), 4u);
    // The id comes from the row's data-check attribute and is empty when the row has none.
    EXPECT_EQ(rows[3].id, "memory_limit");
    EXPECT_EQ(rows[3].label, "PHP's memory_limit fits");
    EXPECT_EQ(rows[3].answer, "yes");
    EXPECT_EQ(rows[0].id, "");
    EXPECT_EQ(rows[0].label, "Configuration file config.php present");
    EXPECT_EQ(rows[0].answer, "yes");
    EXPECT_EQ(rows[0].detail, "");
    EXPECT_EQ(rows[1].answer, "no");
    EXPECT_EQ(rows[1].detail, "The data folder cannot be created; the server's error log names the places tried & why.");
    // The answer comes from the cell's text, not its class: this cell's class is "no" but its
    // answer is "unknown".
    EXPECT_EQ(rows[2].answer, "unknown");
    // Entities such as &lt;, &gt;, &amp; and &#039; are decoded in labels and details.
    EXPECT_EQ(rows[2].detail, "It lies in the served folder <x>");
    EXPECT_TRUE(ParseLinkTest("<html>Not found</html>").empty());
}

TEST(Fingerprints, AreShownAsOpenSshAndOpenSslShowThem) {
    // The SHA-256 of "abc", as ssh-keygen -l and openssl x509 -fingerprint would show it.
    EXPECT_EQ(OpenSshFingerprint("abc"), "SHA256:ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0");
    // The certificate form uses upper-case hex pairs joined by colons, while Sha256Hex gives
    // lower-case hex with no separators.
    EXPECT_EQ(CertificateFingerprint("abc"),
              "BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// An SSH host key blob: its type as an SSH string, then the key.
std::string KeyBlob(const std::string& type, const std::string& key) {
    // The type's length is a four-byte big-endian prefix and only its lowest byte is set, so this
    // helper serves type names of up to 255 bytes, such as the 7 and 11 bytes used here.
    std::string blob(4, '\0');
    blob[3] = static_cast<char>(type.size());
    return blob + type + key;
}

ServerIdentity HostKey(const std::string& host, int port, const std::string& blob) {
    // The fingerprint is computed from the blob, so the trusted entry carries the value that
    // CheckHostKey later returns in kept.
    return {ServerIdentity::Kind::HostKey, host, port, "", blob, OpenSshFingerprint(blob), {}, {}, {}};
}

TEST(KnownServers, AHostKeyIsUnknownUntilTrustedAndChangedWhenAnotherComes) {
    mqtest::TempDir data;
    const KnownServers known(data.Folder());
    const std::string key = KeyBlob("ssh-ed25519", std::string(32, '\x11'));
    const std::string other = KeyBlob("ssh-ed25519", std::string(32, '\x22'));
    const std::string rsa = KeyBlob("ssh-rsa", std::string(64, '\x33'));
    EXPECT_EQ(known.CheckHostKey("h", 22, key), KnownServers::Match::Unknown);
    known.TrustHostKey(HostKey("h", 22, key));
    known.TrustHostKey(HostKey("h", 2222, other));
    // A key for port 22 is written under the bare host name, while other ports use "[host]:port";
    // the port-2222 line comes after a newline, so it follows the port-22 line.
    EXPECT_EQ(ReadWholeFile(known.HostKeysFile()).substr(0, 14), "h ssh-ed25519 ");
    EXPECT_NE(ReadWholeFile(known.HostKeysFile()).find("\n[h]:2222 ssh-ed25519 "), std::string::npos);
    EXPECT_EQ(known.CheckHostKey("h", 22, key), KnownServers::Match::Known);
    EXPECT_EQ(known.CheckHostKey("h", 2222, other), KnownServers::Match::Known);
    std::string kept;
    // On Changed, kept receives the fingerprint of the stored key so that it can be shown beside
    // the new one.
    EXPECT_EQ(known.CheckHostKey("h", 22, other, &kept), KnownServers::Match::Changed);
    EXPECT_EQ(kept, OpenSshFingerprint(key));
    // A key of another type is no way around a kept one.
    EXPECT_EQ(known.CheckHostKey("h", 22, rsa), KnownServers::Match::Changed);
    // Another host with the same key is Unknown, not Changed, because entries are matched by host
    // and port.
    EXPECT_EQ(known.CheckHostKey("h2", 22, key), KnownServers::Match::Unknown);
    // Accepting the new key replaces the old one for that port only.
    known.Accept(HostKey("h", 22, rsa));
    EXPECT_EQ(known.CheckHostKey("h", 22, rsa), KnownServers::Match::Known);
    EXPECT_EQ(known.CheckHostKey("h", 22, key), KnownServers::Match::Changed);
    EXPECT_EQ(known.CheckHostKey("h", 2222, other), KnownServers::Match::Known);
}

TEST(KnownServers, TheUsersOwnLinesStayAndForeignOnesAreLeftAlone) {
    mqtest::TempDir data;
    const KnownServers known(data.Folder());
    const std::string key = KeyBlob("ssh-ed25519", std::string(32, '\x11'));
    {
        // A comment, a hashed-host line, a @cert-authority line and a line naming two hosts
        // separated by a comma.
        std::ofstream file(known.HostKeysFile());
        file << "# mine\n|1|hashed= ssh-ed25519 AAAA\n@cert-authority *.example ssh-ed25519 AAAA\n"
             << "other,h ssh-ed25519 " << "AAAAC3NzaC1lZDI1NTE5AAAAIBERERERERERERERERERERERERERERERERERERERERER\n";
    }
    // The comma-separated line is read for host "other", and its stored key is not this one, so
    // the result is Changed.
    EXPECT_EQ(known.CheckHostKey("other", 22, key), KnownServers::Match::Changed);
    known.TrustHostKey(HostKey("x", 22, key));
    const std::string text = ReadWholeFile(known.HostKeysFile());
    // Trusting another host adds a line and leaves the existing lines unchanged and in their order
    // at the start.
    EXPECT_EQ(text.rfind("# mine\n|1|hashed= ssh-ed25519 AAAA\n@cert-authority *.example ssh-ed25519 AAAA\nother,h ", 0), 0u);
    EXPECT_EQ(KnownServers::KeyTypeOf(key), "ssh-ed25519");
    // KeyTypeOf returns empty when the blob is shorter than the four-byte length, when the length
    // runs past the end (5 against 2 bytes), or when the type holds a byte such as \x01.
    EXPECT_EQ(KnownServers::KeyTypeOf("ab"), "");
    EXPECT_EQ(KnownServers::KeyTypeOf(std::string("\0\0\0\x05" "ab", 6)), "");
    EXPECT_EQ(KnownServers::KeyTypeOf(std::string("\0\0\0\x02" "a\x01", 6)), "");
}

TEST(KnownServers, ACertificateIsPinnedForItsHostAndPort) {
    mqtest::TempDir data;
    const KnownServers known(data.Folder());
    ServerIdentity cert{ServerIdentity::Kind::Certificate, "ftp.h", 990, "certificate", {}, "AA:BB", {}, {}, {}};
    EXPECT_FALSE(known.HasPinnedCertificate("ftp.h", 990));
    EXPECT_EQ(known.CheckCertificate("ftp.h", 990, "AA:BB"), KnownServers::Match::Unknown);
    known.Accept(cert);
    EXPECT_TRUE(known.HasPinnedCertificate("ftp.h", 990));
    // A pin holds only for the port it was made for, so port 21 of the same host has none.
    EXPECT_FALSE(known.HasPinnedCertificate("ftp.h", 21));
    EXPECT_EQ(known.CheckCertificate("ftp.h", 990, "AA:BB"), KnownServers::Match::Known);
    std::string kept;
    EXPECT_EQ(known.CheckCertificate("ftp.h", 990, "CC:DD", &kept), KnownServers::Match::Changed);
    EXPECT_EQ(kept, "AA:BB");
    cert.fingerprint = "CC:DD";
    known.PinCertificate(cert);
    // PinCertificate replaces the old pin, so the file holds one line, with the host in brackets
    // even for this port.
    EXPECT_EQ(ReadWholeFile(known.CertificatesFile()), "[ftp.h]:990 CC:DD\n");
}

}  // namespace publish_records_test
