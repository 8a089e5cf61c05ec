// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Element operations for every XML file the program reads or writes (projects,
// field templates, form-mailer links). All values are element texts; the
// files carry no attributes.
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace mq {

// Parses a file or a text into doc. A file that cannot be read raises
// FileAccessError; text that is not well-formed XML raises XmlReadError naming
// the file and the offset. doc is only changed on success.
//
// Text made only of blanks and line breaks comes back empty (the rule of
// project and template files), unless blankTexts is kKeep: then an element
// whose only content is such a text keeps it (the stored form-mailer links,
// which are kept exactly as the user entered them).
enum class BlankTexts { kDrop, kKeep };
void LoadXmlFile(const std::string& path, pugi::xml_document& doc, BlankTexts blankTexts = BlankTexts::kDrop);
void LoadXmlText(std::string_view text, pugi::xml_document& doc, const std::string& sourceName,
                 BlankTexts blankTexts = BlankTexts::kDrop);

// All text of an element: its text and CDATA pieces joined (a comment between them splits
// them), without the text of child elements.
std::string ElementText(pugi::xml_node element);

// The first child element called `name`; a null node when there is none.
pugi::xml_node ChildElement(pugi::xml_node parent, const char* name);

// Writes every top-level element of the document, then replaces the file
// atomically (see WriteFileAtomically).
void SaveXmlFile(const pugi::xml_document& doc, const std::string& path);

// The one writer of the program's XML files: XML declaration (version 1.0,
// UTF-8), two-blank indentation, empty elements as <name/>. Texts are escaped
// the program's way: "&", "<", ">" as entities, TAB and the other control
// characters below 32 as hexadecimal references, and every line break (CR LF,
// CR, LF) as one LF. The project file is written straight from the document,
// without a tree, so a large project costs little more than its bytes; the
// stores write the tree they read (Node).
class XmlWriter {
public:
    // Starts with the XML declaration.
    XmlWriter();
    // A fragment writer for children of an element: no declaration, starting at `depth`.
    static XmlWriter Fragment(size_t depth);

    void Open(const char* name);  // an element that will hold child elements
    void Close();                 // closes the innermost open element (<name/> when it got no children)
    void Element(const char* name, std::string_view value);  // <name>value</name>, or <name/> when empty
    // The element and everything below it, laid out as above: its text (text
    // and CDATA pieces joined) inline, child elements on lines of their own;
    // comments and processing instructions are dropped. An element that mixes
    // text with child elements is written as it stands, on one line, since an
    // indent between them would become part of its text. Iterative, so any
    // nesting depth is safe.
    void Node(pugi::xml_node element);

    void Reserve(size_t bytes) { out_.reserve(bytes); }
    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    explicit XmlWriter(size_t depth) : depth_(depth) {}
    void FinishStartTag();

    std::string out_;
    std::vector<const char*> open_;
    size_t depth_ = 0;
    bool startTagPending_ = false;
};

class XmlHelper {
public:
    // An element that is not placed yet: appended to the document's scratch area
    // by pugixml's rules, so here it simply is appended to `parent`.
    static pugi::xml_node CreateXMLNode(pugi::xml_node parent, const char* name);
    // Appends <name>value</name> to parent; no text node at all when value is empty.
    static pugi::xml_node CreateXMLNode(pugi::xml_node parent, const char* name, std::string_view value);

    // Text of the first child element `name`, every LF turned into CR LF; empty
    // when the child is missing or holds no text.
    static std::string GetXML(const char* name, pugi::xml_node element);
    // As above, but `def` when the child is missing or holds no text.
    static std::string GetXML(const char* name, pugi::xml_node element, std::string_view def);
    // False when the child is missing or empty, else StrToBool of its text.
    static bool GetXMLBool(const char* name, pugi::xml_node element);
};

// Every LF becomes CR LF (texts read from XML come back with CR LF line ends).
std::string LfToCrLf(std::string_view text);

}  // namespace mq
