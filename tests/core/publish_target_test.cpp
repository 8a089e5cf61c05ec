// SPDX-License-Identifier: GPL-3.0-or-later
// A publish target as the user writes it, and what the program derives from it.
#include <gtest/gtest.h>

#include "publish/target_address.h"

namespace publish_target_test {

using namespace mq;

TEST(PublishTarget, TheNotationNamesProtocolLoginServerPortAndFolder) {
    const struct {
        const char* text;
        PublishProtocol protocol;
        const char* user;
        const char* host;
        int port;  // as stored: 0 for the protocol's own
        const char* folder;
    } cases[] = {
        {"sftp://me@Example.COM/var/www/html/", PublishProtocol::Sftp, "me", "example.com", 0, "/var/www/html/"},
        {"sftp://me@host:2222/~/www", PublishProtocol::Sftp, "me", "host", 2222, "www/"},
        {"sftp://host", PublishProtocol::Sftp, "", "host", 0, ""},
        {"sftp://host:22/", PublishProtocol::Sftp, "", "host", 0, "/"},
        {"sftp://host/~", PublishProtocol::Sftp, "", "host", 0, ""},
        {"FTPES://web@site.example@ftp.example.com/public_html/kontakt/", PublishProtocol::FtpsExplicit,
         "web@site.example", "ftp.example.com", 0, "/public_html/kontakt/"},
        {"ftps://u@h:990/x", PublishProtocol::FtpsImplicit, "u", "h", 0, "/x/"},
        {"ftps://u@h:21/x", PublishProtocol::FtpsImplicit, "u", "h", 21, "/x/"},
        {"ftp://u%40x@h/a%20b/", PublishProtocol::Ftp, "u@x", "h", 0, "/a b/"},
        {"sftp://u@[::1]:2022/srv//./site\\sub", PublishProtocol::Sftp, "u", "::1", 2022, "/srv/site/sub/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PublishTarget target;
        target.pageUrl = "https://kept.example/";
        std::string error;
        ASSERT_TRUE(ParseServerAddress(c.text, target, error)) << error;
        EXPECT_EQ(target.protocol, c.protocol);
        EXPECT_EQ(target.user, c.user);
        EXPECT_EQ(target.host, c.host);
        EXPECT_EQ(target.port, c.port);
        EXPECT_EQ(target.pageFolder, c.folder);
        EXPECT_EQ(target.pageUrl, "https://kept.example/");
        // Written back, it reads the same.
        PublishTarget again;
        ASSERT_TRUE(ParseServerAddress(ServerAddress(target), again, error)) << ServerAddress(target);
        EXPECT_EQ(again.protocol, target.protocol);
        EXPECT_EQ(again.user, target.user);
        EXPECT_EQ(again.host, target.host);
        EXPECT_EQ(again.port, target.port);
        EXPECT_EQ(again.pageFolder, target.pageFolder);
    }
    PublishTarget target;
    target.host = "h";
    target.user = "a@b:c";
    target.pageFolder = "www/";
    EXPECT_EQ(ServerAddress(target), "sftp://a%40b%3Ac@h/~/www/");
    target.user.clear();
    target.pageFolder = "/var/www/";
    EXPECT_EQ(ServerAddress(target), "sftp://h/var/www/");
    target.pageFolder.clear();
    target.protocol = PublishProtocol::FtpsImplicit;
    target.port = 2121;
    EXPECT_EQ(ServerAddress(target), "ftps://h:2121/~/");
}

TEST(PublishTarget, AddressesThatAreNoneAreRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"www.example.com/folder", "is not a server address"},
        {"http://host/", "is not one of sftp"},
        {"sftp://me:secret@host/", "a password does not belong"},
        {"sftp://host:0/", "is not a port"},
        {"sftp://host:65536/", "is not a port"},
        {"sftp://host:22x/", "is not a port"},
        {"sftp://host:/", "is not a port"},
        {"sftp://@/", "names no server"},
        {"sftp://[::1/", "lacks its \"]\""},
        {"sftp://[::1]x/", "is not a server name with a port"},
        {"sftp://host/a\nb", "control character"},
        {"sftp://u@h[::1]:22/", "is not a server's name"},
        {"sftp://u@h st/", "is not a server's name"},
        {"sftp://u@h?x/", "is not a server's name"},
        {"sftp://[h.example]/", "is not a server's name"},
    };
    for (const auto& c : cases) {
        PublishTarget target;
        std::string error;
        EXPECT_FALSE(ParseServerAddress(c.text, target, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(target, PublishTarget{}) << "nothing of a refused address is kept";
    }
    PublishTarget edge;
    std::string error;
    EXPECT_TRUE(ParseServerAddress("sftp://h:65535/", edge, error));
    EXPECT_EQ(edge.port, 65535);
    EXPECT_TRUE(ParseServerAddress("sftp://h:1/", edge, error));
    EXPECT_EQ(edge.port, 1);
}

TEST(PublishTarget, ThePageAndTheFormMailerGetTheirNamesFoldersAndAddresses) {
    PublishTarget t;
    t.host = "h";
    t.pageFolder = "/var/www/kontakt";
    t.pageUrl = "https://www.example.com/kontakt/Formular%20neu.html?x=1#y";
    EXPECT_EQ(PageFolderOf(t), "/var/www/kontakt/");
    EXPECT_EQ(FormMailerFolderOf(t), "/var/www/kontakt/formmailer/");
    EXPECT_EQ(PageFileName(t), "Formular neu.html");
    EXPECT_EQ(PageFolderUrl(t), "https://www.example.com/kontakt/");
    EXPECT_EQ(FormMailerUrlOf(t), "https://www.example.com/kontakt/formmailer/formmail.php");

    t.formMailerFolder = "/var/www/kontakt/Post Stelle/";
    EXPECT_EQ(FormMailerUrlOf(t), "https://www.example.com/kontakt/Post%20Stelle/formmail.php");
    // What an address holds as it is stays as it is.
    t.formMailerFolder = "/var/www/kontakt/Az09-._~/";
    EXPECT_EQ(FormMailerUrlOf(t), "https://www.example.com/kontakt/Az09-._~/formmail.php");
    // Not below the page: only the target's own address can tell.
    t.formMailerFolder = "/var/www/mailer";
    EXPECT_EQ(FormMailerUrlOf(t), "");
    t.formMailerUrl = "https://www.example.com/mailer/formmail.php";
    EXPECT_EQ(FormMailerUrlOf(t), t.formMailerUrl);

    const struct {
        const char* url;
        const char* name;
    } names[] = {
        {"http://h/", "index.html"},     {"http://h", "index.html"},         {"https://h:8443/a/b.htm", "b.htm"},
        {"http://h/a/%2E%2E", ""},        {"http://h/a/x%2Fy.html", ""},      {"ftp://h/a.html", ""},
        {"https:///a.html", ""},          {"http://h/a b.html", ""},          {"http://h/x%0Ay.html", ""},
    };
    for (const auto& n : names) {
        PublishTarget page;
        page.pageUrl = n.url;
        EXPECT_EQ(PageFileName(page), n.name) << n.url;
    }
}

TEST(PublishTarget, ProblemsNameWhatKeepsATargetFromBeingPublishedTo) {
    auto keys = [](const PublishTarget& t) {
        std::vector<std::string> found;
        for (const TargetProblem& p : TargetProblems(t)) found.push_back(p.key);
        return found;
    };
    PublishTarget t;
    EXPECT_EQ(keys(t), (std::vector<std::string>{"txtPublishNoServer", "txtPublishNoPageUrl", "txtPublishNoFormMailerUrl"}));
    t.host = "h";
    t.pageUrl = "https://h/p.html";
    EXPECT_TRUE(keys(t).empty());
    for (const char* bad : {"h/x", "h x", "[::1]", "h:22"}) {
        PublishTarget b = t;
        b.host = bad;
        EXPECT_EQ(keys(b), (std::vector<std::string>{"txtPublishBadServer"})) << bad;
    }
    for (const char* good : {"::1", "fe80::1", "::9", "2001:db8::09af", "m\xC3\xBCller.example", "a_b-c.example",
                             "web09.example", "192.0.2.9"}) {
        PublishTarget g = t;
        g.host = good;
        EXPECT_TRUE(keys(g).empty()) << good;
    }
    t.login = PublishLogin::KeyFile;
    EXPECT_EQ(keys(t), (std::vector<std::string>{"txtPublishNoKeyFile"}));
    // FTP logs in with a password whatever the target says of keys.
    t.protocol = PublishProtocol::FtpsExplicit;
    EXPECT_TRUE(keys(t).empty());
    t.pageUrl = "https://h/a/..";
    EXPECT_EQ(keys(t), (std::vector<std::string>{"txtPublishNoPageName"}));
}

}  // namespace publish_target_test
