// Every shipped level is won by its solution script within the script's time limit, started on its own
// (the save file points the game at the level).

#include <gtest/gtest.h>

#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

class LevelSolutionTest : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelSolutionTest, IsWonByItsSolutionInTime) {
    const ShippedLevel& level = GetParam();
    TempDirectory work, saves;
    WriteLastLevelIndex(saves.Path(), level.index);
    const SimRun run = RunSim({"--autoplay", "--until", "win", "--seconds", std::to_string(level.timeLimit),
                               "--save-dir", saves.Path().string()},
                              work.Path());
    ASSERT_EQ(run.status, 0) << level.name << " not won within " << level.timeLimit << " s\n"
                             << run.Describe();
    EXPECT_EQ(run.Analytics(), std::vector<std::string>{"level_complete " + std::to_string(level.index + 1)});
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolutionTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& param) {
                             return "Level" + std::to_string(param.param.index + 1);
                         });

}  // namespace
}  // namespace Orrery::Testing
