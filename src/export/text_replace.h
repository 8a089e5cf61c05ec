// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page pipeline both designs feed: a template and an ordered list of
// steps, each a placeholder filled with its value or an edit of the whole
// text, run one after the other. A later step also sees what an earlier one
// put in, so a value may hold placeholders that later steps fill.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mq {

inline constexpr size_t kNoSizeLimit = std::numeric_limits<size_t>::max();

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// The replacement primitive. Appends `text` to `out` with the patterns
// replaced in one left-to-right pass: at each position the first listed
// pattern that matches there wins, and replaced text is not looked at again.
// An empty pattern never matches. When no pattern occurs at all it returns
// false and leaves `out` as it was. Raises PageTooLargeError instead of letting
// `out` grow past `limit` bytes.
bool ReplaceInto(std::string& out, std::string_view text, std::initializer_list<Replacement> patterns,
                 size_t limit = kNoSizeLimit);

// `text` with every `from` replaced by `to`, for the small texts around a page.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// One step of a page: a placeholder and its value, or an edit of the whole page.
struct PageStep {
    using Edit = std::function<std::string(const std::string& page)>;

    PageStep(std::string placeholder, std::string value) : from(std::move(placeholder)), to(std::move(value)) {}
    // An edit; `what` says what it does ("remove FORMTITLE").
    static PageStep Change(std::string what, Edit edit) {
        PageStep step(std::move(what), std::string());
        step.edit = std::move(edit);
        return step;
    }

    std::string from;  // the placeholder, or what the edit does
    std::string to;
    Edit edit;         // when set, the step is this edit, which returns the changed page
};
using PageSteps = std::vector<PageStep>;

// Runs the steps in their order on `text`. No step may make the text larger
// than `limit` bytes: placeholders that a project repeats in its settings or
// template could otherwise grow a page without bound (PageTooLargeError).
std::string RunSteps(std::string text, const PageSteps& steps, size_t limit);

}  // namespace mq
