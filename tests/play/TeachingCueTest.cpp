// Teaching cues in play: level 6, the first with a trampoline, shows its cue once play starts, until a
// ball reaches the trampoline; the preferences remember it, so the next launch plays the level without
// it. Level 1's drag gesture goes with the first real drag, and a touch that moves nothing keeps it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

/// The teaching lines: "+teach_x" when a cue shows, "-teach_x" when it goes.
std::vector<std::string> Teaching(const SimRun& run) {
    std::vector<std::string> lines;
    for (const json& line : run.OfType("teaching"))
        lines.push_back((line.at("shown").get<bool>() ? "+" : "-") + line.at("caption").get<std::string>());
    return lines;
}

double TimeOf(const SimRun& run, const std::string& type, const std::string& key, const std::string& value) {
    for (const json& line : run.OfType(type))
        if (line.at(key) == value) return line.at("t").get<double>();
    return -1.0;
}

TEST(TeachingCueTest, TheTrampolinesCueShowsInPlayUntilABallReachesItAndNeverAgain) {
    TempDirectory work, saves;
    WriteLastLevelIndex(saves.Path(), 5);
    const std::vector<std::string> play{
        "--autoplay", "--until", "win", "--seconds", "40", "--save-dir", saves.Path().string()};
    const SimRun first = RunSim(play, work.Path());
    ASSERT_EQ(first.status, 0) << first.Describe();
    EXPECT_EQ(Teaching(first), (std::vector<std::string>{"+teach_trampoline", "-teach_trampoline"}));
    const double shown = first.OfType("teaching").front().at("t").get<double>();
    EXPECT_GE(shown, TimeOf(first, "ui_state", "state", "Play")) << "not behind the menu";
    // A ball reached the trampoline just before the cue went: it was flying by the next frames.
    const double gone = first.OfType("teaching").back().at("t").get<double>();
    EXPECT_LT(gone, TimeOf(first, "analytics", "event", "level_complete"));
    std::ifstream preferences(saves.Path() / ".preferences" / "preferences.json");
    EXPECT_TRUE(json::parse(preferences).at("TaughtTrampoline").at("value").get<bool>());

    WriteLastLevelIndex(saves.Path(), 5);
    const SimRun again = RunSim(play, work.Path());
    ASSERT_EQ(again.status, 0) << again.Describe();
    EXPECT_TRUE(Teaching(again).empty()) << "learnt in the first launch";
}

TEST(TeachingCueTest, LevelOnesDragGestureGoesWithTheFirstRealDrag) {
    TempDirectory work, saves;
    const auto script = work.Path() / "script.json";
    std::ofstream(script) << R"([
        {"t": 0.5, "tap": "ButtonStart"},
        {"t": 2.0, "down": "/Levels/Level 1/Section 0/Field A"},
        {"t": 2.2, "up": [540, 960]},
        {"t": 3.0, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2.0], "seconds": 0.6}])";
    const SimRun run = RunSim(
        {"--script", script.string(), "--seconds", "5", "--save-dir", saves.Path().string()}, work.Path());
    ASSERT_EQ(run.status, 0) << run.Describe();
    ASSERT_EQ(Teaching(run), (std::vector<std::string>{"+teach_drag", "-teach_drag"})) << run.Describe();
    const double gone = run.OfType("teaching").back().at("t").get<double>();
    EXPECT_GT(gone, 3.5) << "the touch at 2 s moved nothing";
    EXPECT_LT(gone, 4.0);
}

}  // namespace
}  // namespace Orrery::Testing
