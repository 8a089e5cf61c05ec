// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/text_replace.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "model/errors.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace mq {

namespace {

// Candidate positions are those where the pattern's first, middle and last
// characters all stand where they should; only they are compared in full.
// Pages are full of "<" and "c", so filtering on one character alone, as a
// plain search does, stops far too often.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) size_t FindWide(const char* d, size_t n, std::string_view p, size_t i) {
    const size_t m = p.size();
    const size_t k = m / 2;
    const __m256i first = _mm256_set1_epi8(p[0]);
    const __m256i middle = _mm256_set1_epi8(p[k]);
    const __m256i last = _mm256_set1_epi8(p[m - 1]);
    for (; i + 32 + m - 1 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + k));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + m - 1));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, middle)), _mm256_cmpeq_epi8(c, last))));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (std::memcmp(d + i + bit + 1, p.data() + 1, m - 2) == 0) return i + bit;
            mask &= mask - 1;
        }
    }
    return std::string_view(d, n).find(p, i);
}

// Asked once; the C library's own start-up code may run after this file's
// initialisers, so the processor is looked at explicitly first.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#endif

#if defined(__SSE2__)
size_t FindNarrow(const char* d, size_t n, std::string_view p, size_t i) {
    const size_t m = p.size();
    const size_t k = m / 2;
    const __m128i first = _mm_set1_epi8(p[0]);
    const __m128i middle = _mm_set1_epi8(p[k]);
    const __m128i last = _mm_set1_epi8(p[m - 1]);
    for (; i + 16 + m - 1 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + k));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + m - 1));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, middle)), _mm_cmpeq_epi8(c, last))));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (std::memcmp(d + i + bit + 1, p.data() + 1, m - 2) == 0) return i + bit;
            mask &= mask - 1;
        }
    }
    return std::string_view(d, n).find(p, i);
}
#endif

}  // namespace

size_t FindText(std::string_view text, std::string_view pattern, size_t from) {
    const size_t m = pattern.size();
    const size_t n = text.size();
    if (from > n) return std::string_view::npos;
    if (m == 0) return from;
    if (m == 1) return text.find(pattern[0], from);
    if (n - from < m) return std::string_view::npos;
#if defined(__x86_64__) || defined(__i386__)
    if (kHasAvx2) return FindWide(text.data(), n, pattern, from);
#endif
    return detail::FindTextNarrow(text, pattern, from);
}

size_t detail::FindTextNarrow(std::string_view text, std::string_view pattern, size_t from) {
    const size_t m = pattern.size();
    const size_t n = text.size();
    if (from > n) return std::string_view::npos;
    if (m < 2 || n - from < m) return text.find(pattern, from);
#if defined(__SSE2__)
    return FindNarrow(text.data(), n, pattern, from);
#else
    return text.find(pattern, from);
#endif
}

namespace {
thread_local size_t currentTextLimit = std::numeric_limits<size_t>::max();
}  // namespace

TextSizeLimit::TextSizeLimit(size_t bytes) : outer_(currentTextLimit) { currentTextLimit = std::min(bytes, outer_); }

TextSizeLimit::~TextSizeLimit() { currentTextLimit = outer_; }

void TextSizeLimit::Check(size_t size) {
    if (size <= currentTextLimit) return;
    const size_t mb = currentTextLimit >> 20;
    throw EPageTooLarge("The page would grow past " + std::to_string(mb) +
                        " MB (the limit MaxPageMB in section Export of ProgramSettings.ini). Placeholders that the "
                        "project repeats in its settings, texts or template are each replaced by their content.");
}

void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    const size_t first = FindText(text, from);
    if (first == std::string::npos) return;
    // Most placeholders stand once in a page. Replacing that one in place only
    // moves the rest of the text within its own buffer, where building a new
    // text would touch fresh memory for the whole page at every step.
    if (FindText(text, from, first + from.size()) == std::string::npos) {
        TextSizeLimit::Check(text.size() - from.size() + to.size());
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
            const size_t shared = prefix_.size();
            for (size_t pos = FindText(text_, prefix_, from); pos != std::string_view::npos;
                 pos = FindText(text_, prefix_, pos + 1)) {
                // The shared start is there; only the rest of each pattern is compared.
                const char* at = text_.data() + pos + shared;
                const size_t room = text_.size() - pos - shared;
                for (size_t i = 0; i < n_; ++i) {
                    const std::string_view p = patterns_[i].from;
                    if (p.empty() || p.size() - shared > room) continue;
                    size_t k = shared;
                    while (k < p.size() && at[k - shared] == p[k]) ++k;
                    if (k == p.size()) return {pos, i};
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
    TextSizeLimit::Check(size);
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

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    const Replacement only{from, to};
    return ReplaceInOnePass(text, &only, 1);
}

namespace {

// Whether the end of `a` could be the start of `b`, so that an occurrence of
// one could share characters with an occurrence of the other.
bool EndMeetsStart(std::string_view a, std::string_view b) {
    if (a.size() < 2 || b.size() < 2) return false;
    // A proper end of `a` that is a proper start of `b` begins with b's first
    // character, somewhere in a's last b.size() - 1 characters but not at a's start.
    const size_t reach = std::min(a.size() - 1, b.size() - 1);
    for (size_t p = a.size() - reach; p < a.size(); ++p) {
        p = a.find(b[0], p);
        if (p == std::string_view::npos) return false;
        const std::string_view end = a.substr(p);
        if (b.substr(0, end.size()) == end) return true;
    }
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

// The occurrences one pass replaces, when that pass provably gives what the
// steps one after the other give (see ReplaceInOrder); false otherwise.
bool FindForOnePass(std::string_view in, const std::vector<Replacement>& steps, std::vector<Occurrence>& found) {
    size_t longest = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Replacement& r = steps[i];
        if (r.from.empty()) return false;
        longest = std::max(longest, r.from.size());
        for (size_t j = i + 1; j < steps.size(); ++j)
            if (CouldOverlap(r.from, steps[j].from) || CouldMeet(r.to, steps[j].from)) return false;
        // Whether the value holds a later pattern: one search for all of them.
        if (i + 1 < steps.size() && !r.to.empty()) {
            PatternFinder later(r.to, steps.data() + i + 1, steps.size() - i - 1);
            if (later.Next(0).first != std::string_view::npos) return false;
        }
    }
    // An empty value joins the texts on both sides of its occurrence; where
    // that join could form a pattern, the steps must run one by one.
    PatternFinder finder(in, steps.data(), steps.size());
    const size_t reach = longest - 1;  // the most characters of one side a joined pattern can use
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
    return true;
}

std::vector<Replacement> AsReplacements(const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<Replacement> replacements;
    replacements.reserve(steps.size());
    for (const auto& [from, to] : steps) replacements.push_back({from, to});
    return replacements;
}

}  // namespace

void ReplaceInOrder(std::string& text, const std::vector<std::pair<std::string, std::string>>& steps) {
    const std::vector<Replacement> replacements = AsReplacements(steps);
    std::vector<Occurrence> found;
    if (FindForOnePass(text, replacements, found)) {
        text = Assemble(text, found, replacements.data());
        return;
    }
    for (const auto& [from, to] : steps) ReplaceAllIn(text, from, to);
}

RepeatedFill::RepeatedFill(std::string text, std::vector<std::string> patterns)
    : text_(std::move(text)), patterns_(std::move(patterns)) {
    std::vector<Replacement> list;
    for (const std::string& p : patterns_) {
        if (p.empty()) patternsApart_ = false;
        for (const Replacement& earlier : list)
            if (CouldOverlap(earlier.from, p)) patternsApart_ = false;
        list.push_back({p, {}});
    }
    if (!patternsApart_) return;
    PatternFinder finder(text_, list.data(), list.size());
    for (auto [pos, index] = finder.Next(0); pos != std::string_view::npos;
         std::tie(pos, index) = finder.Next(pos + patterns_[index].size()))
        found_.emplace_back(pos, index);
}

bool RepeatedFill::FillsInOnePass(const std::vector<std::string>& values) const {
    if (!patternsApart_ || values.size() != patterns_.size()) return false;
    if (!lastLeading_.empty() && std::equal(lastLeading_.begin(), lastLeading_.end(), values.begin()))
        return lastLeadingFit_;
    lastLeading_.assign(values.begin(), values.end() - 1);
    lastLeadingFit_ = false;
    // The last value is inserted after every search; the others must neither
    // hold nor help to form a later pattern. Empty ones could join their
    // neighbours, so they too go step by step.
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        if (values[i].empty()) return false;
        for (size_t j = i + 1; j < patterns_.size(); ++j)
            if (FindText(values[i], patterns_[j]) != std::string_view::npos || CouldMeet(values[i], patterns_[j]))
                return false;
    }
    lastLeadingFit_ = true;
    return true;
}

void RepeatedFill::AppendFilled(std::string& out, const std::vector<std::string>& values) const {
    if (!FillsInOnePass(values)) {
        std::string filled = text_;
        for (size_t i = 0; i < patterns_.size() && i < values.size(); ++i) ReplaceAllIn(filled, patterns_[i], values[i]);
        TextSizeLimit::Check(out.size() + filled.size());
        out += filled;
        return;
    }
    size_t size = out.size() + text_.size();
    for (const auto& [pos, index] : found_) size = size - patterns_[index].size() + values[index].size();
    TextSizeLimit::Check(size);
    size_t start = 0;
    for (const auto& [pos, index] : found_) {
        out.append(text_, start, pos - start);
        out.append(values[index]);
        start = pos + patterns_[index].size();
    }
    out.append(text_, start, std::string::npos);
}

}  // namespace mq
