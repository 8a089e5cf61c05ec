// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/xml_helper.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/errors.h"
#include "persistence/file_io.h"

namespace mq {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default;  // keeps CDATA, decodes entities, LF line ends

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

std::string_view TrimBlanks(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A plain decimal number with an optional sign and fraction ("-1", "0", "2.5").
bool ParseNumber(std::string_view s, double& value) {
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') i = 1;
    bool digits = false, dot = false;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] >= '0' && s[j] <= '9') digits = true;
        else if (s[j] == '.' && !dot) dot = true;
        else return false;
    }
    if (!digits) return false;
    value = std::strtod(std::string(s).c_str(), nullptr);
    return true;
}

pugi::xml_node FirstChildElement(pugi::xml_node element, const char* name) {
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0) return c;
    return {};
}

}  // namespace

void LoadXmlText(std::string_view text, pugi::xml_document& doc, const std::string& sourceName) {
    pugi::xml_document parsed;
    const pugi::xml_parse_result r = parsed.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!r) {
        throw EXMLReadError("\"" + sourceName + "\" is not a well-formed XML file: " + r.description() +
                            " (at byte " + std::to_string(r.offset) + ")");
    }
    if (!parsed.document_element()) throw EXMLReadError("\"" + sourceName + "\" holds no XML root element");
    doc = std::move(parsed);
}

void LoadXmlFile(const std::string& path, pugi::xml_document& doc) {
    const std::string bytes = ReadWholeFile(path);
    LoadXmlText(bytes, doc, path);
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

std::string SerializeXml(const pugi::xml_document& doc) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Depth-first walk with an explicit stack of open elements.
    struct Frame { pugi::xml_node node; bool wroteChildElements; };
    std::vector<Frame> open;
    auto indent = [&](size_t depth) { out.append(depth * 2, ' '); };

    pugi::xml_node n = doc.first_child();
    while (n || !open.empty()) {
        if (!n) {
            // Close the innermost open element and continue with its sibling.
            Frame f = open.back();
            open.pop_back();
            if (f.wroteChildElements) indent(open.size());
            out += "</";
            out += f.node.name();
            out += ">\n";
            n = f.node.next_sibling();
            continue;
        }
        if (n.type() != pugi::node_element) { n = n.next_sibling(); continue; }

        // Text content of an element is written inline; child elements go on lines of their own.
        std::string text;
        bool hasElements = false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
            else if (c.type() == pugi::node_element) hasElements = true;
        }
        indent(open.size());
        if (hasElements && !text.empty()) {
            AppendInline(out, n);
            out += '\n';
            n = n.next_sibling();
            continue;
        }
        out += '<';
        out += n.name();
        if (!hasElements) {
            if (text.empty()) {
                out += "/>\n";
            } else {
                out += '>';
                AppendEscapedText(out, text);
                out += "</";
                out += n.name();
                out += ">\n";
            }
            n = n.next_sibling();
            continue;
        }
        out += '>';
        AppendEscapedText(out, text);
        out += '\n';
        open.push_back({n, true});
        n = n.first_child();
    }
    return out;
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

void SaveXmlFile(const pugi::xml_document& doc, const std::string& path) {
    WriteFileAtomically(path, SerializeXml(doc));
}

pugi::xml_node TXMLHelper::CreateXMLNode(pugi::xml_node parent, const char* name) {
    return parent.append_child(name);
}

pugi::xml_node TXMLHelper::CreateXMLNode(pugi::xml_node parent, const char* name, std::string_view value) {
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

std::string TXMLHelper::GetXML(const char* name, pugi::xml_node element) {
    return LfToCrLf(ElementText(FirstChildElement(element, name)));
}

std::string TXMLHelper::GetXML(const char* name, pugi::xml_node element, std::string_view def) {
    const std::string t = ElementText(FirstChildElement(element, name));
    if (t.empty()) return std::string(def);
    return LfToCrLf(t);
}

bool TXMLHelper::GetXMLBool(const char* name, pugi::xml_node element) {
    const std::string t = ElementText(FirstChildElement(element, name));
    if (t.empty()) return false;
    return StrToBool(t);
}

bool StrToBool(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    double v = 0;
    if (ParseNumber(s, v)) return v != 0;
    throw EConvertError("\"" + std::string(text) + "\" is not a valid boolean value");
}

bool TryStrToInt(std::string_view text, int& value) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

int StrToInt(std::string_view text) {
    int v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError("\"" + std::string(text) + "\" is not a valid integer value");
    return v;
}

}  // namespace mq
