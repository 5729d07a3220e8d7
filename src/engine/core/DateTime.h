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
    /// Today's date in UTC as days since 1970-01-01 (on the game clock, the days since its start are
    /// added to 2026-01-01).
    static std::int64_t UtcToday();
    /// Replaces the wall clock with a fixed start plus the game clock's unscaled seconds, so that runs
    /// replayed at a fixed frame time write the same lines (the headless runner uses it).
    static void UseGameClock(bool on) noexcept;
};

}  // namespace Orrery::Engine
