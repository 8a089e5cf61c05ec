// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "export/page_file.h"
#include "persistence/file_io.h"
#include "test_support.h"

namespace page_file_test {

using namespace mq;

TEST(PageFile, Windows1252ConversionKeepsEveryCharacter) {
    // Characters in the single-byte set become one byte each, those outside become decimal numeric
    // references, and bytes that are not valid UTF-8, including an overlong form, pass through
    // unchanged.
    const struct { const char* what; std::string utf8; std::string expected; } cases[] = {
        {"ascii", "<p>Hello</p>\r\n", "<p>Hello</p>\r\n"},
        {"latin-1 range", "\xC3\xA9\xC3\xA0\xC3\xA7 \xC2\xA0\xC3\xBF", "\xE9\xE0\xE7 \xA0\xFF"},
        {"windows-1252 extras", "\xE2\x80\x9C" "a" "\xE2\x80\x9D \xE2\x82\xAC \xE2\x80\x93", "\x93" "a" "\x94 \x80 \x96"},
        {"outside the set", "\xE2\x86\x92 \xE6\x97\xA5 \xF0\x9F\x98\x80", "&#8594; &#26085; &#128512;"},
        {"invalid bytes pass", "a\xFF" "b\xC3", "a\xFF" "b\xC3"},
        {"overlong form is not a character", "\xC0\xAF", "\xC0\xAF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.what;
}

TEST(PageFile, TheDocumentsEncodingDecidesTheBytes) {
    // The page mixes two-byte and three-byte characters, a character outside the single-byte set,
    // and an existing entity that must stay as it is.
    const std::string page = "<p>Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC caf\xC3\xA9 \xE2\x86\x92 &amp;</p>";
    const struct { const char* encoding; std::string expected; } cases[] = {
        {"utf-8", page},
        {"iso-8859-1", "<p>Gr&ouml;&szlig;e &euro; caf\xE9 &#8594; &amp;</p>"},
        {"windows-1252", "<p>Gr&ouml;&szlig;e &euro; caf\xE9 &#8594; &amp;</p>"},
        {"UTF-8", "<p>Gr&ouml;&szlig;e &euro; caf\xE9 &#8594; &amp;</p>"},  // only exactly "utf-8" keeps UTF-8
        {"", "<p>Gr&ouml;&szlig;e &euro; caf\xE9 &#8594; &amp;</p>"},
    };
    for (const auto& c : cases) {
        Document doc;
        doc.extra.encoding = c.encoding;
        EXPECT_EQ(EncodePageForFile(doc, page), c.expected) << c.encoding;
    }
}

TEST(PageFile, ExportWritesTheEncodedPageAndReportsWriteErrors) {
    mqtest::TempDir tmp;
    Document doc;
    doc.extra.encoding = "iso-8859-1";
    RecordingReporter reporter;
    ASSERT_TRUE(ExportHTMLFile(doc, tmp.Path("form.html"), "<p>\xC3\xA4</p>", reporter));
    EXPECT_EQ(ReadWholeFile(tmp.Path("form.html")), "<p>&auml;</p>\n");
    EXPECT_TRUE(reporter.messages.empty());

    // A missing parent folder makes the export return false and report one message naming the
    // path.
    EXPECT_FALSE(ExportHTMLFile(doc, tmp.Path("missing/form.html"), "<p></p>", reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].find("missing/form.html"), std::string::npos);
}

TEST(PageFile, ScriptsKeepTheirCharactersOnSingleBytePages) {
    Document doc;
    doc.extra.encoding = "iso-8859-1";
    const std::string page =
        "<p>F\xC3\xBClle</p>\r\n"
        "<SCRIPT type=\"text/javascript\">\r\nalert(\"Bitte f\xC3\xBClle \xE2\x86\x92 \xF0\x9F\x98\x80 aus\");\r\n</script>\r\n"
        "<p>\xC3\x9F</p><script>var a=\"\xC3\xA4\";";  // a script left open runs to the end
    EXPECT_EQ(EncodePageForFile(doc, page),
              "<p>F&uuml;lle</p>\r\n"
              "<SCRIPT type=\"text/javascript\">\r\nalert(\"Bitte f\xFClle \\u2192 \\ud83d\\ude00 aus\");\r\n</script>\r\n"
              "<p>&szlig;</p><script>var a=\"\xE4\";");
    // With "utf-8" nothing is changed, scripts included.
    doc.extra.encoding = "utf-8";
    EXPECT_EQ(EncodePageForFile(doc, page), page);
}

}  // namespace page_file_test
