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
    if (from.empty() || text.find(from) == std::string::npos) return;
    text = ReplaceAll(text, from, to);
}

std::string ReplaceEach(std::string_view text, std::initializer_list<Replacement> replacements) {
    const size_t n = replacements.size();
    std::vector<size_t> next(n);
    auto find = [&](size_t i, size_t from) {
        const auto& r = *(replacements.begin() + i);
        next[i] = r.from.empty() ? std::string_view::npos : text.find(r.from, from);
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
        const auto& r = *(replacements.begin() + best);
        const size_t pos = next[best];
        out.append(text.substr(start, pos - start));
        out.append(r.to);
        start = pos + r.from.size();
        // Only the patterns that now lie behind the cursor need looking for again.
        for (size_t i = 0; i < n; ++i)
            if (next[i] != std::string_view::npos && next[i] < start) find(i, start);
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace mq
