// SPDX-License-Identifier: GPL-3.0-or-later
// The Bootstrap page's libraries: which links the page keeps, where they
// point, and the folder an export writes beside the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "export/page_libraries.h"
#include "export/text_replace.h"
#include "model/document.h"
#include "model/errors.h"
#include "persistence/file_io.h"
#include "settings/app_folders.h"
#include "test_paths.h"
#include "test_support.h"

namespace page_libraries_test {

using namespace mq;
namespace fs = std::filesystem;

namespace {

// These are the exact link texts the library step recognises, attributes included; the test
// asserts the template still contains the first two, so a changed template fails there first.
const std::string kBootstrapCss =
    "<link rel=\"stylesheet\" href=\"https://cdn.jsdelivr.net/npm/bootstrap@3.4.1/dist/css/bootstrap.min.css\" "
    "integrity=\"sha384-HSMxcRTRxnN+Bdg0JdbxYKrThecOKuH5zCYotlSAcp1+c8xmyTe9GYg1l9a69psu\" crossorigin=\"anonymous\">";
const std::string kBootstrapJs =
    "<script src=\"https://cdn.jsdelivr.net/npm/bootstrap@3.4.1/dist/js/bootstrap.min.js\" "
    "integrity=\"sha384-aJ21OjlMXNL5UyIl/XNwTMqvzeRMZH2w8c5cRVpzpU8Y5bApTppSuUkhZXN0VxHd\" "
    "crossorigin=\"anonymous\"></script>";
const std::string kJquery =
    "<script src=\"https://cdn.jsdelivr.net/npm/jquery@3.7.1/dist/jquery.min.js\" "
    "integrity=\"sha384-1H217gwSVyLSIfaLxHbE7dRb3v4mYCKbpQvzx0cegeju1MVsGrX5xXxAvs/HgeFs\" "
    "crossorigin=\"anonymous\"></script>";

// The head of the program's Bootstrap template, as it reaches the library step.
std::string TemplateHead() {
    std::string page = ReadWholeFile(MQ_RESOURCE_DIR "/template_bootstrap.htm");
    std::string head;
    // Each line is rebuilt with CR LF: "a\nb" becomes "a\r\nb\r\n". For the last piece, find
    // returns npos and substr clamps to the rest of the page.
    for (size_t at = 0; at < page.size();) {  // the reader's CR LF line ends
        const size_t end = page.find('\n', at);
        head += page.substr(at, end - at) + "\r\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Cutting at </head> leaves the head; if the tag is missing, find returns npos and the whole
    // page is kept.
    return head.substr(0, head.find("</head>"));
}

}  // namespace

// The step keeps the libraries the page uses and drops the rest, pointing
// what it keeps at the folder when there is one.
TEST(PageLibraries, TheLinksThePageKeeps) {
    const std::string head = TemplateHead();
    ASSERT_NE(head.find(kBootstrapCss + "\r\n"), std::string::npos) << "the template's links as the step knows them";
    ASSERT_NE(head.find(kBootstrapJs + "\r\n"), std::string::npos);
    const struct {
        const char* what;
        // The three choice fields follow the case names: whether the document has its own
        // template, whether the form has a date field, and the folder name, with empty meaning the
        // CDN.
        LibraryChoice choice;
        bool css, jquery, jqueryUi;
        bool local;
    } cases[] = {
        {"CDN, date field", {false, true, ""}, true, true, true, false},
        {"CDN, no date field", {false, false, ""}, true, false, false, false},
        {"beside, date field", {false, true, "contact_files"}, true, true, true, true},
        {"beside, no date field", {false, false, "contact_files"}, true, false, false, true},
        {"own template, no date field: its author may use jQuery", {true, false, "contact_files"}, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = ChooseLibraryLinks(head, c.choice);
        const std::string at = c.local ? "contact_files/" : "https://cdn.jsdelivr.net/npm/";
        // Local links use folder paths, while CDN links are recognised by package names with
        // versions.
        EXPECT_EQ(page.find(at + (c.local ? "bootstrap/css/bootstrap.min.css" : "bootstrap@3.4.1")) != std::string::npos, c.css);
        EXPECT_EQ(page.find(at + (c.local ? "jquery/jquery.min.js" : "jquery@3.7.1")) != std::string::npos, c.jquery);
        EXPECT_EQ(page.find(at + (c.local ? "jquery-ui/jquery-ui.min.js" : "jquery-ui@1.14.1/dist/jquery-ui.min.js")) !=
                      std::string::npos,
                  c.jqueryUi);
        // The Bootstrap script link is dropped in every case.
        EXPECT_EQ(page.find("bootstrap.min.js"), std::string::npos) << "no page calls Bootstrap's scripts";
        // With a folder, no CDN address is left anywhere in the page.
        EXPECT_EQ(page.find("cdn.jsdelivr.net") == std::string::npos, c.local);
        // A link that goes takes its line along.
        EXPECT_EQ(page.find("\r\n\r\n<style"), std::string::npos);
        // On the CDN the page says why, once.
        const size_t note = page.find("<!-- This copy of the page loads its libraries from their CDN addresses.");
        // The CDN note appears only when loading from the CDN, and the second search starting
        // after it proves it appears only once.
        EXPECT_EQ(note != std::string::npos, !c.local);
        if (note != std::string::npos) EXPECT_EQ(page.find("<!-- This copy", note + 1), std::string::npos);
    }
    // A template that writes its links otherwise keeps them as they are.
    const std::string own = "<script src=\"https://example.com/jquery.js\"></script>\r\n";
    // Links in a form the step does not know are kept whatever the choice.
    EXPECT_EQ(ChooseLibraryLinks(own, {true, true, "x_files"}), own);
    EXPECT_EQ(ChooseLibraryLinks(own, {false, false, ""}), own);
}

TEST(PageLibraries, FolderNameAndAddress) {
    const struct {
        const char* page;
        const char* folder;
        const char* address;
    } cases[] = {
        {"/srv/www/contact.html", "contact_files", "contact_files"},
        {"contact.htm", "contact_files", "contact_files"},
        {"/tmp/contact", "contact_files", "contact_files"},
        {"/tmp/kontakt.form.html", "kontakt.form_files", "kontakt.form_files"},
        {"/tmp/My form #1 (50%).html", "My form #1 (50%)_files", "My%20form%20%231%20%2850%25%29_files"},
        {"/tmp/Anfrage f\xC3\xBCr Bl\xC3\xBCten~.html", "Anfrage f\xC3\xBCr Bl\xC3\xBCten~_files",
         "Anfrage%20f%C3%BCr%20Bl%C3%BCten~_files"},
    };
    for (const auto& c : cases) {
        // The folder name is the file name without its last extension plus "_files":
        // "kontakt.form.html" gives "kontakt.form_files", and a name without an extension gives
        // "contact_files".
        EXPECT_EQ(LibrariesFolderName(c.page), c.folder) << c.page;
        // The address percent-encodes spaces, #, parentheses, % and each UTF-8 byte, but keeps
        // dots and ~: "My form #1 (50%)" becomes "My%20form%20%231%20%2850%25%29".
        EXPECT_EQ(FolderAddress(LibrariesFolderName(c.page)), c.address) << c.page;
    }
}

TEST(PageLibraries, OnlyABootstrapPageThatAsksKeepsThemBeside) {
    Document doc;
    for (const bool asks : {false, true}) {
        doc.localLibraries = asks;
        for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()}) {
            // The folder is kept beside the page only when the document asks and the design is
            // Bootstrap; otherwise the address is empty.
            const bool beside = asks && design == &PageDesign::Bootstrap();
            EXPECT_EQ(KeepsLibrariesBeside(doc, *design), beside) << asks << " " << design->Name();
            EXPECT_EQ(LibrariesAddressFor(doc, *design, "/x/page one.html"), beside ? "page%20one_files" : "");
        }
    }
}

TEST(PageLibraries, LinkedLibrariesFollowTheLinksIntoTheFolder) {
    const std::string page = "<link rel=\"stylesheet\" href=\"a_files/bootstrap/css/bootstrap.min.css\">\r\n"
                             "<script src=\"a_files/jquery-ui/jquery-ui.min.js\"></script>\r\n"
                             "<script src=\"b_files/jquery/jquery.min.js\"></script>\r\n"
                             "<p>a_files/jquery/jquery.min.js is text here</p>\r\n";
    // Only href and src links into the named folder count, so the text mention in the paragraph is
    // ignored, and the b_files link belongs only to b_files.
    EXPECT_EQ(LinkedLibraries(page, "a_files"), (std::vector<std::string>{"bootstrap", "jquery-ui"}));
    EXPECT_EQ(LinkedLibraries(page, "b_files"), std::vector<std::string>{"jquery"});
    EXPECT_TRUE(LinkedLibraries(page, "c_files").empty());
}

// The build lays every file the export copies beside the program.
TEST(PageLibraries, TheBuildCopiedEveryLibraryFile) {
    for (const char* library : {"bootstrap", "jquery", "jquery-ui"}) {
        // Each known library has a non-empty file list, which includes LICENSE; an unknown name
        // such as "bootstrap.js" gives an empty list.
        ASSERT_FALSE(LibraryFiles(library).empty()) << library;
        for (const std::string& file : LibraryFiles(library)) {
            const fs::path path = fs::path(MQ_BIN_DIR) / "libraries" / library / file;
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
            // The build must place copies, because a symlink would also pass is_regular_file.
            EXPECT_FALSE(fs::is_symlink(path)) << path << ": a copy, not a link";
        }
        EXPECT_NE(std::find(LibraryFiles(library).begin(), LibraryFiles(library).end(), "LICENSE"),
                  LibraryFiles(library).end());
    }
    EXPECT_TRUE(LibraryFiles("bootstrap.js").empty());
}

TEST(PageLibraries, AnExportWritesWhatThePageLinksAndNothingWhenASourceIsMissing) {
    mqtest::TempDir out;
    // The program folder is the build output, so libraries are read from MQ_BIN_DIR/libraries.
    const AppFolders built(MQ_BIN_DIR "/", out.Folder());
    const std::string page = "<link rel=\"stylesheet\" href=\"seite_files/bootstrap/css/bootstrap.min.css\">"
                             "<script src=\"seite_files/jquery/jquery.min.js\"></script>";
    const size_t written = WritePageLibraries(built, page, out.Path("seite.html"));
    // Every file of each linked library is written, not just the linked one: the fonts below
    // arrive although no link names them, and the unlinked jquery-ui is not written at all.
    EXPECT_EQ(written, LibraryFiles("bootstrap").size() + LibraryFiles("jquery").size());
    EXPECT_EQ(ReadWholeFile(out.Path("seite_files/jquery/jquery.min.js")),
              ReadWholeFile(MQ_BIN_DIR "/libraries/jquery/jquery.min.js"));
    EXPECT_TRUE(fs::is_regular_file(out.Path("seite_files/bootstrap/fonts/glyphicons-halflings-regular.woff2")));
    EXPECT_FALSE(fs::exists(out.Path("seite_files/jquery-ui")));
    // Again over the same folder: the files are replaced, nothing fails.
    EXPECT_EQ(WritePageLibraries(built, page, out.Path("seite.html")), written);

    // No link into the folder: nothing written, no folder.
    EXPECT_EQ(WritePageLibraries(built, "<p>no libraries</p>", out.Path("plain.html")), 0u);
    // Without a link into the folder, nothing is created.
    EXPECT_FALSE(fs::exists(out.Path("plain_files")));

    // A program folder without the libraries: the error names the file, and nothing is written.
    mqtest::TempDir empty;
    const AppFolders bare(empty.Folder(), empty.Folder());
    try {
        // Renaming the links to other_files points them at a new folder, so the missing sources
        // cannot be confused with the files already written for seite.
        WritePageLibraries(bare, ReplaceAll(page, "seite_files", "other_files"), out.Path("other.html"));
        ADD_FAILURE() << "no error for a missing library";
    } catch (const FileAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("bootstrap.min.css"), std::string::npos) << e.what();
    }
    // The failure leaves no folder behind.
    EXPECT_FALSE(fs::exists(out.Path("other_files")));

    // A page folder that is not there: the page's own write will say so; no folder is made.
    EXPECT_EQ(WritePageLibraries(built, page, out.Path("missing/seite.html")), 0u);
    EXPECT_FALSE(fs::exists(out.Path("missing")));
}

}  // namespace page_libraries_test
