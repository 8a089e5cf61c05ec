// SPDX-License-Identifier: GPL-3.0-or-later
// The one XML writer: elements written one by one and trees read from a file
// come out in the same layout, so a file the program wrote reads back and
// writes again to the same bytes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "model/document.h"
#include "model/errors.h"
#include "model/form_fields.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "persistence/xml_helper.h"
#include "test_support.h"

namespace xml_helper_test {

using mq::XmlWriter;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document doc;
    mq::LoadXmlText(text, doc, "test");
    return doc;
}

// The whole document as the stores write it.
std::string WrittenTree(const std::string& text) {
    const pugi::xml_document doc = Parse(text);
    XmlWriter w;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) w.Node(n);
    return w.Take();
}

}  // namespace

TEST(XmlWriter, ElementsOneByOneTakeTheProgramsLayout) {
    XmlWriter w;
    w.Open("xml");
    w.Element("text", "a & b <c> \"d\"\r\nsecond\rthird\nfourth");
    w.Element("controls", "tab\tbell\x07" "esc\x1b" "us\x1f" "end");
    w.Element("empty", "");
    w.Open("list");
    w.Close();
    w.Open("outer");
    w.Open("inner");
    w.Element("leaf", "1");
    w.Close();
    w.Close();
    w.Close();
    EXPECT_EQ(w.Text(), kDeclaration +
                            "<xml>\n"
                            "  <text>a &amp; b &lt;c&gt; \"d\"\nsecond\nthird\nfourth</text>\n"
                            "  <controls>tab&#x9;bell&#x7;esc&#x1B;us&#x1F;end</controls>\n"
                            "  <empty/>\n"
                            "  <list/>\n"
                            "  <outer>\n"
                            "    <inner>\n"
                            "      <leaf>1</leaf>\n"
                            "    </inner>\n"
                            "  </outer>\n"
                            "</xml>\n");
}

TEST(XmlWriter, AFragmentHasNoDeclarationAndStartsAtItsDepth) {
    XmlWriter w = XmlWriter::Fragment(2);
    w.Element("a", "x");
    w.Open("b");
    w.Element("c", "");
    w.Close();
    EXPECT_EQ(w.Text(), "    <a>x</a>\n    <b>\n      <c/>\n    </b>\n");
}

TEST(XmlWriter, ATreeIsWrittenInTheSameLayout) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"indentation and empty elements",
         "<xml><a>1</a><b></b><c><d/></c><e><f><g>x</g></f></e></xml>",
         "<xml>\n  <a>1</a>\n  <b/>\n  <c>\n    <d/>\n  </c>\n  <e>\n    <f>\n      <g>x</g>\n    </f>\n  </e>\n</xml>\n"},
        {"blanks between elements are layout, not text",
         "<xml>\n\t<a> kept </a>\n   <b>\n</b>\n</xml>",
         "<xml>\n  <a> kept </a>\n  <b/>\n</xml>\n"},
        {"text pieces joined, CDATA escaped, comments and instructions dropped",
         "<xml><!-- note --><a>one<!-- cut -->two<![CDATA[<3 & more]]></a><?pi x?></xml>",
         "<xml>\n  <a>onetwo&lt;3 &amp; more</a>\n</xml>\n"},
        {"references become the program's escapes",
         "<xml><a>&#9;&#13;&#10;&amp;&quot;&apos;&#x1F;</a></xml>",
         "<xml>\n  <a>&#x9;\n&amp;\"'&#x1F;</a>\n</xml>\n"},
        {"text mixed with elements stands as it is, on one line",
         "<xml><list><m>before <b>bold</b><i/> after</m><n>x</n></list></xml>",
         "<xml>\n  <list>\n    <m>before <b>bold</b><i/> after</m>\n    <n>x</n>\n  </list>\n</xml>\n"},
        {"a mixed element at the top",
         "<m>t<e>u</e></m>",
         "<m>t<e>u</e></m>\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrittenTree(c.in), kDeclaration + c.out) << c.name;
        // Written again, the file does not change: no text grows at a save.
        EXPECT_EQ(WrittenTree(WrittenTree(c.in)), kDeclaration + c.out) << c.name;
    }
}

TEST(XmlWriter, ATreeBelowAnOpenElementFollowsItsIndentation) {
    const pugi::xml_document doc = Parse("<feld><name>a</name><ItemList><forms><x/></forms></ItemList></feld>");
    XmlWriter w;
    w.Open("vorlagen");
    w.Node(doc.document_element());
    w.Element("after", "1");
    w.Close();
    EXPECT_EQ(w.Text(), kDeclaration +
                            "<vorlagen>\n"
                            "  <feld>\n"
                            "    <name>a</name>\n"
                            "    <ItemList>\n"
                            "      <forms>\n"
                            "        <x/>\n"
                            "      </forms>\n"
                            "    </ItemList>\n"
                            "  </feld>\n"
                            "  <after>1</after>\n"
                            "</vorlagen>\n");
}

TEST(XmlWriter, AProjectFileReadBackAsATreeWritesTheSameBytes) {
    mq::Document doc;
    doc.introduction = "Zeile 1\r\nZeile 2 & <b>fett</b>\t\x01";
    auto& list = mqtest::AddField<mq::CheckBoxListField>(doc, "liste");
    list.ItemList.push_back(std::make_unique<mq::CheckBoxListItem>());
    list.ItemList.back()->name = "box";
    mqtest::AddField<mq::CalendarField>(doc, "datum").StartYear = 2020;
    mqtest::AddField<mq::TextBlockField>(doc, "zw");
    const std::string saved = mq::ProjectFile::WriteToString(doc);
    EXPECT_EQ(WrittenTree(saved), saved);
}

TEST(XmlWriter, NestingDepthIsTheFilesChoice) {
    // Every level on a line of its own: the text grows with the square of the
    // depth, so a thousand levels show the walk down and back up.
    const int depth = 1000;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<e>";
    nested += "x";
    for (int i = 0; i < depth; ++i) nested += "</e>";
    const std::string written = WrittenTree(nested);
    EXPECT_NE(written.find("\n" + std::string(2 * (depth - 1), ' ') + "<e>x</e>\n"), std::string::npos);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2 * depth);
    EXPECT_EQ(written.substr(written.size() - 6), "\n</e>\n");

    // Inside a mixed element nothing is indented, so depth costs only its bytes:
    // a file far deeper than any stack holds is written all the same.
    const int deep = 200000;
    std::string mixed = "<m>t";
    for (int i = 0; i < deep; ++i) mixed += "<e>";
    mixed += "x";
    for (int i = 0; i < deep; ++i) mixed += "</e>";
    mixed += "</m>";
    EXPECT_EQ(WrittenTree(mixed), kDeclaration + mixed + "\n");
}

TEST(XmlHelper, ChildElementIsTheFirstElementOfThatName) {
    pugi::xml_document doc = Parse("<xml><a>1</a><b>2</b><a>3</a></xml>");
    pugi::xml_node root = doc.document_element();
    // An instruction of the same name comes first; only elements count.
    root.prepend_child(pugi::node_pi).set_name("b");
    EXPECT_EQ(std::string(mq::ChildElement(root, "a").text().get()), "1");
    EXPECT_EQ(mq::ChildElement(root, "b").type(), pugi::node_element);
    EXPECT_EQ(std::string(mq::ChildElement(root, "b").text().get()), "2");
    EXPECT_FALSE(mq::ChildElement(root, "c"));
    EXPECT_FALSE(mq::ChildElement(root, "A"));  // names are compared exactly
    EXPECT_FALSE(mq::ChildElement(pugi::xml_node(), "a"));
}

TEST(XmlHelper, SavedStoreReplacesTheFileWhole) {
    mqtest::TempDir tmp;
    const std::string path = tmp.Path("store.xml");
    mq::WriteFileAtomically(path, "old contents that are longer than the new ones");
    mq::SaveXmlFile(Parse("<xml><a>1</a></xml>"), path);
    EXPECT_EQ(mq::ReadWholeFile(path), kDeclaration + "<xml>\n  <a>1</a>\n</xml>\n");
    EXPECT_EQ(tmp.EntryCount(), 1u);
}

// Where a file stops being XML, as a person finds it in an editor: the line from
// 1, the column in characters from 1, the place pugixml stops at.
TEST(XmlHelper, AReadErrorNamesTheLineAndColumnWhereTheXmlBreaks) {
    const struct { const char* name; std::string text; int line; int column; } cases[] = {
        {"first line", "<a><b></a>", 1, 9},
        {"third line", "<a>\n  <b>\n  </c>\n</a>", 3, 5},
        {"after a CR LF", "<a>\r\n<b/>\r\n<</a>", 3, 2},
        {"characters, not bytes", "<a>\xC3\xA4\xC3\xB6\xE2\x82\xAC</b>", 1, 9},
        {"cut off at the end", "<a>\n<b>", 2, 3},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        try {
            mq::LoadXmlText(c.text, doc, "f.qvf");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const mq::XmlReadError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.name << ": " << e.what();
            EXPECT_EQ(e.Column(), c.column) << c.name << ": " << e.what();
            const std::string where = "line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

}  // namespace xml_helper_test
