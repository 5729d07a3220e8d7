/*
 * Scans the text once, asking at each '<' whether a known tag starts there, and drops exactly the
 * span that was recognised. Names must match exactly, in lower case, and the values after '=' are
 * not examined.
 */
#include "engine/ui/RichTextMarkup.h"

#include <array>

namespace Orrery::Engine {

namespace {
// Tags that style text; each may close ("</b>") and the valued ones take "=value".
constexpr std::array<std::string_view, 10> StyleTags = {"b",    "i",     "u",    "s",   "color",
                                                        "size", "alpha", "mark", "sub", "sup"};
}  // namespace

std::size_t RichTextMarkup::MarkupTagLength(std::string_view rest, bool& lineBreak) noexcept {
    lineBreak = false;
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view inner = rest.substr(1, close - 1);
    lineBreak = inner == "br" || inner == "br/";
    if (lineBreak) return close + 1;
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    const std::string_view name = inner.substr(0, inner.find('='));
    const bool valued = name.size() < inner.size();
    // A tag may stand without a value, but an '=' needs at least one character after it: "size=2"
    // passes (6 > 5), "size=" does not (5 > 5).
    for (const std::string_view tag : StyleTags)
        if (name == tag && (!valued || inner.size() > name.size() + 1)) return close + 1;
    return 0;
}

std::string RichTextMarkup::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            bool lineBreak = false;
            if (const std::size_t length = MarkupTagLength(text.substr(i), lineBreak)) {
                if (lineBreak) out += '\n';
                i += length;
                continue;
            }
        }
        // A rejected '<' is copied alone and the scan resumes right behind it, so "<x<b>" still
        // loses its "<b>" and gives "<x".
        out += text[i++];
    }
    return out;
}

}  // namespace Orrery::Engine
