// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/xml_helper.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/conversions.h"
#include "model/errors.h"
#include "persistence/file_io.h"

namespace mq {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default;  // keeps CDATA, decodes entities, LF line ends

unsigned ParseOptions(BlankTexts blankTexts) {
    // parse_ws_pcdata_single keeps a blank text only where it is an element's one child, so
    // the blanks of indentation between elements still go.
    return blankTexts == BlankTexts::kKeep ? kParseOptions | pugi::parse_ws_pcdata_single : kParseOptions;
}

void AppendEscapedText(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r':
                out += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                break;
            case '\n': out += '\n'; break;
            default: {
                const auto u = static_cast<unsigned char>(c);
                if (u < 32) {
                    out += "&#x";
                    if (u >= 16) out += kHex[u >> 4];
                    out += kHex[u & 15];
                    out += ';';
                } else {
                    out += c;
                }
            }
        }
    }
}

}  // namespace

namespace {

// The line and column (both from 1) of a byte offset into UTF-8 text; a column counts
// characters, not bytes, as an editor shows it.
std::pair<int, int> LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {  // not a continuation byte
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

void LoadXmlText(std::string_view text, pugi::xml_document& doc, const std::string& sourceName,
                 BlankTexts blankTexts) {
    pugi::xml_document parsed;
    const pugi::xml_parse_result r =
        parsed.load_buffer(text.data(), text.size(), ParseOptions(blankTexts), pugi::encoding_utf8);
    if (!r) {
        const auto [line, column] = LineAndColumn(text, static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0)));
        throw XmlReadError("\"" + sourceName + "\" is not a well-formed XML file: " + r.description() + " (line " +
                                std::to_string(line) + ", column " + std::to_string(column) + ", at byte " +
                                std::to_string(r.offset) + ")",
                           line, column);
    }
    if (!parsed.document_element()) throw XmlReadError("\"" + sourceName + "\" holds no XML root element");
    doc = std::move(parsed);
}

void LoadXmlFile(const std::string& path, pugi::xml_document& doc, BlankTexts blankTexts) {
    const std::string bytes = ReadWholeFile(path);
    LoadXmlText(bytes, doc, path, blankTexts);
}

namespace {

// An element whose text and child elements mix, written as it stands: an
// indent between them would become part of its text.
void AppendInline(std::string& out, pugi::xml_node top) {
    // Iterative, like the rest of the writer: nesting depth is the file's choice.
    pugi::xml_node n = top;
    while (true) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            AppendEscapedText(out, n.value());
        } else if (n.type() == pugi::node_element) {
            out += '<';
            out += n.name();
            if (n.first_child()) {
                out += '>';
                n = n.first_child();
                continue;
            }
            out += "/>";
        }
        // Done with n: close the elements it ends, up to the next sibling.
        while (n != top && !n.next_sibling()) {
            n = n.parent();
            out += "</";
            out += n.name();
            out += '>';
        }
        if (n == top) return;
        n = n.next_sibling();
    }
}

}  // namespace

std::string ElementText(pugi::xml_node element) {
    // pugixml's text() is the first piece only; a comment or CDATA section splits a text into several.
    std::string text;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    return text;
}

pugi::xml_node ChildElement(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0) return c;
    return {};
}

XmlWriter::XmlWriter() : out_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

XmlWriter XmlWriter::Fragment(size_t depth) { return XmlWriter(depth); }

void XmlWriter::FinishStartTag() {
    if (!startTagPending_) return;
    out_ += ">\n";
    startTagPending_ = false;
}

void XmlWriter::Open(const char* name) {
    FinishStartTag();
    out_.append((depth_ + open_.size()) * 2, ' ');
    out_ += '<';
    out_ += name;
    open_.push_back(name);
    startTagPending_ = true;
}

void XmlWriter::Close() {
    const char* name = open_.back();
    open_.pop_back();
    if (startTagPending_) {
        out_ += "/>\n";
        startTagPending_ = false;
        return;
    }
    out_.append((depth_ + open_.size()) * 2, ' ');
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlWriter::Element(const char* name, std::string_view value) {
    FinishStartTag();
    out_.append((depth_ + open_.size()) * 2, ' ');
    out_ += '<';
    out_ += name;
    if (value.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += '>';
    AppendEscapedText(out_, value);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlWriter::Node(pugi::xml_node top) {
    // Depth-first by the tree's own links; the writer keeps the open elements.
    pugi::xml_node n = top;
    while (true) {
        if (n.type() == pugi::node_element) {
            bool hasElements = false;
            for (pugi::xml_node c = n.first_child(); c && !hasElements; c = c.next_sibling())
                hasElements = c.type() == pugi::node_element;
            if (!hasElements) {
                Element(n.name(), ElementText(n));
            } else if (!ElementText(n).empty()) {
                FinishStartTag();
                out_.append((depth_ + open_.size()) * 2, ' ');
                AppendInline(out_, n);
                out_ += '\n';
            } else {
                Open(n.name());
                n = n.first_child();
                continue;
            }
        }
        // Done with n: close the elements it ends, up to the next sibling.
        while (n != top && !n.next_sibling()) {
            n = n.parent();
            Close();
        }
        if (n == top) return;
        n = n.next_sibling();
    }
}

void SaveXmlFile(const pugi::xml_document& doc, const std::string& path) {
    XmlWriter w;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) w.Node(n);
    WriteFileAtomically(path, w.Take());
}

pugi::xml_node XmlHelper::CreateXMLNode(pugi::xml_node parent, const char* name) {
    return parent.append_child(name);
}

pugi::xml_node XmlHelper::CreateXMLNode(pugi::xml_node parent, const char* name, std::string_view value) {
    pugi::xml_node e = parent.append_child(name);
    if (!value.empty()) e.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
    return e;
}

std::string LfToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

std::string XmlHelper::GetXML(const char* name, pugi::xml_node element) {
    return LfToCrLf(ElementText(ChildElement(element, name)));
}

std::string XmlHelper::GetXML(const char* name, pugi::xml_node element, std::string_view def) {
    const std::string t = ElementText(ChildElement(element, name));
    if (t.empty()) return std::string(def);
    return LfToCrLf(t);
}

bool XmlHelper::GetXMLBool(const char* name, pugi::xml_node element) {
    const std::string t = ElementText(ChildElement(element, name));
    if (t.empty()) return false;
    return StrToBool(t);
}

}  // namespace mq
