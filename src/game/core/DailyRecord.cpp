/*
 * Keeps the last day won, that day's best time and the streak of consecutive days. Both entry
 * points load the stored values through Read and turn them into a State for a given day through
 * StateOn.
 */
#include "game/core/DailyRecord.h"

#include <algorithm>

#include "engine/storage/DataSet.h"
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

using Engine::DataSet;

namespace {

constexpr std::int32_t NeverWon = INT32_MIN;

struct Stored {
    std::int32_t lastWon = NeverWon;
    float best = -1.0f;
    std::int32_t streak = 0;
};

Stored Read(const DataSet& data) {
    Stored s;
    s.lastWon = SaveGuard::Value<std::int32_t>(data, DailyRecord::SaveKeyLastWon, NeverWon);
    s.best = SaveGuard::Value<float>(data, DailyRecord::SaveKeyBestTime, -1.0f);
    s.streak = SaveGuard::Value<std::int32_t>(data, DailyRecord::SaveKeyStreak, 0);
    return s;
}

DailyRecord::State StateOn(const Stored& s, std::int64_t today) {
    DailyRecord::State state;
    if (s.lastWon == NeverWon) return state;
    state.wonToday = s.lastWon == today;
    state.bestToday = state.wonToday ? s.best : -1.0f;
    // A streak holds through the day after the last win: won on day 100, it still shows on 101 and
    // is 0 on 102. The 64-bit sum cannot overflow.
    state.streak = s.lastWon == today || s.lastWon + std::int64_t{1} == today ? std::max(s.streak, 1) : 0;
    return state;
}

}  // namespace

DailyRecord::State DailyRecord::For(std::int64_t today) {
    return StateOn(Read(SaveGuard::LoadAll()), today);
}

DailyRecord::State DailyRecord::RecordWin(std::int64_t days, float seconds) {
    const DataSet data = SaveGuard::LoadAll();
    const Stored before = Read(data);
    // A win dated before the stored day changes nothing.
    if (before.lastWon != NeverWon && days < before.lastWon) return StateOn(before, days);
    Stored after = before;
    if (before.lastWon == days) {
        // Another win on the same day can only improve the time; the streak is not counted twice.
        if (before.best < 0.0f || seconds < before.best) after.best = seconds;
    } else {
        // A gap of a day or more restarts the streak at 1.
        after.streak =
            before.lastWon != NeverWon && before.lastWon + std::int64_t{1} == days ? before.streak + 1 : 1;
        after.best = seconds;
        after.lastWon = static_cast<std::int32_t>(days);
    }
    DataSet win(data.Origin());
    win.Set(SaveKeyLastWon, after.lastWon);
    win.Set(SaveKeyBestTime, after.best);
    win.Set(SaveKeyStreak, after.streak);
    SaveGuard::SaveAll(win);
    return StateOn(after, days);
}

}  // namespace Orrery::Source
