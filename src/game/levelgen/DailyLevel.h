#pragma once
// The daily level: the level the generator makes from the day's date (UTC), the same for every player
// that day, with no server. The week climbs from an easier Monday to a harder Sunday.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/levelgen/LevelGenerator.h"

namespace Orrery::Source {

/// A calendar date.
struct CivilDate {
    std::int32_t year = 1970, month = 1, day = 1;

    /// Days since 1970-01-01 (negative before it).
    std::int64_t DaysSinceEpoch() const noexcept;
    static CivilDate FromDays(std::int64_t days) noexcept;
    /// "2026-03-01".
    std::string Text() const;
    /// Reads "YYYY-MM-DD" (a real date of the years 1 to 9999); nothing otherwise.
    static std::optional<CivilDate> Parse(std::string_view text);
    /// Today in UTC, from the system clock (the game clock's day in the headless runner).
    static CivilDate TodayUtc();
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

class DailyLevel {
  public:
    DailyLevel() = delete;

    /// The level object's name in the scene.
    static constexpr const char* LevelName = "Daily";

    /// What the generator is asked for on `date`: its seed and difficulty.
    static GeneratorRequest RequestFor(const CivilDate& date);
};

}  // namespace Orrery::Source
