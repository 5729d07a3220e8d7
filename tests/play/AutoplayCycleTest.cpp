// The shipped game played from launch by autoplay: start, the level's intro card, win, continue, level
// after level, through the whole cycle and on into endless play; and a second launch on the same saves
// resumes where play was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

// The save folder lives as long as the test, so a second Play in the same test starts from the
// progress of the first.
class AutoplayCycleTest : public ::testing::Test {
  protected:
    TempDirectory work;
    TempDirectory saves;
    std::vector<ShippedLevel> levels = ShippedLevels();

    SimRun Play(int levelsToWin) {
        double seconds = 0.0;
        // Twice the sum of all time limits caps the run. The same cap applies however few levels
        // are asked for, and winning enough levels ends the run earlier.
        for (const ShippedLevel& level : levels)
            seconds += level.timeLimit;
        return RunSim({"--autoplay", "--until", "levels:" + std::to_string(levelsToWin), "--seconds",
                       std::to_string(2.0 * seconds), "--save-dir", saves.Path().string()},
                      work.Path());
    }
};

TEST_F(AutoplayCycleTest, EveryLevelIsWonInOrderAndEndlessPlayFollowsTheLast) {
    ASSERT_GE(levels.size(), 3u);
    const int count = static_cast<int>(levels.size());
    const SimRun run = Play(count + 2);
    ASSERT_EQ(run.status, 0) << run.Describe();

    // After the last level, generated levels (counted after the game's own) follow one another.
    std::vector<std::string> analytics, states{"MainMenu"};
    for (int i = 0; i < count + 2; ++i) {
        if (i > 0) analytics.push_back("level_started " + std::to_string(i + 1));
        analytics.push_back("level_complete " + std::to_string(i + 1));
        states.insert(states.end(), {"Intro", "Play", "Win"});
        if (i < count + 1) states.push_back("MainMenu");
    }
    EXPECT_EQ(run.Analytics(), analytics) << "no level_restart, the first launch reports nothing";
    EXPECT_EQ(run.UiStates(), states);
    EXPECT_EQ(run.OfType("summary").back().at("levels_won"), count + 2);
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), count - 1) << "the save keeps the game's own last level";
}

TEST_F(AutoplayCycleTest, ASecondLaunchResumesAtTheSavedLevel) {
    const SimRun first = Play(2);
    ASSERT_EQ(first.status, 0) << first.Describe();
    ASSERT_EQ(ReadLastLevelIndex(saves.Path()), 1) << "stopped on the second level's win panel";

    const SimRun second = Play(1);
    ASSERT_EQ(second.status, 0) << second.Describe();
    // One win is enough to show the resume: a launch that ignored the save would report level 1.
    EXPECT_EQ(second.Analytics(), std::vector<std::string>{"level_complete 2"});
    ASSERT_FALSE(second.OfType("section").empty());
    EXPECT_EQ(second.OfType("section").front().at("level"), 2);
    // Winning alone does not move the saved index; the run ends before play continues to the next
    // level.
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 1);
}

}  // namespace
}  // namespace Orrery::Testing

namespace Orrery::Testing {
namespace {

TEST(SimReproducibility, TheSameRunTwiceWritesTheSameTrace) {
    // Each run gets its own empty save folder; with a shared one the second run would resume from
    // the first and its trace would differ.
    TempDirectory work, savesA, savesB;
    auto run = [&](const TempDirectory& saves) {
        return RunSim(
            {"--autoplay", "--until", "win", "--seconds", "60", "--save-dir", saves.Path().string()},
            work.Path());
    };
    const SimRun a = run(savesA);
    const SimRun b = run(savesB);
    ASSERT_EQ(a.status, 0) << a.Describe();
    // Equal lengths are required first, since the loop uses positions from one trace to index the
    // other.
    ASSERT_EQ(a.trace.size(), b.trace.size());
    for (std::size_t i = 0; i < a.trace.size(); ++i)
        ASSERT_EQ(a.trace[i], b.trace[i]) << "line " << i;
}

}  // namespace
}  // namespace Orrery::Testing
