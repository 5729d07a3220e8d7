#pragma once
// Fills a composite format string: format items {index[,alignment][:formatString]} are replaced by
// their argument, written under the format string (NumberFormat) and padded with spaces to the
// alignment's width, on the left when it is positive and on the right when negative; "{{" and "}}"
// stand for braces. Widths count code points, so Cyrillic text lines up as Latin does.

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/localization/FormatArgument.h"

namespace Orrery::Source {

class CompositeFormat {
  public:
    CompositeFormat() = delete;

    /// The widest alignment taken; a wider one is an error rather than a huge string.
    static constexpr int MaxWidth = 10000;

    /// `format` filled with `args`. A FormatError, naming the format and the offset, for an item with no
    /// argument, an unclosed or stray brace, a malformed item or a format its argument cannot take.
    static std::string Format(std::string_view format, const std::vector<FormatArgument>& args);
};

}  // namespace Orrery::Source
