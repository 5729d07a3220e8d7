// The solver on a coarse grid: it finds a winning script for the first level, and that script, played
// by autoplay, wins within the time limit the solver wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

TEST(SolverTest, FindsAWinningScriptThatAutoplayWinsWithinItsLimit) {
    TempDirectory work, saves;
    const std::filesystem::path out = work.Path() / "solution.json";
    // 3 × 4 targets for the level's one field: a handful of runs, enough for one to win.
    const SimRun solve =
        RunSim({"--solve", "1", "--grid", "4.2", "--jobs", "2", "--out", out.string()}, work.Path());
    ASSERT_EQ(solve.status, 0) << solve.Describe();

    std::ifstream in(out);
    const nlohmann::json script = nlohmann::json::parse(in);
    ASSERT_FALSE(script.at("events").empty());
    EXPECT_EQ(script.at("events")[0].at("drag"), "/Levels/Level 1/Section 0/Field A");
    const double limit = script.at("timeLimit").get<double>();
    EXPECT_GT(limit, script.at("par").get<double>());

    WriteLastLevelIndex(saves.Path(), 0);
    const SimRun play = RunSim({"--autoplay", "--solution", out.string(), "--until", "win", "--seconds",
                                std::to_string(limit), "--save-dir", saves.Path().string()},
                               work.Path());
    ASSERT_EQ(play.status, 0) << play.Describe();
    EXPECT_EQ(play.Analytics(), std::vector<std::string>{"level_complete 1"});
}

TEST(SolverTest, ALevelTheSceneDoesNotHaveIsABadArgument) {
    TempDirectory work;
    const SimRun solve = RunSim({"--solve", "99"}, work.Path());
    EXPECT_EQ(solve.status, 2);
    EXPECT_NE(solve.errors.find("--solve 99: the scene has"), std::string::npos) << solve.errors;
}

}  // namespace
}  // namespace Orrery::Testing
