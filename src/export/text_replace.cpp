// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/text_replace.h"

#include <algorithm>

#include "model/errors.h"

namespace mq {

namespace {

[[noreturn]] void RefusePageSize(size_t limit) {
    throw PageTooLargeError("The page would grow past " + std::to_string(limit >> 20) +
                            " MB (the limit MaxPageMB in section Export of ProgramSettings.ini). Placeholders that the "
                            "project repeats in its settings, texts or template are each replaced by their content.",
                            limit >> 20);
}

void Append(std::string& out, std::string_view piece, size_t limit) {
    if (out.size() > limit || piece.size() > limit - out.size()) RefusePageSize(limit);
    out.append(piece);
}

}  // namespace

bool ReplaceInto(std::string& out, std::string_view text, std::initializer_list<Replacement> patterns, size_t limit) {
    constexpr size_t npos = std::string_view::npos;
    const Replacement* const list = patterns.begin();
    const size_t count = patterns.size();
    // Where each pattern occurs next at or after what is done; each is looked
    // for again only once the cursor has passed it, so the text is read once
    // per pattern however many occurrences there are.
    std::vector<size_t> next(count, npos);
    for (size_t i = 0; i < count; ++i)
        if (!list[i].from.empty()) next[i] = text.find(list[i].from);
    size_t done = 0;
    bool found = false;
    for (;;) {
        size_t first = count;  // at the same position, the first listed pattern wins
        for (size_t i = 0; i < count; ++i)
            if (next[i] != npos && (first == count || next[i] < next[first])) first = i;
        if (first == count) break;
        Append(out, text.substr(done, next[first] - done), limit);
        Append(out, list[first].to, limit);
        done = next[first] + list[first].from.size();
        found = true;
        for (size_t i = 0; i < count; ++i)
            if (next[i] != npos && next[i] < done) next[i] = text.find(list[i].from, done);
    }
    if (!found) return false;
    Append(out, text.substr(done), limit);
    return true;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    if (!ReplaceInto(out, text, {{from, to}})) out = text;
    return out;
}

std::string RunSteps(std::string text, const PageSteps& steps, size_t limit) {
    // Two buffers hold the page in turn, each step writing the other one.
    // Reserved once for the template and every value, they spare the steps
    // growing a page of megabytes, and taking fresh memory for it, each time.
    size_t expected = text.size();
    for (const PageStep& step : steps) expected += step.to.size();
    expected = std::min(expected, limit);
    text.reserve(expected);
    std::string other;
    other.reserve(expected);
    for (const PageStep& step : steps) {
        if (step.edit) {
            text = step.edit(text);
            if (text.size() > limit) RefusePageSize(limit);
            continue;
        }
        other.clear();
        if (ReplaceInto(other, text, {{step.from, step.to}}, limit)) text.swap(other);
    }
    return text;
}

}  // namespace mq
