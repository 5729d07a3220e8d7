#pragma once
// Local wall-clock time in the text forms the logs use.

#include <cstdint>
#include <string>

namespace Orrery::Engine {

class DateTime {
  public:
    /// Local date and time as "MM/dd/yyyy HH:mm:ss" (short date, long time, culture-neutral).
    static std::string LocalNowText();
    /// Local time as a count of 100-nanosecond intervals since 0001-01-01 00:00:00.
    static std::int64_t LocalNowTicks();
};

}  // namespace Orrery::Engine
