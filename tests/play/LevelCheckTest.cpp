// orrery-sim --check: the shipped content passes; copies of it with one layout fault in the first level
// are refused with exit status 2 and the fault named by the scene file and the object's path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

// Breaks one thing in the first level's JSON per table row and expects the content check to report
// it. This lookup returns a reference into the level, so edits made through it change the level
// itself; the test uses it to reach the section and the rows use it to reach an object inside. A
// missing name throws, so a renamed object stops the test instead of leaving the level unbroken.
json& ChildNamed(json& object, const std::string& name) {
    for (json& child : object.at("children"))
        if (child.value("name", "") == name) return child;
    throw std::runtime_error("no child named \"" + name + "\"");
}

struct LayoutCase {
    const char* name;
    /// Breaks section 0 of the first level.
    std::function<void(json& section)> breakIt;
    /// The expected line on standard error.
    std::string line;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

const LayoutCase Cases[] = {
    {"ReceiverNeedingMoreBallsThanSeats",
     [](json& s) {
         // 4 is one more than the 3 seats, the smallest count that cannot be met.
         for (json& c : ChildNamed(s, "Receiver")["components"])
             if (c.at("type") == "MonoBallReceiver") c["requireToReceive"] = 4;
     },
     "scenes/game.json: /Levels/Level 1/Section 0/Receiver: requireToReceive 4 is above its 3 seats"},
    {"SpawnerFacingOffTheFloor",
     [](json& s) {
         // The position is left alone, so the fault lies in the launch direction and not in where
         // the spawner stands.
         ChildNamed(s, "Spawner")["transform"]["rotation"] = {0, 180, 0};
     },
     "scenes/game.json: /Levels/Level 1/Section 0/Spawner: the launch line leaves the floor within 2 units"},
    {"ObjectOutsideTheFloor",
     [](json& s) {
         ChildNamed(s, "Field A")["transform"]["position"] = {8, 0, 3};
     },
     "scenes/game.json: /Levels/Level 1/Section 0/Field A: stands outside its section's floor"},
};

class LevelCheckTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LevelCheckTest, NamesTheFaultByItsObject) {
    const LayoutCase& c = GetParam();
    TempDirectory work;
    // The second callback argument is unused because these faults all lie within the level's own
    // JSON.
    const std::filesystem::path assets = AssetsWithFirstLevel(
        work.Path(), [&](json& level, const auto&) { c.breakIt(ChildNamed(level, "Section 0")); });

    const SimRun run = RunSim({"--assets", assets.string(), "--check"}, work.Path());
    EXPECT_EQ(run.status, 2) << run.Describe();
    // The added newline makes the match reach the end of the line, so extra text after the message
    // fails the test, while other lines around it are allowed.
    EXPECT_NE(run.errors.find(c.line + "\n"), std::string::npos) << "expected:\n"
                                                                 << c.line << "\ngot:\n"
                                                                 << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Broken, LevelCheckTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST(LevelCheckShippedTest, EveryShippedLevelPasses) {
    TempDirectory work;
    // With no --assets option the runner checks its default content, which guards against a rule
    // too strict for the real levels.
    const SimRun run = RunSim({"--check"}, work.Path());
    EXPECT_EQ(run.status, 0) << run.Describe();
}

}  // namespace
}  // namespace Orrery::Testing
