// The player's way through the levels, played through the headless runner: each level's intro card
// waits for its tap and the clock starts then, the card closes back to the menu and opens again from the
// keyboard, and a setting lets won levels begin without it; the win panel's try-again and next-level
// buttons lead straight to a card; the HUD's pips follow the sections.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

class PlayerPathTest : public ::testing::Test {
  protected:
    TempDirectory work;
    TempDirectory saves;

    /// Runs the game for `seconds` with `script` (the object form) as its input.
    SimRun Run(const json& script, double seconds, std::vector<std::string> extra = {}) {
        const auto file = work.Path() / "script.json";
        std::ofstream(file) << script.dump();
        std::vector<std::string> args{"--script",   file.string(),
                                      "--seconds",  std::to_string(seconds),
                                      "--save-dir", saves.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args, work.Path());
    }

    /// The time of the first trace line of `type` whose `key` is `value`; -1 when there is none.
    static double TimeOf(const SimRun& run, const char* type, const char* key, const char* value) {
        for (const json& line : run.OfType(type))
            if (line.at(key) == value) return line.at("t").get<double>();
        return -1.0;
    }
};

TEST_F(PlayerPathTest, TheIntroCardWaitsForItsTapAndTheClockStartsThen) {
    // Level 1's solution drag, a second after the card's tap.
    const SimRun run = Run(json::parse(R"({"tapIntroCards": false, "events": [
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 3.0, "tap": "ButtonBegin"},
        {"t": 4.0, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2.0], "seconds": 0.6}]})"),
                           20.0, {"--until", "win"});
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play", "Win"}));
    const double intro = TimeOf(run, "ui_state", "state", "Intro");
    const double play = TimeOf(run, "ui_state", "state", "Play");
    EXPECT_NEAR(intro, 0.25, 0.05);
    EXPECT_NEAR(play, 3.03, 0.05) << "play begins with the card's tap";
    ASSERT_FALSE(run.OfType("ball_spawned").empty());
    EXPECT_GE(run.OfType("ball_spawned").front().at("t").get<double>(), play) << "nothing rolls before it";
    // The best time counts from the tap, not from the card's opening.
    const double won = TimeOf(run, "analytics", "event", "level_complete");
    const float best = ReadSave(saves.Path()).at("LevelBestTime1").at("value").get<float>();
    EXPECT_NEAR(best, won - play, 0.05);
}

TEST_F(PlayerPathTest, TheKeysThatPauseCloseTheCardAndSpaceOpensItAndBegins) {
    const SimRun run = Run(json::parse(R"({"tapIntroCards": false, "events": [
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 0.8, "key": "Escape"},
        {"t": 1.3, "key": "Space"},
        {"t": 1.8, "key": "Back"},
        {"t": 2.3, "key": "Space"},
        {"t": 2.8, "key": "Space"}]})"),
                           3.5);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "MainMenu", "Intro", "MainMenu",
                                                        "Intro", "Play"}));
    EXPECT_TRUE(run.OfType("pause").empty()) << "closing the card pauses nothing";
    EXPECT_NEAR(TimeOf(run, "ui_state", "state", "Play"), 2.8, 0.05);
}

TEST_F(PlayerPathTest, WithTheIntroSettingAWonLevelBeginsAtOnceAndANewOneStillShowsItsCard) {
    const SimRun first =
        RunSim({"--autoplay", "--until", "win", "--seconds", "20", "--save-dir", saves.Path().string()},
               work.Path());
    ASSERT_EQ(first.status, 0) << first.Describe();
    const SimRun run = Run(json::parse(R"({"tapIntroCards": false, "events": [
        {"t": 0.5, "tap": "ButtonMenuSettings"},
        {"t": 1.0, "tap": "ButtonIntros"},
        {"t": 1.5, "tap": "ButtonSettingsBack"},
        {"t": 2.0, "tap": "ButtonMenuLevels"},
        {"t": 2.5, "tap": "ButtonLevel1"},
        {"t": 3.0, "tap": "ButtonPause"},
        {"t": 3.5, "tap": "ButtonPauseLevels"},
        {"t": 4.0, "tap": "ButtonLevel2"}]})"),
                           4.5);
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::vector<std::string> states = run.UiStates();
    const std::vector<std::string> toLevel1{"MainMenu", "Settings", "MainMenu", "Levels", "MainMenu", "Play"};
    ASSERT_GE(states.size(), toLevel1.size());
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 6), toLevel1) << "level 1 was won";
    EXPECT_EQ(states.back(), "Intro") << "level 2 never was";
    EXPECT_EQ(run.OfType("section").back().at("level"), 2);
    std::ifstream preferences(saves.Path() / ".preferences" / "preferences.json");
    EXPECT_TRUE(json::parse(preferences).at("SkipWonIntros").at("value").get<bool>());
}

TEST_F(PlayerPathTest, TryAgainReplaysATwoStarWinAndNextLevelGoesStraightToTheNextCard) {
    // Level 1 won late (two stars), again at the solution's pace (three), then on to level 2.
    const SimRun run = Run(json::parse(R"({"events": [
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 6.0, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2.0], "seconds": 0.6},
        {"t": 15.0, "tap": "ButtonTryAgain"},
        {"t": 16.0, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2.0], "seconds": 0.6},
        {"t": 25.0, "tap": "ButtonNextLevel"}]})"),
                           26.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.Analytics(), (std::vector<std::string>{"level_complete 1", "level_restart 1",
                                                         "level_complete 1", "level_started 2"}));
    EXPECT_EQ(run.UiStates(),
              (std::vector<std::string>{"MainMenu", "Intro", "Play", "Win", "MainMenu", "Intro", "Play",
                                        "Win", "MainMenu", "Intro", "Play"}));
    // Neither way stops on the menu: its card comes in with it, in the same frame.
    const std::vector<json> ui = run.OfType("ui_state");
    for (std::size_t i = 4; i + 1 < ui.size(); ++i)
        if (ui[i].at("state") == "MainMenu") {
            EXPECT_EQ(ui[i + 1].at("frame"), ui[i].at("frame"));
        }
    EXPECT_EQ(run.OfType("section").back().at("level"), 2);
    const json save = ReadSave(saves.Path());
    EXPECT_EQ(save.at("LevelStars1").at("value"), 3) << "the better of the two wins";
    EXPECT_LT(save.at("LevelBestTime1").at("value").get<float>(), 8.0f);
    EXPECT_EQ(save.at("LastLevelIndex").at("value"), 1);
}

TEST_F(PlayerPathTest, TheHudsPipsFollowTheSectionsAndALevelOfOneSectionShowsNone) {
    const struct {
        int level;  // 0-based
        std::vector<std::string> pips;
    } cases[] = {{2, {"●○", "●●"}}, {0, {""}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level + 1);
        WriteLastLevelIndex(saves.Path(), c.level);
        const SimRun run =
            RunSim({"--autoplay", "--until", "win", "--seconds", "60", "--save-dir", saves.Path().string()},
                   work.Path());
        ASSERT_EQ(run.status, 0) << run.Describe();
        std::vector<std::string> shown;
        for (const json& line : run.OfType("pips"))
            shown.push_back(line.at("pips").get<std::string>());
        EXPECT_EQ(shown, c.pips);
        // The second pip fills when the second section is chosen, not before.
        if (c.pips.size() == 2) {
            const double second = run.OfType("pips")[1].at("t").get<double>();
            double chosen = -1.0;
            for (const json& line : run.OfType("section"))
                if (line.at("section") == 1) chosen = line.at("t").get<double>();
            EXPECT_NEAR(second, chosen, 0.05);
        }
    }
}

TEST_F(PlayerPathTest, ScriptsThatOnlyTapStartHaveTheCardTappedForThem) {
    const SimRun run = Run(json::parse(R"({"events": [{"t": 0.2, "tap": "ButtonStart"}]})"), 1.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play"}));
    const std::vector<json> states = run.OfType("ui_state");
    EXPECT_EQ(states[2].at("frame").get<int>() - states[1].at("frame").get<int>(), 2) << "a tap, two frames";
}

}  // namespace
}  // namespace Orrery::Testing
