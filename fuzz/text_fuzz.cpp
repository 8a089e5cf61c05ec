// SPDX-License-Identifier: GPL-3.0-or-later
// The text helpers, the replacement primitive and the page steps, each against
// its plain definition: the slow, obvious code the header comment describes.
//
// Input: one byte (the list separator and the scrambling key), then texts cut
// at 0xFF bytes: the text, then pattern and value in turn (up to four pairs).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/html_tools.h"
#include "export/page_file.h"
#include "export/text_replace.h"
#include "fuzz_support.h"
#include "model/errors.h"
#include "persistence/base64.h"

namespace {

using mq::fuzz::Fail;

// Replace-all as a loop of find and append; nullopt when the result would
// pass `limit` bytes, so inputs that only multiply text are skipped.
std::optional<std::string> PlainReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                                           size_t limit = 1 << 20) {
    if (from.empty()) return std::string(text);
    size_t count = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, at + from.size())) ++count;
    if (text.size() - count * from.size() + count * to.size() > limit) return std::nullopt;
    std::string out;
    size_t done = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, done)) {
        out.append(text.substr(done, at - done));
        out.append(to);
        done = at + from.size();
    }
    out.append(text.substr(done));
    return out;
}

using Steps = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> PlainInOrder(std::string text, const Steps& steps) {
    for (const auto& [from, to] : steps) {
        auto next = PlainReplaceAll(text, from, to);
        if (!next) return std::nullopt;
        text = std::move(*next);
    }
    return text;
}

// One pass: at each position the first listed pattern that matches there wins.
std::string PlainEach(std::string_view text, const std::vector<mq::Replacement>& list) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const mq::Replacement& r : list) {
            if (!r.from.empty() && text.substr(i, r.from.size()) == r.from) {
                out.append(r.to);
                i += r.from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Option lists: cut at the separators that stand outside quoted sections,
// then drop the leading blanks and TABs of each piece and the empty pieces.
std::vector<std::string> PlainSplit(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    size_t i = 0;
    bool pieceBegun = false;  // a quote only opens a section once the piece's leading blanks are behind
    while (i < text.size()) {
        const char c = text[i];
        if (!pieceBegun && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        pieceBegun = true;
        if (c == '\'' || c == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == c) {
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == separator || c == '\r' || c == '\n') {
            pieces.push_back(text.substr(start, i - start));
            start = ++i;
            pieceBegun = false;
            continue;
        }
        ++i;
    }
    pieces.push_back(text.substr(start));
    std::vector<std::string> items;
    for (std::string_view piece : pieces) {
        const size_t first = piece.find_first_not_of(" \t");
        if (first != std::string_view::npos) items.emplace_back(piece.substr(first));
    }
    return items;
}

// Delete the first "<" through the first ">" after it, again and again.
std::string PlainStrip(std::string text) {
    for (;;) {
        const size_t open = text.find('<');
        if (open == std::string::npos) return text;
        const size_t close = text.find('>', open + 1);
        if (close == std::string::npos) return text;
        text.erase(open, close - open + 1);
    }
}

// Eight replace-all passes, one per character.
std::string PlainEntities(std::string text) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"\xC3\xA4", "&auml;"}, {"\xC3\xBC", "&uuml;"}, {"\xC3\xB6", "&ouml;"}, {"\xC3\x84", "&Auml;"},
        {"\xC3\x9C", "&Uuml;"}, {"\xC3\x96", "&Ouml;"}, {"\xE2\x82\xAC", "&euro;"}, {"\xC3\x9F", "&szlig;"}};
    for (const auto& [from, to] : kEntities) text = *PlainReplaceAll(text, from, to);
    return text;
}

std::string PlainRemoveFrom(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const size_t start = text.find(startMarker);
    if (start == std::string_view::npos) return std::string(text);
    const size_t end = text.find(endMarker, start + startMarker.size());
    if (end == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, start)) + std::string(text.substr(end + endMarker.size()));
}

void CheckEach(std::string_view text, const std::vector<mq::Replacement>& list) {
    std::string got = "head";
    bool found = false;
    switch (list.size()) {
        case 1: found = mq::ReplaceInto(got, text, {list[0]}); break;
        case 2: found = mq::ReplaceInto(got, text, {list[0], list[1]}); break;
        case 3: found = mq::ReplaceInto(got, text, {list[0], list[1], list[2]}); break;
        default: found = mq::ReplaceInto(got, text, {list[0], list[1], list[2], list[3]}); break;
    }
    const bool any = std::any_of(list.begin(), list.end(), [&](const mq::Replacement& r) {
        return !r.from.empty() && text.find(r.from) != std::string_view::npos;
    });
    MQ_FUZZ_CHECK(found == any);
    MQ_FUZZ_CHECK(got == (found ? "head" + PlainEach(text, list) : std::string("head")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const char separator = static_cast<char>(data[0]);
    const unsigned char key = data[0];
    const std::vector<std::string_view> parts = mq::fuzz::SplitInput(data + 1, size - 1);
    const std::string_view text = parts[0];

    // The text helpers.
    MQ_FUZZ_CHECK(mq::HtmlTools::SplitString(text, separator) == PlainSplit(text, separator));
    MQ_FUZZ_CHECK(mq::HtmlTools::StripHTML(text) == PlainStrip(std::string(text)));
    MQ_FUZZ_CHECK(mq::HtmlTools::ConvertHTMLEntities(text) == PlainEntities(std::string(text)));
    MQ_FUZZ_CHECK(mq::GetFormMailerBaseURL(text) == *PlainReplaceAll(text, "formmail.php", ""));
    MQ_FUZZ_CHECK(mq::CryptXOR(mq::CryptXOR(text, key), key) == text);
    MQ_FUZZ_CHECK(mq::Base64Decode(mq::Base64Encode(text)) == text);
    MQ_FUZZ_CHECK(mq::CryptXOR(mq::Base64Decode(mq::HtmlTools::CryptString(text, key)), key) == text);
    const std::string latin1 = mq::Utf8ToWindows1252(text);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        MQ_FUZZ_CHECK(latin1 == text);  // ASCII passes unchanged

    // The replacement primitive.
    Steps steps;
    for (size_t i = 1; i + 1 < parts.size() && steps.size() < 4; i += 2)
        steps.emplace_back(std::string(parts[i]), std::string(parts[i + 1]));
    if (steps.empty()) return 0;

    const auto& [firstFrom, firstTo] = steps.front();
    MQ_FUZZ_CHECK(mq::HtmlTools::RemoveFromString(text, firstFrom, firstTo) ==
                  PlainRemoveFrom(text, firstFrom, firstTo));
    std::vector<mq::Replacement> list;
    for (const auto& [from, to] : steps) {
        const auto expected = PlainReplaceAll(text, from, to);
        if (!expected) continue;
        MQ_FUZZ_CHECK(mq::ReplaceAll(text, from, to) == *expected);
        list.push_back({from, to});
    }
    if (list.size() == steps.size()) CheckEach(text, list);

    // The steps one after the other, and the size limit at the largest text
    // a step makes: that limit takes it, one byte less does not.
    const auto inOrder = PlainInOrder(std::string(text), steps);
    if (!inOrder) return 0;
    mq::PageSteps pageSteps;
    size_t largest = 0;
    bool anyFound = false;
    std::string plain(text);
    for (const auto& [from, to] : steps) {
        pageSteps.emplace_back(from, to);
        if (from.empty() || plain.find(from) == std::string::npos) continue;
        plain = *PlainReplaceAll(plain, from, to);
        largest = std::max(largest, plain.size());
        anyFound = true;
    }
    MQ_FUZZ_CHECK(mq::RunSteps(std::string(text), pageSteps, mq::kNoSizeLimit) == *inOrder);
    if (anyFound) {
        MQ_FUZZ_CHECK(mq::RunSteps(std::string(text), pageSteps, largest) == *inOrder);
        if (largest > 0) {
            bool refused = false;
            try {
                mq::RunSteps(std::string(text), pageSteps, largest - 1);
            } catch (const mq::PageTooLargeError&) {
                refused = true;
            }
            MQ_FUZZ_CHECK(refused);
        }
    }
    return 0;
}
