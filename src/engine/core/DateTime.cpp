/*
 * Reads the time from the system clock or, while the game clock is on, from a fixed start plus
 * Time::UnscaledNow(). Now() makes that choice for the two local forms, and UtcToday() makes it
 * again for itself because it needs no time zone. The choice is one flag for the whole process.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace Orrery::Engine {

namespace {
bool& GameClock() noexcept {
    static bool on = false;
    return on;
}
struct LocalNow {
    std::tm tm{};
    std::int64_t unixSecondsLocal = 0;
    std::int64_t subsecondTicks = 0;
};
LocalNow Now() {
    using namespace std::chrono;
    if (GameClock()) {
        // 2026-01-01 00:00:00 plus the seconds the game has run
        LocalNow n;
        const double since = Time::UnscaledNow();
        const std::time_t t = 1767225600 + static_cast<std::time_t>(since);
        // UTC rather than local time, so the machine's time zone cannot change what a replayed run
        // writes.
        gmtime_r(&t, &n.tm);
        n.unixSecondsLocal = static_cast<std::int64_t>(t);
        n.subsecondTicks = static_cast<std::int64_t>((since - std::floor(since)) * 1e7);
        return n;
    }
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    LocalNow n;
    localtime_r(&t, &n.tm);
    // tm_gmtoff counts seconds east of UTC: at UTC+2 this adds 7200.
    n.unixSecondsLocal = static_cast<std::int64_t>(t) + n.tm.tm_gmtoff;
    const auto since = now.time_since_epoch();
    n.subsecondTicks = duration_cast<nanoseconds>(since - duration_cast<seconds>(since)).count() / 100;
    return n;
}
}  // namespace

std::string DateTime::LocalNowText() {
    const LocalNow n = Now();
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", n.tm.tm_mon + 1, n.tm.tm_mday,
                  n.tm.tm_year + 1900, n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec);
    return buf;
}

std::int64_t DateTime::UtcToday() {
    std::int64_t seconds = 0;
    if (GameClock())
        seconds = 1767225600 + static_cast<std::int64_t>(Time::UnscaledNow());
    else
        seconds = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // Rounds down, also before 1970: -1 second gives -86400 / 86400 = day -1, where plain division
    // would give day 0.
    return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

void DateTime::UseGameClock(bool on) noexcept {
    GameClock() = on;
}

std::int64_t DateTime::LocalNowTicks() {
    // 621355968000000000 ticks lie between 0001-01-01 and 1970-01-01.
    const LocalNow n = Now();
    return 621355968000000000LL + n.unixSecondsLocal * 10000000LL + n.subsecondTicks;
}

}  // namespace Orrery::Engine
