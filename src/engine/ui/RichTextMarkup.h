#pragma once
// The markup of rich text labels: which "<...>" spans are style tags (<b>, <i>, <u>, <s>, <color=...>,
// <size=...>, <alpha=...>, <mark=...>, <sub>, <sup>, their closing forms) or line breaks (<br>, <br/>).
// Measuring strips exactly these and renderers read their styles from the same tags, so the drawn text
// is always the measured text. Depends on nothing but the standard library.

#include <cstddef>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class RichTextMarkup {
  public:
    RichTextMarkup() = delete;

    /// `text` with the markup tags removed and <br> turned into line feeds.
    static std::string StripMarkup(std::string_view text);
    /// Length of the markup tag at the start of `rest` (which begins with '<'), or 0 when none starts
    /// there; `lineBreak` tells a <br>.
    static std::size_t MarkupTagLength(std::string_view rest, bool& lineBreak) noexcept;
};

}  // namespace Orrery::Engine
