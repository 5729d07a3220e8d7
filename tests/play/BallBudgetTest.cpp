// A level that can be lost: level 23 lets the player lose six balls. Played without a single drag, the
// seventh lost ball fails it: the run stops, the Failed panel opens, and its button restarts the level
// with the whole budget again. A level without a budget (level 1) is never lost, however many balls go.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

class BallBudgetTest : public ::testing::Test {
  protected:
    TempDirectory work, saves;

    SimRun Run(int levelIndex, const char* events, double seconds) {
        WriteLastLevelIndex(saves.Path(), levelIndex);
        const auto script = work.Path() / "script.json";
        std::ofstream(script) << events;
        return RunSim({"--script", script.string(), "--seconds", std::to_string(seconds), "--save-dir",
                       saves.Path().string()},
                      work.Path());
    }

    /// Balls lost (to a hole, off the arena, into each other) before each Failed state, in order.
    static std::vector<int> LostBeforeEachFailure(const SimRun& run) {
        std::vector<int> counts;
        int lost = 0;
        for (const json& line : run.trace) {
            if (line.at("type") == "ball_removed") {
                const std::string reason = line.at("reason");
                if (reason == "hole" || reason == "distance" || reason == "collision") ++lost;
            } else if (line.at("type") == "ui_state" && line.at("state") == "Failed") {
                counts.push_back(lost);
                lost = 0;
            } else if (line.at("type") == "ui_state" && line.at("state") == "Play") {
                lost = 0;
            }
        }
        return counts;
    }
};

TEST_F(BallBudgetTest, TheBallOverTheBudgetFailsTheLevelAndRetryRestartsItWithTheWholeBudget) {
    const SimRun run = Run(22, R"([
        {"t": 0.5, "tap": "ButtonStart"},
        {"t": 20.0, "tap": "ButtonRestart"},
        {"t": 21.0, "tap": "ButtonStart"}])",
                           45.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play", "Failed", "MainMenu",
                                                        "Intro", "Play", "Failed"}));
    EXPECT_EQ(LostBeforeEachFailure(run), (std::vector<int>{7, 7})) << "six may be lost, every time";
    EXPECT_EQ(run.Analytics(), std::vector<std::string>{"level_restart 23"}) << "never won";
    // Once failed, nothing more is launched until the level is started again.
    bool failed = false;
    for (const json& line : run.trace) {
        if (line.at("type") == "ui_state") failed = line.at("state") == "Failed";
        if (failed) {
            EXPECT_NE(line.at("type"), "ball_spawned") << line.dump();
        }
    }
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 22);
}

TEST_F(BallBudgetTest, ALevelWithoutABudgetIsNeverLost) {
    const SimRun run = Run(0, R"([{"t": 0.5, "tap": "ButtonStart"}])", 40.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play"}));
    int lost = 0;
    for (const json& line : run.OfType("ball_removed"))
        lost += line.at("reason") != "received";
    EXPECT_GT(lost, 10) << "many balls were lost";
}

}  // namespace
}  // namespace Orrery::Testing
