/*
 * Converts between calendar dates and day counts, and turns a date into a generator request. The
 * day count links the parts: it proves that a parsed date exists, feeds the seed and gives the
 * weekday that sets the difficulty.
 */
#include "game/levelgen/DailyLevel.h"

#include <cstdio>

#include "engine/core/DateTime.h"

#include "game/levelgen/SeededRandom.h"

namespace Orrery::Source {

namespace {
// The daily levels' own stream of seeds (the bytes of "daily" in a word).
constexpr std::uint64_t DailySeeds = 0x6461696c79ULL;
// Monday's difficulty, and what each day of the week adds (hundredths).
constexpr std::int32_t MondayDifficulty = 300;
constexpr std::int32_t DailyClimb = 50;
}  // namespace

// Days from civil and back: Howard Hinnant's algorithms, in whole numbers.
std::int64_t CivilDate::DaysSinceEpoch() const noexcept {
    // January and February belong to the year before, which puts a leap day at the end of its
    // year, where it shifts no other month.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0, so 1 January gives (153 * 10 + 2) / 5 + 1 - 1 = 306. For 1970
    // that makes doe 135080 in era 4, and the sum comes to day 0.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDays(std::int64_t days) noexcept {
    days += 719468;
    // Integer division rounds toward zero, so negative counts are shifted first to round down; doe
    // then stays within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<std::int32_t>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::string CivilDate::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day));
    return text;
}

// The length is checked first, which keeps each index below in bounds. 2026-02-30 has the right
// shape but comes back from its day count as 2026-03-02, so it is refused.
std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length, std::int32_t& out) {
        out = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate date;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day) || date.year < 1)
        return std::nullopt;
    // A real date reads back as itself from its day count.
    if (date.month < 1 || date.month > 12 || date.day < 1 || FromDays(date.DaysSinceEpoch()) != date)
        return std::nullopt;
    return date;
}

CivilDate CivilDate::TodayUtc() {
    return FromDays(Engine::DateTime::UtcToday());
}

GeneratorRequest DailyLevel::RequestFor(const CivilDate& date) {
    // Days before 1970 are negative, and so may be the first remainder below: day -4 gives -1,
    // then 6, a Sunday.
    const std::int64_t days = date.DaysSinceEpoch();
    // 1970-01-01 was a Thursday: Monday is 0.
    const std::int64_t weekday = ((days + 3) % 7 + 7) % 7;
    GeneratorRequest request;
    request.seed = SeededRandom::Mix(DailySeeds, static_cast<std::uint64_t>(days));
    // Runs from 300 on Monday to 300 + 50 * 6 = 600 on Sunday.
    request.difficulty = MondayDifficulty + DailyClimb * static_cast<std::int32_t>(weekday);
    request.levelName = LevelName;
    return request;
}

}  // namespace Orrery::Source
