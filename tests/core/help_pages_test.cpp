// SPDX-License-Identifier: GPL-3.0-or-later
// The designer's help: HTML pages beside the program, one folder per interface language,
// opened in the user's browser. They must work without a network and without the source
// tree: every language has the same pages, every link and picture leads to a file that is
// installed with them, nothing is asked of another host, and each page is readable with a
// screen reader (language, landmark, headings in order, text alternatives).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"

namespace help_pages_test {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLanguages = {"de", "en", "fr", "it"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One start tag of a page: its name in lower case and its attributes (names in lower case).
struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// The start tags of a page in document order. Comments are skipped, and so is the text of
// script and style elements, which may hold a "<" that starts no tag.
std::vector<Tag> StartTags(const std::string& html) {
    std::vector<Tag> tags;
    const size_t n = html.size();
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; };
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        ++i;
        if (i >= n || !std::isalpha(static_cast<unsigned char>(html[i]))) continue;
        Tag tag;
        while (i < n && isNameChar(html[i])) tag.name += static_cast<char>(std::tolower(html[i++]));
        while (i < n && html[i] != '>') {
            if (isSpace(html[i]) || html[i] == '/') {
                ++i;
                continue;
            }
            std::string name;
            while (i < n && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/')
                name += static_cast<char>(std::tolower(html[i++]));
            while (i < n && isSpace(html[i])) ++i;
            std::string value;
            if (i < n && html[i] == '=') {
                ++i;
                while (i < n && isSpace(html[i])) ++i;
                if (i < n && (html[i] == '"' || html[i] == '\'')) {
                    const char quote = html[i++];
                    const size_t end = html.find(quote, i);
                    value = html.substr(i, end == std::string::npos ? std::string::npos : end - i);
                    i = end == std::string::npos ? n : end + 1;
                } else {
                    while (i < n && !isSpace(html[i]) && html[i] != '>') value += html[i++];
                }
            }
            if (!name.empty()) tag.attributes.emplace(name, value);
        }
        if (tag.name == "script" || tag.name == "style") {
            const size_t end = Lower(html).find("</" + tag.name, i);
            i = end == std::string::npos ? n : end;
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

// The addresses a style sheet names: url(...) and @import "...".
std::vector<std::string> CssAddresses(const std::string& css) {
    static const std::regex kUrl(R"(url\(\s*['"]?([^'")\s]*)['"]?\s*\))", std::regex::icase);
    static const std::regex kImport(R"(@import\s+['"]([^'"]*)['"])", std::regex::icase);
    std::vector<std::string> addresses;
    for (const std::regex* pattern : {&kUrl, &kImport})
        for (auto it = std::sregex_iterator(css.begin(), css.end(), *pattern); it != std::sregex_iterator(); ++it)
            addresses.push_back((*it)[1].str());
    return addresses;
}

// The addresses a page names in its tags, in its style elements and in style attributes.
std::vector<std::string> PageAddresses(const std::string& html, const std::vector<Tag>& tags) {
    std::vector<std::string> addresses;
    for (const Tag& tag : tags) {
        for (const char* attribute : {"href", "src", "action", "data", "poster", "formaction", "cite"}) {
            auto it = tag.attributes.find(attribute);
            if (it != tag.attributes.end()) addresses.push_back(it->second);
        }
        // "a.png 1x, b.png 2x": each candidate's first word is an address.
        auto srcset = tag.attributes.find("srcset");
        if (srcset != tag.attributes.end()) {
            std::istringstream candidates(srcset->second);
            std::string candidate;
            while (std::getline(candidates, candidate, ',')) {
                std::istringstream words(candidate);
                std::string address;
                if (words >> address) addresses.push_back(address);
            }
        }
        auto style = tag.attributes.find("style");
        if (style != tag.attributes.end())
            for (const std::string& address : CssAddresses(style->second)) addresses.push_back(address);
    }
    // Style elements: the tag scanner skipped their text.
    static const std::regex kStyle(R"(<style[^>]*>([\s\S]*?)</style>)", std::regex::icase);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kStyle); it != std::sregex_iterator(); ++it)
        for (const std::string& address : CssAddresses((*it)[1].str())) addresses.push_back(address);
    return addresses;
}

std::set<std::string> Ids(const std::vector<Tag>& tags) {
    std::set<std::string> ids;
    for (const Tag& tag : tags) {
        auto id = tag.attributes.find("id");
        if (id != tag.attributes.end()) ids.insert(id->second);
        auto name = tag.attributes.find("name");
        if (tag.name == "a" && name != tag.attributes.end()) ids.insert(name->second);
    }
    return ids;
}

bool IsPage(const fs::path& path) { return path.extension() == ".html" || path.extension() == ".htm"; }

std::string Relative(const fs::path& path, const fs::path& root) { return fs::relative(path, root).generic_string(); }

// Checks one address of `file`. The help is installed as part of the resource folder
// `root`, so a link may lead to any file there (the form mailer's pages, the pictures of
// the designs) but to nothing outside it, which would exist in the source tree only.
void CheckAddress(const std::string& address, const fs::path& file, const fs::path& root,
                  std::vector<std::string>& problems) {
    const std::string where = Relative(file, root) + ": \"" + address + "\" ";
    if (address.empty()) return;
    static const std::regex kScheme(R"(^([A-Za-z][A-Za-z0-9+.-]*):)");
    std::smatch scheme;
    if (address.rfind("//", 0) == 0 || address.rfind("\\\\", 0) == 0) {
        problems.push_back(where + "asks another host");
        return;
    }
    if (std::regex_search(address, scheme, kScheme)) {
        const std::string name = Lower(scheme[1].str());
        if (name == "mailto" || name == "data") return;
        problems.push_back(where + (name == "http" || name == "https" ? "asks another host" : "is no relative address"));
        return;
    }
    std::string path = address;
    std::string fragment;
    if (const size_t hash = path.find('#'); hash != std::string::npos) {
        fragment = path.substr(hash + 1);
        path.erase(hash);
    }
    if (const size_t query = path.find('?'); query != std::string::npos) path.erase(query);
    const fs::path target = path.empty() ? file : (file.parent_path() / path).lexically_normal();
    const std::string inside = Relative(target, root);
    if (inside == ".." || inside.rfind("../", 0) == 0) {
        problems.push_back(where + "leads out of the installed resources");
        return;
    }
    if (!fs::is_regular_file(target)) {
        problems.push_back(where + "leads to no file");
        return;
    }
    if (!fragment.empty() && IsPage(target) && Ids(StartTags(ReadFile(target))).count(fragment) == 0)
        problems.push_back(where + "names no element of " + Relative(target, root));
}

// What a screen reader needs of a page in the folder of `language`.
void CheckPageStructure(const std::vector<Tag>& tags, const std::string& language, const std::string& where,
                        std::vector<std::string>& problems) {
    int mains = 0;
    int titles = 0;
    int previousLevel = 0;
    int firstLevels = 0;
    bool sawHtml = false;
    for (const Tag& tag : tags) {
        if (tag.name == "html") {
            sawHtml = true;
            auto lang = tag.attributes.find("lang");
            if (lang == tag.attributes.end() || lang->second != language)
                problems.push_back(where + ": <html> lacks lang=\"" + language + "\"");
        }
        if (tag.name == "main") ++mains;
        if (tag.name == "title") ++titles;
        if (tag.name == "img") {
            auto alt = tag.attributes.find("alt");
            if (alt == tag.attributes.end() || alt->second.find_first_not_of(" \t\r\n") == std::string::npos)
                problems.push_back(where + ": a picture without a text alternative");
        }
        if (tag.name.size() == 2 && tag.name[0] == 'h' && tag.name[1] >= '1' && tag.name[1] <= '6') {
            const int level = tag.name[1] - '0';
            if (level == 1) ++firstLevels;
            if (previousLevel == 0 ? level != 1 : level > previousLevel + 1)
                problems.push_back(where + ": <" + tag.name + "> skips a heading level");
            previousLevel = level;
        }
    }
    if (!sawHtml) problems.push_back(where + ": <html> lacks lang=\"" + language + "\"");
    if (mains != 1) problems.push_back(where + ": " + std::to_string(mains) + " main landmarks instead of one");
    if (titles != 1) problems.push_back(where + ": " + std::to_string(titles) + " titles instead of one");
    if (firstLevels != 1) problems.push_back(where + ": " + std::to_string(firstLevels) + " first-level headings");
}

// Everything wrong with the help in `root`/help for `languages`, one line per fault.
std::vector<std::string> HelpProblems(const fs::path& root, const std::vector<std::string>& languages) {
    std::vector<std::string> problems;
    const fs::path help = root / "help";
    std::map<std::string, std::set<std::string>> filesByLanguage;
    for (const std::string& language : languages) {
        const fs::path folder = help / language;
        if (!fs::is_directory(folder)) {
            problems.push_back("help/" + language + " is missing");
            continue;
        }
        if (!fs::is_regular_file(folder / "index.html")) problems.push_back("help/" + language + "/index.html is missing");
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) filesByLanguage[language].insert(Relative(entry.path(), folder));
    }
    // Every language offers the same pages and pictures, so a link that works in one works in all.
    std::set<std::string> all;
    for (const auto& [language, files] : filesByLanguage) all.insert(files.begin(), files.end());
    for (const auto& [language, files] : filesByLanguage)
        for (const std::string& file : all)
            if (files.count(file) == 0)
                problems.push_back("help/" + language + "/" + file + " is missing");

    if (!fs::is_directory(help)) return problems;
    for (const auto& entry : fs::recursive_directory_iterator(help)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& file = entry.path();
        const std::string text = ReadFile(file);
        if (file.extension() == ".css") {
            for (const std::string& address : CssAddresses(text)) CheckAddress(address, file, root, problems);
        } else if (IsPage(file)) {
            const std::vector<Tag> tags = StartTags(text);
            for (const std::string& address : PageAddresses(text, tags)) CheckAddress(address, file, root, problems);
            const std::string language = Relative(file.parent_path(), help);
            CheckPageStructure(tags, language, Relative(file, root), problems);
        }
    }
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const fs::path kBrokenHelp = fs::path(MQ_FIXTURE_DIR) / "help_pages" / "resources";

}  // namespace

TEST(HelpPagesTest, TheShippedHelpHasNoFault) {
    const std::vector<std::string> problems = HelpProblems(MQ_RESOURCE_DIR, kLanguages);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(HelpPagesTest, EveryLanguageHasItsEntryPageAndTheSamePages) {
    std::set<std::string> english;
    for (const auto& entry : fs::directory_iterator(fs::path(MQ_RESOURCE_DIR) / "help" / "en"))
        if (IsPage(entry.path())) english.insert(entry.path().filename().string());
    // The topics a user looks for, each a page of its own.
    for (const char* page : {"index.html", "fields.html", "window.html", "designs.html", "export.html",
                             "formmailer.html", "documents.html", "settings.html", "keys.html"})
        EXPECT_EQ(english.count(page), 1u) << page;
    for (const std::string& language : kLanguages) {
        std::set<std::string> pages;
        for (const auto& entry : fs::directory_iterator(fs::path(MQ_RESOURCE_DIR) / "help" / language))
            if (IsPage(entry.path())) pages.insert(entry.path().filename().string());
        EXPECT_EQ(pages, english) << language;
    }
}

TEST(HelpPagesTest, EachLanguageLinksTheResourcesOfItsOwnLanguage) {
    // Beside the program lie a form mailer page and the pictures of the designs in each
    // language: a page translated from another must not send its reader to the original's.
    for (const std::string& language : kLanguages) {
        const fs::path folder = fs::path(MQ_RESOURCE_DIR) / "help" / language;
        EXPECT_NE(ReadFile(folder / "formmailer.html").find("href=\"../../" + language + "_formmailer.htm\""),
                  std::string::npos)
            << language;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!IsPage(entry.path())) continue;
            const std::string text = ReadFile(entry.path());
            for (const std::string& address : PageAddresses(text, StartTags(text))) {
                if (address.rfind("../../", 0) != 0) continue;  // the help's own pages, the other languages' included
                for (const std::string& other : kLanguages) {
                    if (other == language) continue;
                    EXPECT_TRUE(address.find("/" + other + "_") == std::string::npos &&
                                address.find("_" + other + ".") == std::string::npos)
                        << entry.path() << " names " << address;
                }
            }
        }
    }
}

TEST(HelpPagesTest, TheBuildPutsTheHelpBesideTheProgram) {
    const fs::path source = fs::path(MQ_RESOURCE_DIR) / "help";
    const fs::path built = fs::path(MQ_BIN_DIR) / "help";
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path copy = built / fs::relative(entry.path(), source);
        ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
        EXPECT_EQ(ReadFile(copy), ReadFile(entry.path())) << copy;
    }
    EXPECT_GT(files, 0u);
}

// A small help with one fault of each kind: the checks above would pass a help whose
// checker had gone blind, so each fault must be named, and nothing it does right.
struct Fault {
    const char* description;
    const char* line;  // a part of the problem line that names it
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.description; }

const Fault kFaults[] = {
    {"a language without its folder", "help/fr is missing"},
    {"a page only one language has", "help/de/only_english.html is missing"},
    {"a picture only one language has", "help/de/pictures/only_english.png is missing"},
    {"a link to a page that is not there", "help/en/index.html: \"no_such_page.html\" leads to no file"},
    {"a link to a missing anchor", "help/en/index.html: \"only_english.html#nowhere\" names no element"},
    {"a same-page anchor that is missing", "help/en/index.html: \"#lost\" names no element"},
    {"a link out of the resources", "help/en/index.html: \"../../../outside.txt\" leads out"},
    {"a picture from a web server", "help/en/index.html: \"https://images.example.com/a.png\" asks another host"},
    {"a script of a protocol-relative address", "help/en/index.html: \"//cdn.example.com/x.js\" asks another host"},
    {"a style sheet over plain http", "help/en/index.html: \"http://fonts.example.com/css\" asks another host"},
    {"a picture set with a remote candidate", "\"https://images.example.com/big.png\" asks another host"},
    {"a style attribute with a remote picture", "\"https://images.example.com/back.png\" asks another host"},
    {"a style element importing a remote sheet", "\"https://fonts.example.com/inline.css\" asks another host"},
    {"a file address", "\"file:///etc/hostname\" is no relative address"},
    {"a style sheet importing a remote sheet", "help/style.css: \"https://fonts.example.com/a.css\" asks another host"},
    {"a style sheet with a remote font", "help/style.css: \"//fonts.example.com/f.woff2\" asks another host"},
    {"a style sheet with a missing picture", "help/style.css: \"missing.png\" leads to no file"},
    {"a picture without a text alternative", "help/en/index.html: a picture without a text alternative"},
    {"a page in the wrong language", "help/en/index.html: <html> lacks lang=\"en\""},
    {"a heading level skipped", "help/en/index.html: <h3> skips a heading level"},
    {"a page without a main landmark", "help/en/index.html: 0 main landmarks"},
    {"a page with two first-level headings", "help/en/only_english.html: 2 first-level headings"},
    {"a page without a title", "help/en/only_english.html: 0 titles"},
    {"a page that begins below the first level", "help/de/index.html: <h2> skips a heading level"},
    {"a page without a first-level heading", "help/de/index.html: 0 first-level headings"},
};

const std::vector<std::string> kBrokenHelpLanguages = {"de", "en", "fr"};

class BrokenHelpTest : public ::testing::TestWithParam<Fault> {};

TEST_P(BrokenHelpTest, IsNamed) {
    const std::vector<std::string> problems = HelpProblems(kBrokenHelp, kBrokenHelpLanguages);
    const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
        return problem.find(GetParam().line) != std::string::npos;
    });
    EXPECT_TRUE(named) << Lines(problems);
}

INSTANTIATE_TEST_SUITE_P(HelpPagesTest, BrokenHelpTest, ::testing::ValuesIn(kFaults));

TEST(HelpPagesTest, TheBrokenHelpHasNoFaultBeyondThoseNamed) {
    // What is right in it passes: the links that resolve, the anchors that exist, a picture
    // with its text, mail and inline addresses, and what its script and comments hold.
    for (const std::string& problem : HelpProblems(kBrokenHelp, kBrokenHelpLanguages)) {
        const bool named = std::any_of(std::begin(kFaults), std::end(kFaults),
                                       [&](const Fault& fault) { return problem.find(fault.line) != std::string::npos; });
        EXPECT_TRUE(named) << problem;
    }
}

}  // namespace help_pages_test
