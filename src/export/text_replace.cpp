#include "export/text_replace.h"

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

}  // namespace mq
