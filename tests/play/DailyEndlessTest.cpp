// The daily level and endless play from the main menu, played by autoplay: the daily level is won and
// its record kept in the save across launches, without touching the levels' progress or the saved
// level; endless play gives one generated level after another, each ready when the one before is won.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

// The headless runner's clock starts on 2026-01-01: day 20454 since 1970-01-01.
constexpr int FirstDay = 20454;

// Generated levels are counted after the game's own.
int AfterShipped(int n) {
    return static_cast<int>(ShippedLevels().size()) + n;
}

std::vector<std::string> StartedAndWon(int first, int count) {
    std::vector<std::string> events;
    for (int level = first; level < first + count; ++level) {
        events.push_back("level_started " + std::to_string(level));
        events.push_back("level_complete " + std::to_string(level));
    }
    return events;
}

SimRun Play(const char* button, int wins, const TempDirectory& saves, const TempDirectory& work) {
    return RunSim({"--autoplay", "--first-tap", button, "--until", "levels:" + std::to_string(wins),
                   "--seconds", "300", "--save-dir", saves.Path().string()},
                  work.Path());
}

TEST(DailyEndlessTest, TheDailyLevelIsWonAndItsRecordKeptAcrossLaunches) {
    TempDirectory saves, work;
    WriteLastLevelIndex(saves.Path(), 2);
    const SimRun first = Play("ButtonDaily", 1, saves, work);
    ASSERT_EQ(first.status, 0) << first.Describe();
    EXPECT_EQ(first.Analytics(), StartedAndWon(AfterShipped(1), 1));
    const auto save = ReadSave(saves.Path());
    EXPECT_EQ(save.at("DailyLastWon").at("value"), FirstDay);
    EXPECT_EQ(save.at("DailyStreak").at("value"), 1);
    const double best = save.at("DailyBestTime").at("value").get<double>();
    EXPECT_GT(best, 0.0);
    const std::string generated = "LevelBestTime" + std::to_string(AfterShipped(1));
    EXPECT_FALSE(save.contains(generated)) << "not the progress of a shipped level";
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 2) << "the saved level stays the player's own";

    // The same day again: the same level, the same streak, the best time kept.
    const SimRun second = Play("ButtonDaily", 1, saves, work);
    ASSERT_EQ(second.status, 0) << second.Describe();
    EXPECT_EQ(ReadSave(saves.Path()).at("DailyStreak").at("value"), 1);
    EXPECT_DOUBLE_EQ(ReadSave(saves.Path()).at("DailyBestTime").at("value").get<double>(), best);
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 2);
}

TEST(DailyEndlessTest, EndlessPlayGivesOneGeneratedLevelAfterAnother) {
    TempDirectory saves, work;
    const SimRun run = Play("ButtonEndless", 3, saves, work);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.Analytics(), StartedAndWon(AfterShipped(1), 3));
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 0);
    EXPECT_FALSE(ReadSave(saves.Path()).contains("LevelBestTime" + std::to_string(AfterShipped(2))));
}

}  // namespace
}  // namespace Orrery::Testing
