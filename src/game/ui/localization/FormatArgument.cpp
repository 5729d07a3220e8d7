#include "game/ui/localization/FormatArgument.h"

#include <cstdio>
#include <cstdlib>

namespace Orrery::Source {

FormatArgument::FormatArgument(float number) : value(static_cast<double>(number)) {
    // The fewest significant digits that read back as the same float.
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(number));
        if (std::strtof(buffer, nullptr) == number) {
            value = std::strtod(buffer, nullptr);
            return;
        }
    }
}

}  // namespace Orrery::Source
