#include "export/text_replace.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mq {

size_t FindText(std::string_view text, std::string_view pattern, size_t from) {
    const size_t m = pattern.size();
    const size_t n = text.size();
    if (from > n) return std::string_view::npos;
    if (m == 0) return from;
    if (m == 1) return text.find(pattern[0], from);
    if (n - from < m) return std::string_view::npos;
    const char* d = text.data();
    size_t i = from;
#if defined(__SSE2__)
    // Sixteen candidate positions at a time: a position is looked at only when
    // both the pattern's first and its last character stand where they should.
    // Pages are full of "<" and "c", so filtering on one character alone, as a
    // plain search does, stops far too often.
    const __m128i first = _mm_set1_epi8(pattern[0]);
    const __m128i last = _mm_set1_epi8(pattern[m - 1]);
    for (; i + 16 + m - 1 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + m - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (std::memcmp(d + i + bit + 1, pattern.data() + 1, m - 2) == 0) return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    const size_t found = text.find(pattern, i);
    return found;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    size_t pos = FindText(text, from);
    if (pos == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 4);
    size_t start = 0;
    while (pos != std::string_view::npos) {
        out.append(text.substr(start, pos - start));
        out.append(to);
        start = pos + from.size();
        pos = FindText(text, from, start);
    }
    out.append(text.substr(start));
    return out;
}

void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    const size_t first = FindText(text, from);
    if (first == std::string::npos) return;
    // Most placeholders stand once in a page. Replacing that one in place only
    // moves the rest of the text within its own buffer, where building a new
    // text would touch fresh memory for the whole page at every step.
    if (FindText(text, from, first + from.size()) == std::string::npos) {
        text.replace(first, from.size(), to);
        return;
    }
    text = ReplaceAll(text, from, to);
}

namespace {

// Where the next of several patterns starts, and which one it is: at each
// position the first listed pattern that matches there. Empty patterns never
// match.
class PatternFinder {
public:
    PatternFinder(std::string_view text, const Replacement* patterns, size_t n)
        : text_(text), patterns_(patterns), n_(n), next_(n, 0) {
        // When every pattern starts with the same characters (the page's
        // placeholders all start with "<!-- ", the grid classes with
        // "col-md-"), one search for that start finds every candidate.
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            const std::string_view p = patterns[i].from;
            if (p.empty()) continue;
            if (!any) {
                prefix_ = p;
                any = true;
            } else {
                size_t k = 0;
                while (k < prefix_.size() && k < p.size() && prefix_[k] == p[k]) ++k;
                prefix_ = prefix_.substr(0, k);
            }
        }
        sharedStart_ = prefix_.size() >= 2;
    }

    // The earliest match at or after `from`: its position (npos if none) and
    // the pattern's index.
    std::pair<size_t, size_t> Next(size_t from) {
        if (sharedStart_) {
            for (size_t pos = FindText(text_, prefix_, from); pos != std::string_view::npos;
                 pos = FindText(text_, prefix_, pos + 1)) {
                const std::string_view rest = text_.substr(pos);
                for (size_t i = 0; i < n_; ++i) {
                    const std::string_view p = patterns_[i].from;
                    if (!p.empty() && rest.substr(0, p.size()) == p) return {pos, i};
                }
            }
            return {std::string_view::npos, n_};
        }
        // Otherwise each pattern keeps its own next position; only those that
        // lie behind the cursor are looked for again.
        size_t best = n_;
        for (size_t i = 0; i < n_; ++i) {
            const std::string_view p = patterns_[i].from;
            if (p.empty() || next_[i] == std::string_view::npos) continue;
            if (next_[i] < from || !searched_) next_[i] = FindText(text_, p, from);
            if (next_[i] != std::string_view::npos && (best == n_ || next_[i] < next_[best])) best = i;
        }
        searched_ = true;
        if (best == n_) return {std::string_view::npos, n_};
        return {next_[best], best};
    }

private:
    std::string_view text_;
    const Replacement* patterns_;
    size_t n_;
    std::vector<size_t> next_;
    std::string_view prefix_;
    bool sharedStart_ = false;
    bool searched_ = false;
};

struct Occurrence {
    size_t pos;
    size_t index;
};

// Builds the text with the found occurrences replaced, in a block of exactly
// the right size: a page of many megabytes must not be grown by doubling.
std::string Assemble(std::string_view text, const std::vector<Occurrence>& found, const Replacement* replacements) {
    size_t size = text.size();
    for (const Occurrence& o : found) size = size - replacements[o.index].from.size() + replacements[o.index].to.size();
    std::string out;
    out.reserve(size);
    size_t start = 0;
    for (const Occurrence& o : found) {
        out.append(text.substr(start, o.pos - start));
        out.append(replacements[o.index].to);
        start = o.pos + replacements[o.index].from.size();
    }
    out.append(text.substr(start));
    return out;
}

// One pass over the text: at each position the first listed pattern that
// matches there; no replaced text is looked at again.
std::string ReplaceInOnePass(std::string_view text, const Replacement* replacements, size_t n) {
    PatternFinder finder(text, replacements, n);
    std::vector<Occurrence> found;
    for (auto [pos, index] = finder.Next(0); pos != std::string_view::npos;
         std::tie(pos, index) = finder.Next(pos + replacements[index].from.size()))
        found.push_back({pos, index});
    return Assemble(text, found, replacements);
}

}  // namespace

std::string ReplaceEach(std::string_view text, std::initializer_list<Replacement> replacements) {
    return ReplaceInOnePass(text, replacements.begin(), replacements.size());
}

namespace {

// Whether the end of `a` could be the start of `b`, so that an occurrence of
// one could share characters with an occurrence of the other.
bool EndMeetsStart(std::string_view a, std::string_view b) {
    for (size_t k = 1; k < a.size() && k < b.size(); ++k)
        if (a.substr(a.size() - k) == b.substr(0, k)) return true;
    return false;
}

// Whether a non-empty inserted text could complete an occurrence of `pattern`
// together with the text beside it. (Whether it holds one is a search of its
// own; an empty text is judged where it is inserted.)
bool CouldMeet(std::string_view inserted, std::string_view pattern) {
    if (inserted.empty()) return false;
    if (inserted.size() < pattern.size() && pattern.find(inserted) != std::string_view::npos) return true;
    return EndMeetsStart(inserted, pattern) || EndMeetsStart(pattern, inserted);
}

// Whether occurrences of two patterns in the same text could overlap; then
// the order of the steps decides which of them is replaced.
bool CouldOverlap(std::string_view a, std::string_view b) {
    if (a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos) return true;
    return EndMeetsStart(a, b) || EndMeetsStart(b, a);
}

}  // namespace

namespace {

// A later pattern standing across the point where an empty text replaced an
// occurrence: `joined` is the text left of that point (its last `split`
// characters) followed by the text right of it.
bool CrossesJunction(std::string_view joined, size_t split, std::string_view pattern) {
    const size_t lo = split >= pattern.size() - 1 ? split - (pattern.size() - 1) : 0;
    for (size_t p = FindText(joined, pattern, lo); p != std::string_view::npos && p < split;
         p = FindText(joined, pattern, p + 1))
        if (p + pattern.size() > split) return true;
    return false;
}

// The one pass for ReplaceInOrder, once the values are known not to take part
// in later steps. An empty value joins the texts on both sides of its
// occurrence; the pass gives up (returns false) where that join could form a
// pattern, so the caller goes step by step instead.
bool ReplaceInOnePassChecked(std::string& text, const std::vector<Replacement>& steps, size_t longest) {
    const std::string_view in(text);
    PatternFinder finder(in, steps.data(), steps.size());
    const size_t reach = longest - 1;  // the most characters of one side a joined pattern can use
    std::vector<Occurrence> found;
    size_t previousEnd = 0;
    bool anyBefore = false;
    auto [pos, index] = finder.Next(0);
    while (pos != std::string_view::npos) {
        const size_t end = pos + steps[index].from.size();
        const auto [nextPos, nextIndex] = finder.Next(end);
        if (steps[index].to.empty()) {
            // Only the original characters between this occurrence and its
            // neighbours are certain to stay as they are.
            const size_t leftFrom = pos >= reach ? pos - reach : 0;
            const bool leftBounded = anyBefore && previousEnd > leftFrom;
            const std::string_view left = in.substr(leftBounded ? previousEnd : leftFrom,
                                                    pos - (leftBounded ? previousEnd : leftFrom));
            const size_t rightTo = std::min(in.size(), end + reach);
            const bool rightBounded = nextPos != std::string_view::npos && nextPos < rightTo;
            const std::string_view right = in.substr(end, (rightBounded ? nextPos : rightTo) - end);
            if ((leftBounded && left.empty()) || (rightBounded && right.empty())) return false;
            const std::string joined = std::string(left) + std::string(right);
            for (const Replacement& s : steps) {
                if (CrossesJunction(joined, left.size(), s.from)) return false;
                // A pattern reaching past a bounded side holds that whole side
                // and at least one character of the other.
                if (leftBounded && !right.empty() &&
                    s.from.find(std::string(left) + right.front()) != std::string_view::npos)
                    return false;
                if (rightBounded && !left.empty() &&
                    s.from.find(left.back() + std::string(right)) != std::string_view::npos)
                    return false;
            }
        }
        found.push_back({pos, index});
        previousEnd = end;
        anyBefore = true;
        pos = nextPos;
        index = nextIndex;
    }
    text = Assemble(in, found, steps.data());
    return true;
}

}  // namespace

void ReplaceInOrder(std::string& text, const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<Replacement> replacements;
    replacements.reserve(steps.size());
    for (const auto& [from, to] : steps) replacements.push_back({from, to});

    bool onePass = true;
    size_t longest = 0;
    for (size_t i = 0; i < replacements.size() && onePass; ++i) {
        const Replacement& r = replacements[i];
        if (r.from.empty()) onePass = false;
        longest = std::max(longest, r.from.size());
        for (size_t j = i + 1; j < replacements.size() && onePass; ++j)
            if (CouldOverlap(r.from, replacements[j].from) || CouldMeet(r.to, replacements[j].from)) onePass = false;
        // Whether the value holds a later pattern: one search for all of them.
        if (onePass && i + 1 < replacements.size() && !r.to.empty()) {
            PatternFinder later(r.to, replacements.data() + i + 1, replacements.size() - i - 1);
            if (later.Next(0).first != std::string_view::npos) onePass = false;
        }
    }
    // Then one pass gives the same text: every occurrence belongs to exactly
    // one step, and no step can create an occurrence for a later one.
    if (onePass && ReplaceInOnePassChecked(text, replacements, longest)) return;
    for (const auto& [from, to] : steps) ReplaceAllIn(text, from, to);
}

}  // namespace mq
