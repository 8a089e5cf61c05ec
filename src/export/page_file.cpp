// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/page_file.h"

#include "export/html_tools.h"
#include "persistence/file_io.h"

namespace mq {

namespace {

// The 32 code points windows-1252 puts at 0x80..0x9F (0 where the set has a hole).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF keep their value as the byte; the rest are looked
// up in the table. U+20AC gives 0x80, and a miss such as U+2192 gives -1.
int Windows1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp && cp != 0) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there are not a valid sequence.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    // The lead byte fixes the sequence length and the smallest code point that length may carry.
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 AF would decode to 0x2F, below 0x80), values past U+10FFFF and
    // UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendUnit(std::string& out, unsigned unit) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendJavaScriptEscape(std::string& out, char32_t cp) {
    if (cp <= 0xFFFF) {
        AppendUnit(out, static_cast<unsigned>(cp));
        return;
    }
    // Above U+FFFF a surrogate pair is written: U+1F600 gives v = 0xF600, high 0xD800 + 0x3D =
    // 0xD83D, low 0xDC00 + 0x200 = 0xDE00.
    const char32_t v = cp - 0x10000;
    AppendUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
    AppendUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
}

// Position of `needle` (lower-case ASCII) in `text` from `from`, ignoring ASCII case.
size_t FindIgnoringCase(std::string_view text, std::string_view needle, size_t from) {
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size()) {
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != needle[k]) break;
            ++k;
        }
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8, Unencodable escape) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const size_t len = DecodeUtf8(utf8, i, cp);
        // An invalid byte is copied alone and decoding retries at the next byte, so one bad byte
        // does not swallow the valid ones after it.
        if (len == 0) {
            out += utf8[i];
            ++i;
            continue;
        }
        const int byte = Windows1252Byte(cp);
        if (byte >= 0) out += static_cast<char>(byte);
        else if (escape == Unencodable::HtmlReference) out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        else AppendJavaScriptEscape(out, cp);
        i += len;
    }
    return out;
}

std::string EncodePageForFile(const Document& doc, std::string_view html) {
    if (doc.extra.encoding == "utf-8") return std::string(html);
    std::string out;
    out.reserve(html.size());
    size_t pos = 0;
    while (pos < html.size()) {
        // Page text up to and including the next script start tag ...
        const size_t tag = FindIgnoringCase(html, "<script", pos);
        // A "<script" with no ">" after it ends the loop, and the rest is treated as page text.
        const size_t tagEnd = tag == std::string_view::npos ? tag : html.find('>', tag);
        const size_t textEnd = tagEnd == std::string_view::npos ? html.size() : tagEnd + 1;
        // Entities come first, so ä in page text becomes "&auml;" and never reaches the
        // windows-1252 step; other characters become bytes or numeric references.
        out += Utf8ToWindows1252(HtmlTools::ConvertHTMLEntities(html.substr(pos, textEnd - pos)));
        if (textEnd == html.size()) break;
        // ... then the script's contents up to its end tag.
        size_t scriptEnd = FindIgnoringCase(html, "</script", textEnd);
        // A script with no end tag runs to the end of the page.
        if (scriptEnd == std::string_view::npos) scriptEnd = html.size();
        out += Utf8ToWindows1252(html.substr(textEnd, scriptEnd - textEnd), Unencodable::JavaScriptEscape);
        // The next round starts at "</script", so the end tag begins the following text segment.
        // For "<p>ü</p><script>alert('ü')</script>", this gives "&uuml;" before the tag and byte
        // 0xFC inside it.
        pos = scriptEnd;
    }
    return out;
}

bool ExportHTMLFile(const Document& doc, const std::string& fileName, std::string_view html, Reporter& reporter) {
    // Encoding happens here, so the saved bytes follow the document's encoding setting.
    return SaveTextFile(fileName, EncodePageForFile(doc, html), reporter);
}

}  // namespace mq
