#pragma once
// The one replacement primitive of the page generation. Every placeholder step
// is a single left-to-right pass that builds a new text; the inserted text is
// never scanned again.
#include <string>
#include <string_view>

namespace mq {

// Every occurrence of `from` (byte-exact, case-sensitive) replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// In place, for the pipelines that thread one page text through many steps.
void ReplaceAllIn(std::string& text, std::string_view from, std::string_view to);

}  // namespace mq
