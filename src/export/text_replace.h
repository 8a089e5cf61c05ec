// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replacement primitives of the page generation. Every placeholder step is
// a single left-to-right pass whose inserted text is never scanned again by
// that step; a row of steps runs as one pass where that provably gives the
// same text as the steps one after the other.
#include <string>
#include <string_view>
#include <initializer_list>
#include <utility>
#include <vector>

namespace mq {

// The first occurrence of `pattern` at or after `from` (npos if none), as
// std::string_view::find gives it, but quick on page text where the pattern's
// first character is everywhere.
size_t FindText(std::string_view text, std::string_view pattern, size_t from = 0);

namespace detail {
// The 16-byte search FindText falls back to where the processor has no 256-bit
// compares; callable directly so that it is tested on every machine.
size_t FindTextNarrow(std::string_view text, std::string_view pattern, size_t from = 0);
}  // namespace detail

// Every occurrence of `from` (byte-exact, case-sensitive) replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// In place, for the pipelines that thread one page text through many steps.
void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to);

// While alive, every primitive below refuses to make a text larger than
// `bytes` on this thread: it raises EPageTooLarge before it allocates. An
// export sets it from its context; nested limits restore the outer one.
class TextSizeLimit {
public:
    explicit TextSizeLimit(size_t bytes);
    ~TextSizeLimit();
    TextSizeLimit(const TextSizeLimit&) = delete;
    TextSizeLimit& operator=(const TextSizeLimit&) = delete;

    // Raises EPageTooLarge when a text of `size` bytes would break the current limit.
    static void Check(size_t size);

private:
    size_t outer_;
};

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Several replacements in one pass over the text: at each position the first
// pattern of the list that matches there wins, and no replaced text is looked
// at again, so the replacements can swap texts ("a" to "b" and "b" to "a").
std::string ReplaceEach(std::string_view text, std::initializer_list<Replacement> replacements);

// Replaces each pattern by its text, one step after the other in list order,
// as a row of ReplaceAllIn calls would: a later step also sees what an earlier
// one inserted. When that provably gives the same text as one pass (no two
// patterns can overlap, no inserted text holds a later pattern or can complete
// one with the text beside it), it makes that one pass instead.
void ReplaceInOrder(std::string& text, const std::vector<std::pair<std::string, std::string>>& steps);

// A text whose placeholders are filled again and again with different values,
// each time exactly as ReplaceInOrder with the patterns in this order would
// fill them. The placeholders are found once; each filling is then a plain
// copy, unless the values could interact with the patterns, in which case
// that filling goes step by step.
class RepeatedFill {
public:
    RepeatedFill(std::string text, std::vector<std::string> patterns);
    // Appends the text with the i-th pattern replaced by values[i].
    void AppendFilled(std::string& out, const std::vector<std::string>& values) const;

private:
    bool FillsInOnePass(const std::vector<std::string>& values) const;

    std::string text_;
    std::vector<std::string> patterns_;
    std::vector<std::pair<size_t, size_t>> found_;  // position, pattern
    bool patternsApart_ = true;
    // The values before the last one at the previous filling, and whether
    // they allowed one pass; fillings in a row often share them.
    mutable std::vector<std::string> lastLeading_;
    mutable bool lastLeadingFit_ = false;
};

}  // namespace mq
