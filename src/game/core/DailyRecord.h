#pragma once
// The player's daily level record, kept in "saves.txt" beside the levels' progress: the day of the last
// daily level won ("DailyLastWon", days since 1970-01-01), the best time on that day's level
// ("DailyBestTime", seconds of play) and the number of days in a row won up to it ("DailyStreak").
// A streak lasts while the next day is won too: it shows from the day it was won to the day after.

#include <cstdint>
#include <string_view>

namespace Orrery::Source {

class DailyRecord {
  public:
    DailyRecord() = delete;

    static constexpr std::string_view SaveKeyLastWon = "DailyLastWon";
    static constexpr std::string_view SaveKeyBestTime = "DailyBestTime";
    static constexpr std::string_view SaveKeyStreak = "DailyStreak";

    struct State {
        /// Today's level was won, and its best time (seconds; negative when not won today).
        bool wonToday = false;
        float bestToday = -1.0f;
        /// Days in a row won up to today or yesterday; 0 once a day was missed.
        std::int32_t streak = 0;
    };

    /// The record as it stands on `today` (days since 1970-01-01, UTC).
    static State For(std::int64_t today);
    /// Records a win of `day`'s level in `seconds`, in one write: the better time of that day is kept;
    /// the first win of a day grows the streak by one when the day before it was won, and starts it
    /// again at 1 otherwise. A win of a day before the last one won (a clock set back) changes nothing.
    /// Returns the record on `day`.
    static State RecordWin(std::int64_t day, float seconds);
};

}  // namespace Orrery::Source
