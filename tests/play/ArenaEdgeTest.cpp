// Balls that leave the arena are removed where they leave: played without a drag, balls roll out of the
// open far side of levels 1 and 3, and every ball lost past an edge goes within a step of it, never on
// through the sky (and behind the HUD).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

class ArenaEdgeTest : public ::testing::TestWithParam<int> {};

TEST_P(ArenaEdgeTest, ABallIsRemovedAtTheEdgeItCrosses) {
    TempDirectory work, saves;
    WriteLastLevelIndex(saves.Path(), GetParam() - 1);
    const auto script = work.Path() / "script.json";
    std::ofstream(script) << R"([{"t": 0.5, "tap": "ButtonStart"}])";
    const SimRun run = RunSim(
        {"--script", script.string(), "--seconds", "25", "--save-dir", saves.Path().string()}, work.Path());
    ASSERT_EQ(run.status, 0) << run.Describe();
    // Every section's floor is 10.8 x 18.8 around its origin (40 k, 0, 0); a ball goes once its centre
    // is past the edge, and a step at 4 units a second takes it 0.08 further.
    int left = 0;
    for (const json& line : run.OfType("ball_removed")) {
        if (line.at("reason") != "distance") continue;
        ++left;
        const double x = line.at("position")[0].get<double>(), z = line.at("position")[2].get<double>();
        const double local = x - 40.0 * std::round(x / 40.0);
        EXPECT_LE(std::abs(local), 5.4 + 0.1) << line.dump();
        EXPECT_LE(std::abs(z), 9.4 + 0.1) << line.dump();
    }
    EXPECT_GT(left, 0) << "balls left the arena\n" << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaEdgeTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace Orrery::Testing
