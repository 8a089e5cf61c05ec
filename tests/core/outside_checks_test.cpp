// SPDX-License-Identifier: GPL-3.0-or-later
// The published site checked from outside, against a web server the test plays.
#include <gtest/gtest.h>

#include <map>

#include "publish/outside_checks.h"

namespace outside_checks_test {

using namespace mq;

namespace {

// PlayedServer answers each request from a map keyed by the exact URL string, so a query string,
// an escaped ampersand or a trailing slash makes a different address. It also records every call
// in two parallel vectors: asked[i] and followed[i] describe the same request.
class PlayedServer : public HttpGetter {
public:
    // A URL absent from the map gets a reached 404 with an Apache header, so any check that
    // expects nothing to be served passes unless a case serves that address.
    std::map<std::string, HttpAnswer> answers;  // anything else: 404
    std::vector<std::string> asked;
    std::vector<bool> followed;

    HttpAnswer Get(const std::string& url, bool follow) override {
        // The URL is recorded before the lookup, so unanswered addresses also appear in asked; the
        // first test relies on this to see which folders were probed.
        asked.push_back(url);
        followed.push_back(follow);
        const auto found = answers.find(url);
        if (found != answers.end()) return found->second;
        // The leading true marks the server as reached. The "page unreachable" case stores false
        // with status 0 and an error text instead, and that counts as a missing page just as a 404
        // does.
        return {true, 404, "Apache/2.4.62 (Debian)", "text/html", "<h1>Not Found</h1>", ""};
    }
    // Serve overwrites any earlier answer for the URL, which is how a case turns one passing
    // answer into a faulty one after ServeAll. The server header defaults to Apache and the
    // content type is always text/html.
    void Serve(const std::string& url, std::string body, std::string server = "Apache/2.4.62 (Debian)") {
        answers[url] = {true, 200, std::move(server), "text/html", std::move(body), ""};
    }
};

// The link test's answer for a healthy site has one row marked class "yes" and one marked class
// "no" with the text "unknown". The first test shows the unknown row becomes a Note and not a
// Fail, while the case at 112 shows a "no" row with the value "no" fails.
const char* const kLinkTest =
    "<table>\n<tr><td>Configuration file config.php present</td><td class=\"yes\">yes</td><td></td></tr>\n"
    "<tr><td>Data folder not served to visitors</td><td class=\"no\">unknown</td><td>It lies in the served "
    "folder</td></tr>\n</table>";

CheckInput Site() {
    CheckInput in;
    in.pageUrl = "https://forms.example/kontakt/form.html";
    // The page holds the captcha query with &amp; escaped, but ServeAll answers only the unescaped
    // address, so txtCheckCaptchaServed can pass only if the check unescapes the query before
    // asking.
    in.pageFile = "<html>form ?action=captcha&amp;id=4711 </html>\n";
    in.libraries = {"form_files/jquery/jquery.min.js"};
    // This equals the body ServeAll serves at the library's address, so the served copy matches
    // what was exported.
    in.libraryBytes = {"jquery"};
    in.formMailerUrl = "https://forms.example/kontakt/formmailer/formmail.php";
    // In the healthy site the published form mailer address equals the expected one; the "posts
    // elsewhere" case changes only this field and fails just txtCheckPostsElsewhere.
    in.publishedFormMailerUrl = in.formMailerUrl;
    in.captcha = true;
    // The data folder is probed under this name in every folder from the form mailer's up to the
    // root; when the name is empty, the last part of the second test shows the old name
    // "mailquill-data" is probed instead.
    in.dataName = "mailquill-data-0123";
    return in;
}

void ServeAll(PlayedServer& http, const CheckInput& in) {
    http.Serve(in.pageUrl, in.pageFile);
    http.Serve("https://forms.example/kontakt/form_files/jquery/jquery.min.js", "jquery");
    http.Serve(in.formMailerUrl + "?action=checkurl", kLinkTest);
    // The captcha body starts with a PNG signature; the "captcha broken" case replaces it with
    // plain text and fails txtCheckCaptchaMissing.
    http.Serve(in.formMailerUrl + "?action=captcha&id=4711", "\x89PNG\r\n");
    // config.php runs and shows nothing; the data folder's empty index page shows nothing.
    http.Serve("https://forms.example/kontakt/formmailer/config.php", "");
    // The root-level data folder answers 200 with an empty body and still passes. A folder answer
    // only fails when it lists something, as the "data folder listed" and "private folder listed"
    // cases show.
    http.Serve("https://forms.example/mailquill-data-0123/", "");
}

// Keys are returned in result order, so comparing them with a vector also checks the order in
// which the checks report.
std::vector<std::string> Keys(const std::vector<CheckResult>& results, CheckResult::Verdict verdict) {
    std::vector<std::string> keys;
    for (const CheckResult& r : results)
        if (r.verdict == verdict) keys.push_back(r.key);
    return keys;
}

using Strings = std::vector<std::string>;
using V = CheckResult::Verdict;

}  // namespace

TEST(OutsideChecks, AWholeSitePassesAndWhatTheLinkTestCannotVerifyIsShown) {
    PlayedServer http;
    const CheckInput in = Site();
    ServeAll(http, in);
    // All checks go through http, so after this call asked holds every request CheckFromOutside
    // made.
    const auto results = CheckFromOutside(in, http);
    EXPECT_TRUE(ChecksPassed(results));
    EXPECT_EQ(Keys(results, V::Pass), (Strings{"txtCheckPageServed", "txtCheckLibrariesServed", "txtCheckLinkTestRow",
                                               "txtCheckCaptchaServed", "txtCheckNothingPrivate"}));
    // A Note does not stop ChecksPassed, which was true just above.
    EXPECT_EQ(Keys(results, V::Note), Strings{"txtCheckLinkTestUnknown"});
    // Every folder from the form mailer's up to the root is asked for the data folder; redirects of private
    // addresses are not followed.
    for (const char* folder : {"https://forms.example/kontakt/formmailer/", "https://forms.example/kontakt/", "https://forms.example/",
                               "https://forms.example/kontakt/formmailer/mailquill-private/"}) {
        // Each probe asks for the database file inside the data folder, under each parent folder
        // and under the form mailer's private folder.
        const std::string url = std::string(folder) + "mailquill-data-0123/mailquill.sqlite";
        const auto at = std::find(http.asked.begin(), http.asked.end(), url);
        ASSERT_NE(at, http.asked.end()) << url;
        // The same offset into followed gives the follow flag of that request, because Get pushes
        // to both vectors together.
        EXPECT_FALSE(http.followed[at - http.asked.begin()]);
    }
    // The data folder's own address is asked exactly once, even though several checks probe paths
    // below it.
    EXPECT_EQ(std::count(http.asked.begin(), http.asked.end(), "https://forms.example/mailquill-data-0123/"), 1);
}

// Each case starts from the passing site, makes one change and expects exactly one Fail key, so a
// single fault must not spill into other checks' verdicts.
TEST(OutsideChecks, EachFaultOfThePublishedSiteFailsItsCheck) {
    const struct {
        const char* name;
        std::function<void(PlayedServer&, CheckInput&)> change;
        const char* failed;
    } cases[] = {
        {"page missing", [](PlayedServer& h, CheckInput& in) { h.answers.erase(in.pageUrl); }, "txtCheckPageMissing"},
        {"page unreachable", [](PlayedServer& h, CheckInput& in) { h.answers[in.pageUrl] = {false, 0, {}, {}, {}, "refused"}; },
         "txtCheckPageMissing"},
        {"an old page", [](PlayedServer& h, CheckInput& in) { h.Serve(in.pageUrl, "old"); }, "txtCheckPageDiffers"},
        {"library missing", [](PlayedServer& h, CheckInput&) { h.answers.erase("https://forms.example/kontakt/form_files/jquery/jquery.min.js"); },
         "txtCheckLibraryMissing"},
        {"posts elsewhere", [](PlayedServer&, CheckInput& in) { in.publishedFormMailerUrl = "https://forms.example/m/formmail.php"; },
         "txtCheckPostsElsewhere"},
        {"no link test", [](PlayedServer& h, CheckInput& in) { h.Serve(in.formMailerUrl + "?action=checkurl", "<p>hello</p>"); },
         "txtCheckLinkTestMissing"},
        {"a finding says no", [](PlayedServer& h, CheckInput& in) {
             // Replacing the whole table with one "no" row both removes the unknown row's note and
             // fails txtCheckLinkTestRow.
             h.Serve(in.formMailerUrl + "?action=checkurl", "<tr><td>Data folder writable</td><td class=\"no\">no</td><td>x</td></tr>");
         },
         "txtCheckLinkTestRow"},
        {"captcha broken", [](PlayedServer& h, CheckInput& in) { h.Serve(in.formMailerUrl + "?action=captcha&id=4711", "GD missing"); },
         "txtCheckCaptchaMissing"},
        {"data folder listed", [](PlayedServer& h, CheckInput&) { h.Serve("https://forms.example/kontakt/mailquill-data-0123/", "<ul><li>x</li></ul>"); },
         "txtCheckDataServed"},
        {"database served", [](PlayedServer& h, CheckInput&) { h.Serve("https://forms.example/mailquill-data-0123/mailquill.sqlite", "SQLite format 3"); },
         "txtCheckDataServed"},
        {"private folder listed", [](PlayedServer& h, CheckInput&) {
             // A listing of the private folder that links to the data folder counts as the data
             // being served.
             h.Serve("https://forms.example/kontakt/formmailer/mailquill-private/", "<a href=\"mailquill-data-0123/\">");
         },
         "txtCheckDataServed"},
        {"config.php as source", [](PlayedServer& h, CheckInput&) { h.Serve("https://forms.example/kontakt/formmailer/config.php", "<?php return [];"); },
         "txtCheckConfigServed"},
        {"an editor's backup", [](PlayedServer& h, CheckInput&) { h.Serve("https://forms.example/kontakt/formmailer/config.php~", "'password' => 'x'"); },
         "txtCheckConfigServed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayedServer http;
        CheckInput in = Site();
        ServeAll(http, in);
        // The change runs after ServeAll so that erase and Serve act on answers already in place.
        c.change(http, in);
        const auto results = CheckFromOutside(in, http);
        EXPECT_FALSE(ChecksPassed(results));
        const Strings failed = Keys(results, V::Fail);
        EXPECT_EQ(failed, Strings{c.failed});
    }
    // Without a captcha its picture is not asked for; an old configuration's data folder is looked for by its old name.
    PlayedServer http;
    // This part runs outside the loop with a fresh server and site, so none of the cases' changes
    // carry over.
    CheckInput in = Site();
    ServeAll(http, in);
    in.captcha = false;
    in.dataName.clear();
    // With dataName cleared, this log under the old folder name is the only fault, and it fails
    // the data check.
    http.Serve("https://forms.example/kontakt/mailquill-data/receiver.log", "log");
    const auto results = CheckFromOutside(in, http);
    EXPECT_EQ(Keys(results, V::Fail), Strings{"txtCheckDataServed"});
    // No captcha picture is requested when captcha is false; the page's own address contains no
    // "captcha", so any match here would be the picture request.
    EXPECT_EQ(std::count_if(http.asked.begin(), http.asked.end(), [](const std::string& u) { return u.find("captcha") != std::string::npos; }), 0);
}

// Each case serves one private file with a given Server header. The Fail whose arg1 is that URL
// must carry the advice text, the advice key, and the header echoed in arg2.
TEST(OutsideChecks, AServerThatServesSomethingPrivateIsNamedWithWhatToChange) {
    const struct {
        const char* server;
        const char* url;
        const char* body;
        const char* advice;
        const char* adviceKey;
    } cases[] = {
        {"Apache/2.4.62", "https://forms.example/mailquill-data-0123/mailquill.sqlite", "db", "(AllowOverride None)",
         "txtAdviceApache"},
        {"nginx/1.22.1", "https://forms.example/mailquill-data-0123/mailquill.sqlite", "db", "nginx/1.22.1) reads no .htaccess",
         "txtAdviceNginx"},
        {"LiteSpeed", "https://forms.example/mailquill-data-0123/", "listing", "does not apply the form mailer's .htaccess",
         "txtAdviceLiteSpeed"},
        {"", "https://forms.example/mailquill-data-0123/", "listing", "The web server serves it", "txtAdviceOtherServer"},
        {"Apache", "https://forms.example/kontakt/formmailer/config.new.php", "<?php return [];", "instead of running them",
         "txtAdvicePhpSource"},
        {"Apache", "https://forms.example/kontakt/formmailer/config.php", "Notice: x", "prints something",
         "txtAdviceConfigPrints"},
        {"Apache", "https://forms.example/kontakt/formmailer/.config.php.swp", "b0VIM", "Delete it from the server",
         "txtAdviceDeleteCopy"},
        {"Apache", "https://forms.example/kontakt/formmailer/mailquill-private/mailquill-data-0123/mailquill-id.php",
         "<?php return 'f00';", "instead of running them", "txtAdvicePhpSource"},
    };
    for (const auto& c : cases) {
        PlayedServer http;
        const CheckInput in = Site();
        ServeAll(http, in);
        // The third argument becomes the Server header; the empty one falls to
        // txtAdviceOtherServer.
        http.Serve(c.url, c.body, c.server);
        const auto results = CheckFromOutside(in, http);
        bool named = false;
        for (const CheckResult& r : results)
            if (r.verdict == V::Fail && r.arg1 == c.url)
                named = r.text.find(c.advice) != std::string::npos && r.adviceKey == c.adviceKey && r.arg2 == c.server;
        EXPECT_TRUE(named) << c.url << " " << c.server;
    }
}

}  // namespace outside_checks_test
