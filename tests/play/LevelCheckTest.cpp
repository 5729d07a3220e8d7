// orrery-sim --check: the shipped content passes; copies of it with one layout fault in the first level
// are refused with exit status 2 and the fault named by the scene file and the object's path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"
#include "engine/content/CanonicalText.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

// Runs the simulator's --check and --rate on edited copies of the shipped assets and reads the
// outcome from its exit status, its output and the ratings file. AssetsWithFirstLevel makes each
// copy and hands a callback the first level's JSON and the copy's folder, so a test can change
// that level in memory and other files on disk. ChildNamed returns a reference into the JSON tree,
// so edits through it reach the level itself, and it throws when the name is absent. The layout
// cases break one object each, while the later tests cover difficulty warnings, two ratings
// recorded at once and the unedited content.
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

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

const LayoutCase Cases[] = {
    {"ReceiverNeedingMoreBallsThanSeats",
     [](json& s) {
         // The receiver has 3 seats, so 4 is the smallest count that cannot be met.
         for (json& c : ChildNamed(s, "Receiver")["components"])
             if (c.at("type") == "MonoBallReceiver") c["requireToReceive"] = 4;
     },
     "scenes/game.json: /Levels/Level 1/Section 0/Receiver: requireToReceive 4 is above its 3 seats"},
    {"SpawnerFacingOffTheFloor",
     [](json& s) {
         // A half turn about the vertical axis points the launch the opposite way; the braces
         // become a JSON array of three numbers.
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
    // The second callback argument, the copy's folder, is unused here because the fault lies in
    // the level's own JSON.
    const std::filesystem::path assets = AssetsWithFirstLevel(
        work.Path(), [&](json& level, const auto&) { c.breakIt(ChildNamed(level, "Section 0")); });

    const SimRun run = RunSim({"--assets", assets.string(), "--check"}, work.Path());
    EXPECT_EQ(run.status, 2) << run.Describe();
    // The added newline makes the match reach the end of the line, so extra text after the
    // expected message fails the test.
    EXPECT_NE(run.errors.find(c.line + "\n"), std::string::npos) << "expected:\n"
                                                                 << c.line << "\ngot:\n"
                                                                 << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Broken, LevelCheckTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, on which json::parse then throws.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// Cuts the copied scene in `root` down to its first `count` levels, so that a check or a rating plays
/// little.
void KeepFirstLevels(const std::filesystem::path& root, int count) {
    json scene = json::parse(ReadText(root / "scenes/game.json"));
    for (json& object : scene["objects"]) {
        // The range constructor builds a new array before the old one is replaced. `count` must
        // not exceed the number of levels, or the end iterator runs past the array.
        if (object.value("name", "") == "Levels")
            object["children"] = json(object["children"].begin(), object["children"].begin() + count);
        // Indexing a missing key on a mutable object would insert a null "components", which would
        // then be written to the scene.
        if (!object.contains("components")) continue;
        // The component keeps its own list of levels, which has to be cut to the same length as
        // the scene objects above.
        for (json& c : object["components"])
            if (c.value("type", "") == "LayerLevels")
                c["levels"] = json(c["levels"].begin(), c["levels"].begin() + count);
    }
    std::ofstream(root / "scenes/game.json", std::ios::trunc) << scene.dump(1);
}

TEST(LevelCheckRampTest, WarnsOfASpikeADipAndARatingOlderThanItsLevel) {
    TempDirectory work;
    const std::filesystem::path assets =
        AssetsWithFirstLevel(work.Path(), [](json&, const auto& root) { KeepFirstLevels(root, 3); });
    // Hashes the canonical text of the copied file, after AssetsWithFirstLevel has returned, so
    // levels 1 and 2 count as rated in their present form.
    const auto hash = [&](const char* file) {
        return Engine::CanonicalText::HashText(
            Engine::CanonicalText::Hash(Engine::CanonicalText::Of(ReadText(assets / file), file)));
    };
    // 2.00, 5.17 and 1.00 bits: a rise of 3.17 and a fall of 4.17; level 3 was rated as another file.
    const json ratings = {
        {"version", 1},
        {"levels",
         {{"levels/level1.json", {{"level", hash("levels/level1.json")}, {"sections", {{1, 144, 36}}}}},
          {"levels/level2.json", {{"level", hash("levels/level2.json")}, {"sections", {{1, 144, 4}}}}},
          {"levels/level3.json", {{"level", "0000000000000000"}, {"sections", {{1, 144, 72}}}}}}}};
    // Replaces the copied ratings. The difficulties fit the base-2 logarithm of a section's second
    // number over its third: 144/36 = 4 gives 2.00, 144/4 = 36 gives 5.17 and 144/72 = 2 gives
    // 1.00.
    std::ofstream(assets / "levels/ratings.json", std::ios::trunc) << ratings.dump();

    const SimRun run = RunSim({"--assets", assets.string(), "--check", "--jobs", "2"}, work.Path());
    EXPECT_EQ(run.status, 0) << "warnings are not problems\n" << run.Describe();
    // Level 3 appears twice: its outdated rating is reported, yet its 1.00 is still compared with
    // level 2.
    for (const std::string line : {"scenes/game.json: warning: level 3 (levels/level3.json) changed since it "
                                   "was rated: orrery-sim --rate 3 "
                                   "--record",
                                   "scenes/game.json: warning: level 2: difficulty 5.17 rises 3.17 above "
                                   "level 1's 2.00 (the ramp allows 3.00): "
                                   "a spike",
                                   "scenes/game.json: warning: level 3: difficulty 1.00 falls 4.17 below "
                                   "level 2's 5.17 (the ramp allows 1.00): "
                                   "a dip here or a spike before it"})
        EXPECT_NE(run.errors.find(line + "\n"), std::string::npos) << line << "\nin:\n" << run.errors;
    EXPECT_NE(run.output.find("set 1 (levels 1-3): difficulty 2.00 5.17 1.00\n"), std::string::npos)
        << run.output;
}

/// Shrinks a level's rectangle to 1 x 1 unit with its solution's drag target (x, z) in a corner: the
/// solver's grid over it is four points, that target among them, so a rating is quick and completes.
void ShrinkRectangle(json& level, double x, double z) {
    for (json& c : level["components"])
        if (c.value("type", "") == "MonoLevelController") {
            // The offset is the rectangle's centre, so half a unit is added on both axes to put
            // the target in the low corner. For (0.5, -2) the centre is (1, -1.5), and the
            // rectangle spans x 0.5 to 1.5 and z -2 to -1.
            c["size"] = {1.0, 1.0};
            c["offset"] = {x + 0.5, z + 0.5};
        }
}

TEST(LevelRatingRecordTest, RunsAtOnceForDifferentLevelsKeepEachOthersRatings) {
    TempDirectory work;
    const std::filesystem::path assets = AssetsWithFirstLevel(work.Path(), [](json& level, const auto& root) {
        KeepFirstLevels(root, 2);
        ShrinkRectangle(level, 0.5, -2.0);
        json second = json::parse(ReadText(root / "levels/level2.json"));
        ShrinkRectangle(second, -3.0, -5.5);
        // The callback's JSON covers only the first level, so the second is read, shrunk and
        // written back by hand.
        std::ofstream(root / "levels/level2.json", std::ios::trunc) << second.dump(1);
    });
    // With the shipped ratings gone, an entry found at the end can only come from one of the two
    // runs.
    std::filesystem::remove(assets / "levels/ratings.json");

    // Both start before either records: each must keep the rating the other wrote meanwhile.
    std::vector<RunningSim> runs;
    // Each run gets a folder of its own, so the assets copy is what they share.
    TempDirectory first, second;
    for (const auto& [level, dir] : {std::pair{"1", &first}, std::pair{"2", &second}})
        runs.push_back(
            StartSim({"--assets", assets.string(), "--rate", level, "--record", "--jobs", "2"}, dir->Path()));
    // Both processes are already running here; finishing one inside the loop above would put them
    // one after the other and test nothing at once.
    for (RunningSim& run : runs) {
        const SimRun done = run.Finish();
        // Status 2 is how the runner refuses its input; other statuses are accepted, since this
        // test is about what gets recorded.
        EXPECT_NE(done.status, 2) << done.Describe();
    }
    // Read only after both runs have ended, so neither can still be writing it.
    const json ratings = json::parse(ReadText(assets / "levels/ratings.json"));
    for (const char* file : {"levels/level1.json", "levels/level2.json"})
        EXPECT_TRUE(ratings["levels"].contains(file)) << file << " is not in\n" << ratings.dump(1);
}

TEST(LevelCheckShippedTest, EveryShippedLevelPasses) {
    TempDirectory work;
    const SimRun run = RunSim({"--check"}, work.Path());
    EXPECT_EQ(run.status, 0) << run.Describe();
}

}  // namespace
}  // namespace Orrery::Testing
