// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/outside_checks.h"

#include <algorithm>

namespace mq {

namespace {

using Verdict = CheckResult::Verdict;

// What the form mailer keeps in its data folder under names this program knows: a
// listing, the file that names the others (PHP, so a server running PHP shows nothing
// of it), and the database and log of a data folder of an earlier version, whose names
// were fixed. The files of a newer one carry random names no one can ask for.
const char* const kDataFiles[] = {"", "mailquill-id.php", "mailquill.sqlite", "receiver.log", "receiver.log.1",
                                  "receiver.log.2"};
// The form mailer's own folder for a data folder it must keep inside itself.
const char* const kPrivateFolder = "mailquill-private/";
// config.php as editors and file managers leave copies of it; config.new.php is written beside a kept one.
const char* const kConfigCopies[] = {"config.php",      "config.new.php",  "config.php~",      "config.php.bak",
                                     "config.php.save", "config.php.orig", ".config.php.swp", "config.php.swp",
                                     "config.new.php~", "config.php.old"};
// The data folder's name in a configuration of the old shape.
const char* const kOldDataName = "mailquill-data";

// Lower-cases ASCII only; used to find server names inside the Server header.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The address up to its path's last "/", without query or fragment.
std::string FolderUrl(const std::string& url) {
    const std::string withoutQuery = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = withoutQuery.find("://");
    const size_t pathStart = scheme == std::string::npos ? std::string::npos : withoutQuery.find('/', scheme + 3);
    if (pathStart == std::string::npos) return withoutQuery + "/";
    return withoutQuery.substr(0, withoutQuery.rfind('/') + 1);
}

// The folder and every folder above it up to the site's root.
std::vector<std::string> FolderAndParents(const std::string& folderUrl) {
    std::vector<std::string> folders;
    const size_t scheme = folderUrl.find("://");
    // Without "://" or a slash after the host there is no root, and the list is empty.
    const size_t root = scheme == std::string::npos ? std::string::npos : folderUrl.find('/', scheme + 3);
    if (root == std::string::npos) return folders;
    std::string folder = folderUrl;
    for (;;) {
        folders.push_back(folder);
        if (folder.size() <= root + 1) break;
        folder = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
    }
    return folders;
}

std::string HtmlDecoded(const std::string& text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#039;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out;
    // A single pass from left to right: "&amp;lt;" becomes "&lt;", not "<". Unknown entities are
    // copied as they stand.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            const std::string_view e(entity);
            if (text.compare(i, e.size(), e) == 0) {
                out += character;
                i += e.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// What to change where a server hands out something private: the language key,
// and the English text. `server` is the Server header's name of it.
struct Advice {
    const char* key;
    std::string text;
};

Advice ServerAdvice(const std::string& server, bool phpSource) {
    const std::string lower = Lower(server);
    const std::string name = server.empty() ? std::string("The web server") : "The web server (" + server + ")";
    // PHP source is tested first, because it means PHP is not running whatever the server.
    // Otherwise the advice is chosen by a substring of the lower-cased header: "Apache/2.4" picks
    // Apache, and an empty header the general advice.
    if (phpSource)
        return {"txtAdvicePhpSource", name + " sends PHP files of the form mailer's folder as text instead of running "
                                             "them: turn PHP on for that folder (or put the form mailer where PHP "
                                             "runs), and remove config.php until then."};
    if (lower.find("apache") != std::string::npos)
        return {"txtAdviceApache", name + " ignores the form mailer's .htaccess files there (AllowOverride None): allow "
                                          "them for that folder (AllowOverride AuthConfig Limit, or All) or deny the "
                                          "folder in its configuration; better, move the data folder out of the "
                                          "served folder and set 'data_dir' in config.php."};
    if (lower.find("nginx") != std::string::npos)
        return {"txtAdviceNginx", name + " reads no .htaccess files: deny the address in its configuration (location "
                                         "^~ /path/ { deny all; }), or move the data folder out of the served folder "
                                         "and set 'data_dir' in config.php."};
    if (lower.find("litespeed") != std::string::npos)
        return {"txtAdviceLiteSpeed", name + " does not apply the form mailer's .htaccess files there: let it read "
                                             "them (or deny the folder in its configuration), or move the data folder "
                                             "out of the served folder."};
    return {"txtAdviceOtherServer", name + " serves it: deny the address in the server's configuration, or move the "
                                           "data folder out of the served folder and set 'data_dir' in config.php."};
}

bool Served(const HttpAnswer& answer) {
    // Only a 2xx answer with a non-empty body counts as handing something out. These requests do
    // not follow redirects, so a 3xx never counts.
    return answer.answered && answer.status >= 200 && answer.status < 300 && !answer.body.empty();
}

void Add(std::vector<CheckResult>& results, Verdict verdict, const char* key, std::string arg1, std::string arg2,
         std::string text, std::string adviceKey = {}) {
    results.push_back({verdict, key, std::move(arg1), std::move(arg2), std::move(text), std::move(adviceKey)});
}

std::string BaseNameOfUrl(const std::string& url) { return url.substr(url.rfind('/') + 1); }

// The status when the server answered, else libcurl's error text.
std::string Failure(const HttpAnswer& answer) {
    return answer.answered ? "HTTP status " + std::to_string(answer.status) : answer.error;
}

}  // namespace

std::vector<LinkTestRow> ParseLinkTest(const std::string& html) {
    std::vector<LinkTestRow> rows;
    // <tr data-check="id"><td>label</td><td class="yes">yes</td><td>detail</td></tr>; the id is newer.
    for (size_t at = html.find("<tr"); at != std::string::npos; at = html.find("<tr", at + 1)) {
        // A row runs from "<tr" to its "</tr>"; a "<tr" without a closing tag ends the scan.
        const size_t end = html.find("</tr>", at);
        if (end == std::string::npos) break;
        const std::string row = html.substr(at, end - at);
        const size_t labelStart = row.find("<td>");
        // The row is skipped unless the tag's closing '>' comes directly before the first "<td>".
        // So rows of header cells, or with whitespace between the tags, are left out.
        if (labelStart == std::string::npos || row.find('>') < labelStart - 1) continue;
        const size_t labelEnd = row.find("</td>", labelStart);
        // The answer cell may carry attributes (class="yes"), so its text starts after the next
        // '>' past the label's "</td>" (+5 skips it). An npos carries down the chain, and any
        // missing piece skips the row.
        const size_t answerStart = labelEnd == std::string::npos ? labelEnd : row.find('>', labelEnd + 5);
        const size_t answerEnd = answerStart == std::string::npos ? answerStart : row.find("</td>", answerStart);
        const size_t detailStart = answerEnd == std::string::npos ? answerEnd : row.find("<td>", answerEnd);
        const size_t detailEnd = detailStart == std::string::npos ? detailStart : row.find("</td>", detailStart);
        if (detailEnd == std::string::npos) continue;
        LinkTestRow parsed{HtmlDecoded(row.substr(labelStart + 4, labelEnd - labelStart - 4)),
                           HtmlDecoded(row.substr(answerStart + 1, answerEnd - answerStart - 1)),
                           HtmlDecoded(row.substr(detailStart + 4, detailEnd - detailStart - 4)), {}};
        const std::string idAttribute = "data-check=\"";
        const size_t id = row.find(idAttribute);
        // The id is taken only from inside the <tr> tag, before the first cell. A link test
        // without data-check leaves the id empty.
        if (id != std::string::npos && id < labelStart) {
            const size_t idEnd = row.find('"', id + idAttribute.size());
            if (idEnd != std::string::npos && idEnd < labelStart)
                parsed.id = HtmlDecoded(row.substr(id + idAttribute.size(), idEnd - id - idAttribute.size()));
        }
        rows.push_back(std::move(parsed));
    }
    return rows;
}

bool ChecksPassed(const std::vector<CheckResult>& results) {
    // An empty list, or one holding only Pass and Note, passes.
    return std::none_of(results.begin(), results.end(), [](const CheckResult& r) { return r.verdict == Verdict::Fail; });
}

std::vector<CheckResult> CheckFromOutside(const CheckInput& input, HttpGetter& http) {
    std::vector<CheckResult> results;

    // The page as it went up, and its libraries beside it.
    const HttpAnswer page = http.Get(input.pageUrl, true);
    // The page is fetched following redirects. Only status 200 counts, and its body must equal the
    // uploaded file byte for byte.
    if (!page.answered || page.status != 200) {
        Add(results, Verdict::Fail, "txtCheckPageMissing", input.pageUrl, Failure(page),
            "The page is not served at " + input.pageUrl + " (" + Failure(page) +
                "): check that its address belongs to the folder it went to.");
    } else if (page.body != input.pageFile) {
        Add(results, Verdict::Fail, "txtCheckPageDiffers", input.pageUrl, {},
            "The page at " + input.pageUrl + " is not the one just published: the address serves another folder, or "
            "a cache in front of the server still holds an old copy.");
    } else {
        Add(results, Verdict::Pass, "txtCheckPageServed", input.pageUrl, {}, "The page is served at " + input.pageUrl + ".");
    }
    const std::string pageFolder = FolderUrl(input.pageUrl);
    size_t missing = 0;
    // libraryBytes is indexed alongside libraries, so both must hold the same count. Each name is
    // resolved against the page's folder.
    for (size_t i = 0; i < input.libraries.size(); ++i) {
        const std::string url = pageFolder + input.libraries[i];
        const HttpAnswer library = http.Get(url, true);
        if (library.answered && library.status == 200 && library.body == input.libraryBytes[i]) continue;
        ++missing;
        Add(results, Verdict::Fail, "txtCheckLibraryMissing", url, Failure(library),
            "The page's copy of a library is not served at " + url + " (" + Failure(library) + ").");
    }
    // The pass line appears only when every library matched, and never when there are none.
    if (!input.libraries.empty() && missing == 0)
        Add(results, Verdict::Pass, "txtCheckLibrariesServed", std::to_string(input.libraries.size()), {},
            "Its " + std::to_string(input.libraries.size()) + " library files are served beside it.");

    // The page must post to the form mailer that went up with it.
    if (!input.publishedFormMailerUrl.empty() && input.formMailerUrl != input.publishedFormMailerUrl)
        Add(results, Verdict::Fail, "txtCheckPostsElsewhere", input.formMailerUrl, input.publishedFormMailerUrl,
            "The page posts to " + input.formMailerUrl + ", but its form mailer went up to " +
                input.publishedFormMailerUrl + ": make that the form's \"Pfad zum FormMailer\" and publish again.");

    // The form mailer's own link test, each of its findings.
    const std::string checkUrl = input.formMailerUrl + "?action=checkurl";
    const HttpAnswer linkTest = http.Get(checkUrl, true);
    // A failed request, or a 200 without a parsable row, leaves no rows. The 200 case is named
    // "not a Mailquill form mailer" in the single failure below.
    const std::vector<LinkTestRow> rows = linkTest.answered && linkTest.status == 200 ? ParseLinkTest(linkTest.body)
                                                                                     : std::vector<LinkTestRow>();
    if (rows.empty()) {
        Add(results, Verdict::Fail, "txtCheckLinkTestMissing", checkUrl, Failure(linkTest),
            "The form mailer's link test does not answer at " + checkUrl + " (" +
                (linkTest.answered && linkTest.status == 200 ? std::string("not a Mailquill form mailer")
                                                             : Failure(linkTest)) +
                ").");
    }
    for (const LinkTestRow& row : rows) {
        // "yes" passes, "no" fails, and any other answer is a Note. Pass and Fail get the detail
        // in parentheses as arg2, while Notes get it bare.
        const Verdict verdict = row.answer == "yes" ? Verdict::Pass : row.answer == "no" ? Verdict::Fail : Verdict::Note;
        const char* key = verdict == Verdict::Note ? "txtCheckLinkTestUnknown" : "txtCheckLinkTestRow";
        const std::string detail = verdict == Verdict::Note || row.detail.empty() ? row.detail : "(" + row.detail + ")";
        Add(results, verdict, key, row.label, detail,
            "Link test: " + row.label + ": " + row.answer + (row.detail.empty() ? "" : " (" + row.detail + ")") +
                (verdict == Verdict::Note ? " The form mailer cannot verify this from inside." : ""));
    }

    // The captcha picture the page shows.
    if (input.captcha) {
        // The page's HTML holds the link with an escaped "&amp;", while the request below uses a
        // plain "&". Example: "?action=captcha&amp;id=42\"" gives id "42", and a page without the
        // link asks for id "1".
        const std::string link = "?action=captcha&amp;id=";
        const size_t at = input.pageFile.find(link);
        std::string id = "1";
        if (at != std::string::npos) {
            const size_t start = at + link.size();
            const size_t end = input.pageFile.find_first_not_of("0123456789", start);
            // When only digits run to the end, find_first_not_of gives npos, which is still
            // greater than `start`; substr then takes the rest.
            if (end > start) id = input.pageFile.substr(start, end - start);
        }
        const std::string url = input.formMailerUrl + "?action=captcha&id=" + id;
        const HttpAnswer picture = http.Get(url, true);
        // The body must begin with the PNG signature; an error page served with status 200 fails.
        if (picture.answered && picture.status == 200 && picture.body.rfind("\x89PNG", 0) == 0)
            Add(results, Verdict::Pass, "txtCheckCaptchaServed", url, {}, "The captcha picture is served.");
        else
            Add(results, Verdict::Fail, "txtCheckCaptchaMissing", url, Failure(picture),
                "The captcha picture is not served at " + url + " (" + Failure(picture) + ").");
    }

    // Nothing private answers with content.
    const std::string mailerFolder =
        FolderUrl(input.publishedFormMailerUrl.empty() ? input.formMailerUrl : input.publishedFormMailerUrl);
    // An empty data name falls back to the fixed name of the old configuration shape.
    const std::string dataName = input.dataName.empty() ? kOldDataName : input.dataName;
    std::vector<std::pair<std::string, bool>> privateAddresses;  // the address, and whether it is a copy of config.php
    // Copies of config.php are asked for only in the form mailer's own folder.
    for (const char* copy : kConfigCopies) privateAddresses.emplace_back(mailerFolder + copy, true);
    // Where the form mailer may have made the data folder: in every folder from its own up
    // to the site's root, and in its private folder (whose listing would name it).
    std::vector<std::string> places = FolderAndParents(mailerFolder);
    places.push_back(mailerFolder + kPrivateFolder);
    privateAddresses.emplace_back(mailerFolder + kPrivateFolder, false);
    for (const std::string& folder : places)
        for (const char* file : kDataFiles) privateAddresses.emplace_back(folder + dataName + "/" + file, false);
    size_t exposed = 0;
    for (const auto& [url, configCopy] : privateAddresses) {
        // Redirects are not followed, so a redirect to a login or error page is not taken for
        // served content.
        const HttpAnswer answer = http.Get(url, false);
        if (!Served(answer)) continue;
        ++exposed;
        const std::string name = BaseNameOfUrl(url);
        // Only these two names are files the form mailer runs. Any other copy is a backup or
        // editor file that a server sends as text.
        const bool live = name == "config.php" || name == "config.new.php";
        Advice advice;
        // "<?php" in the body of a live configuration or of any data address means the server sent
        // PHP source. Other data files get the server's own advice. A live configuration without
        // it printed something, and any other copy should be deleted.
        if (answer.body.find("<?php") != std::string::npos && (live || !configCopy)) advice = ServerAdvice(answer.server, true);
        else if (!configCopy) advice = ServerAdvice(answer.server, false);
        else if (live)
            advice = {"txtAdviceConfigPrints",
                      "It prints something when requested, where a configuration only returns its settings: check it "
                      "on the server."};
        else advice = {"txtAdviceDeleteCopy", "Delete it from the server: it is a copy of config.php, sent as text."};
        Add(results, Verdict::Fail, configCopy ? "txtCheckConfigServed" : "txtCheckDataServed", url, answer.server,
            "Served to anyone: " + url + ". " + advice.text, advice.key);
    }
    // The single pass line reports how many addresses were asked, counting every address built
    // above.
    if (exposed == 0)
        Add(results, Verdict::Pass, "txtCheckNothingPrivate", std::to_string(privateAddresses.size()), {},
            "Nothing private is served (" + std::to_string(privateAddresses.size()) +
                " addresses of the data folder and of copies of config.php asked).");
    return results;
}

}  // namespace mq
