// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/html_tools.h"

#include <utility>

#include "persistence/base64.h"

namespace mq {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// Every occurrence of `what` removed, left to right, without looking again at what
// the removal joins together (as a plain replace-all would).
std::string RemoveAll(std::string_view text, std::string_view what) {
    if (what.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t hit = text.find(what); hit != std::string_view::npos; hit = text.find(what, from)) {
        out.append(text, from, hit - from);
        from = hit + what.size();
    }
    out.append(text, from);
    return out;
}

}  // namespace

std::string CryptXOR(std::string_view text, unsigned char key) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return out;
}

std::string HtmlTools::CryptString(std::string_view text, unsigned char key) {
    return Base64Encode(CryptXOR(text, key));
}

std::string HtmlTools::RemoveFromString(std::string_view text, std::string_view startMarker,
                                        std::string_view endMarker) {
    const size_t start = text.find(startMarker);
    if (start == std::string_view::npos) return std::string(text);
    // The end marker must begin after the whole start marker, so an end marker that
    // overlaps the start marker's own bytes (e.g. "-->" inside "<!-->") does not count.
    const size_t end = text.find(endMarker, start + startMarker.size());
    if (end == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() - (end + endMarker.size() - start));
    out.append(text.substr(0, start));
    out.append(text.substr(end + endMarker.size()));
    return out;
}

std::vector<std::string> HtmlTools::SplitString(std::string_view text, char separator) {
    std::vector<std::string> items;
    std::string current;
    bool atItemStart = true;  // skipping blanks and TABs before an item
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (atItemStart && IsBlankOrTab(c)) {
            ++i;
            continue;
        }
        atItemStart = false;
        // Quotes are looked at before separators: a quote always opens a section, even
        // if someone passes a quote character as the separator.
        if (IsQuote(c)) {
            current += c;
            ++i;
            // Copy through the closing quote; a doubled quote belongs to the section.
            // A section that is never closed takes the rest of the text into this item.
            while (i < n) {
                const char d = text[i];
                if (d == c) {
                    if (i + 1 < n && text[i + 1] == c) {
                        current.append(2, c);
                        i += 2;
                        continue;
                    }
                    current += c;
                    ++i;
                    break;
                }
                current += d;
                ++i;
            }
            continue;
        }
        if (c == separator || c == '\r' || c == '\n') {
            if (!current.empty()) items.push_back(std::move(current));
            current.clear();
            atItemStart = true;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (!current.empty()) items.push_back(std::move(current));
    return items;
}

std::string HtmlTools::StripHTML(std::string_view text) {
    // One scan gives what deleting "first < through the first > after it" over and
    // over would: everything before the first "<" has no "<" and stays, and the search
    // for the next tag starts after the ">" just removed.
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find('<', from);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('>', open + 1);
        // A "<" with no ">" after it is not a tag: keep it and the rest of the text as
        // they are (a label like "a < b" then still shows whole).
        if (close == std::string_view::npos) break;
        out.append(text, from, open - from);
        from = close + 1;
    }
    if (from < text.size()) out.append(text, from);
    return out;
}

std::string HtmlTools::ConvertHTMLEntities(std::string_view text) {
    // All eight characters begin with a lead byte (C3 or E2) that never occurs inside
    // another sequence, so one left-to-right scan replaces exactly what the eight
    // replace-all passes in turn would.
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < n) {
            const char* entity = nullptr;
            switch (static_cast<unsigned char>(text[i + 1])) {
                case 0xA4: entity = "&auml;"; break;
                case 0xBC: entity = "&uuml;"; break;
                case 0xB6: entity = "&ouml;"; break;
                case 0x84: entity = "&Auml;"; break;
                case 0x9C: entity = "&Uuml;"; break;
                case 0x96: entity = "&Ouml;"; break;
                case 0x9F: entity = "&szlig;"; break;
                default: break;
            }
            if (entity) {
                out += entity;
                i += 2;
                continue;
            }
        } else if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x82 &&
                   static_cast<unsigned char>(text[i + 2]) == 0xAC) {
            out += "&euro;";
            i += 3;
            continue;
        }
        out += static_cast<char>(c);
        ++i;
    }
    return out;
}

std::string GetPlaceholderHMTLSourceCode(bool placeholder, std::string_view value) {
    std::string out(placeholder ? "placeholder=\"" : "value=\"");
    out.append(value);
    out += '"';
    return out;
}

std::string GetFormMailerBaseURL(std::string_view formMailerURL) {
    return RemoveAll(formMailerURL, "formmail.php");
}

}  // namespace mq
