#include "export/text_replace.h"

#include <vector>

namespace mq {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    size_t pos = text.find(from);
    if (pos == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 4);
    size_t start = 0;
    while (pos != std::string_view::npos) {
        out.append(text.substr(start, pos - start));
        out.append(to);
        start = pos + from.size();
        pos = text.find(from, start);
    }
    out.append(text.substr(start));
    return out;
}

void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    const size_t first = text.find(from);
    if (first == std::string::npos) return;
    // Most placeholders stand once in a page. Replacing that one in place only
    // moves the rest of the text within its own buffer, where building a new
    // text would touch fresh memory for the whole page at every step.
    if (text.find(from, first + from.size()) == std::string::npos) {
        text.replace(first, from.size(), to);
        return;
    }
    text = ReplaceAll(text, from, to);
}

namespace {

// One pass over the text: at each position the first listed pattern that
// matches there; no replaced text is looked at again.
std::string ReplaceInOnePass(std::string_view text, const Replacement* replacements, size_t n) {
    std::vector<size_t> next(n);
    auto find = [&](size_t i, size_t from) {
        next[i] = replacements[i].from.empty() ? std::string_view::npos : text.find(replacements[i].from, from);
    };
    for (size_t i = 0; i < n; ++i) find(i, 0);

    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (;;) {
        // The earliest match; on a tie the pattern listed first.
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (next[i] != std::string_view::npos && (best == n || next[i] < next[best])) best = i;
        if (best == n) break;
        const size_t pos = next[best];
        out.append(text.substr(start, pos - start));
        out.append(replacements[best].to);
        start = pos + replacements[best].from.size();
        // Only the patterns that now lie behind the cursor need looking for again.
        for (size_t i = 0; i < n; ++i)
            if (next[i] != std::string_view::npos && next[i] < start) find(i, start);
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

std::string ReplaceEach(std::string_view text, std::initializer_list<Replacement> replacements) {
    return ReplaceInOnePass(text, replacements.begin(), replacements.size());
}

namespace {

// Whether an inserted text could take part in the replacement of `pattern`:
// it holds it, or it could complete one together with the text beside it.
bool CouldTakePart(std::string_view inserted, std::string_view pattern) {
    if (inserted.find(pattern) != std::string_view::npos) return true;
    for (size_t k = 1; k < pattern.size() && k <= inserted.size(); ++k) {
        if (inserted.substr(inserted.size() - k) == pattern.substr(0, k)) return true;  // ends with its start
        if (inserted.substr(0, k) == pattern.substr(pattern.size() - k)) return true;   // starts with its end
    }
    return false;
}

}  // namespace

void ReplaceInOrder(std::string& text, const std::vector<std::pair<std::string, std::string>>& steps) {
    bool onePass = true;
    for (size_t i = 0; i < steps.size() && onePass; ++i) {
        if (steps[i].first.empty()) onePass = false;
        for (size_t j = i + 1; j < steps.size() && onePass; ++j)
            if (CouldTakePart(steps[i].second, steps[j].first)) onePass = false;
    }
    if (!onePass) {
        for (const auto& [from, to] : steps) ReplaceAllIn(text, from, to);
        return;
    }
    // Then one pass gives the same text: at each position the earliest step that matches there.
    std::vector<Replacement> replacements;
    replacements.reserve(steps.size());
    for (const auto& [from, to] : steps) replacements.push_back({from, to});
    text = ReplaceInOnePass(text, replacements.data(), replacements.size());
}

}  // namespace mq
