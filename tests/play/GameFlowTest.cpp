// The controls around a run, played through the headless runner: pausing stops the game clock,
// restarting replays the level straight into play, the level select plays unlocked levels only, wins
// are kept with their time and stars across launches, so are the settings, and a force field dragged past the
// arena's edges stays on the floor.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

constexpr const char* FieldA = "/Levels/Level 1/Section 0/Field A";

class GameFlowTest : public ::testing::Test {
  protected:
    TempDirectory work;
    TempDirectory saves;

    /// Runs the game for `seconds` with `events` as its input script.
    SimRun Run(const json& events, double seconds, std::vector<std::string> extra = {}) {
        const auto script = work.Path() / "script.json";
        std::ofstream(script) << json{{"events", events}}.dump();
        std::vector<std::string> args{"--script",   script.string(),
                                      "--seconds",  std::to_string(seconds),
                                      "--save-dir", saves.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args, work.Path());
    }

    /// The trace lines between the first pause and the resume after it.
    static std::vector<json> WhilePaused(const SimRun& run) {
        std::vector<json> lines;
        bool paused = false;
        for (const json& line : run.trace) {
            if (line.at("type") == "pause") {
                if (paused) break;
                paused = line.at("paused").get<bool>();
            } else if (paused && line.at("type") != "log") {
                lines.push_back(line);
            }
        }
        return lines;
    }

    int SavedInt(const std::string& tag) { return ReadSave(saves.Path()).at(tag).at("value").get<int>(); }

    /// The settings the run started with, as logged at start.
    static std::string SettingsLine(const SimRun& run) {
        for (const json& line : run.OfType("log"))
            if (line.at("line").get<std::string>().find("Settings: ") != std::string::npos)
                return line.at("line").get<std::string>();
        return std::string();
    }
};

TEST_F(GameFlowTest, PauseStopsTheGameClockUntilResumed) {
    const SimRun run = Run(json::parse(R"([
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 2.5, "key": "Escape"},
        {"t": 5.5, "key": "P"}])"),
                           7.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::vector<json> pauses = run.OfType("pause");
    ASSERT_EQ(pauses.size(), 2u) << run.Describe();
    EXPECT_TRUE(pauses[0].at("paused").get<bool>());
    EXPECT_FALSE(pauses[1].at("paused").get<bool>());
    EXPECT_NEAR(pauses[1].at("t").get<double>() - pauses[0].at("t").get<double>(), 3.0, 0.05);
    EXPECT_EQ(pauses[0].at("game_t"), pauses[1].at("game_t")) << "no game time passes while paused";
    for (const json& line : WhilePaused(run))
        EXPECT_EQ(line.at("type"), "ui_state") << "nothing spawns, rolls, counts or decays: " << line.dump();
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play", "Pause", "Play"}));
    EXPECT_FALSE(run.OfType("ball_spawned").empty()) << "the game goes on after resuming";
}

TEST_F(GameFlowTest, RestartReplaysTheLevelStraightIntoPlay) {
    // By key during play, then from the pause panel.
    const SimRun run = Run(json::parse(R"([
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 1.5, "key": "R"},
        {"t": 2.5, "tap": "ButtonPause"},
        {"t": 3.0, "tap": "ButtonRestartLevel"}])"),
                           4.0);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.Analytics(), (std::vector<std::string>{"level_restart 1", "level_restart 1"}));
    const std::vector<std::string> states = run.UiStates();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "Play");
    // Each restart passes the menu within the same frame only.
    std::vector<json> ui = run.OfType("ui_state");
    for (std::size_t i = 1; i + 1 < ui.size(); ++i) {
        if (ui[i].at("state") != "MainMenu") continue;
        EXPECT_EQ(ui[i + 1].at("frame"), ui[i].at("frame"));
    }
    EXPECT_FALSE(run.OfType("pause").back().at("paused").get<bool>()) << "a restart resumes the clock";
    EXPECT_EQ(ReadLastLevelIndex(saves.Path()), 0);
}

TEST_F(GameFlowTest, TheBestTimeCountsFromTheLastRestart) {
    // Restarted by key and from the pause panel, each straight back into play; then won.
    const SimRun run = Run(json::parse(R"([
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 4.0, "key": "R"},
        {"t": 6.0, "tap": "ButtonPause"},
        {"t": 6.5, "tap": "ButtonRestartLevel"},
        {"t": 7.5, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2.0], "seconds": 0.6}])"),
                           30.0, {"--until", "win"});
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::vector<json> results = run.OfType("result");
    ASSERT_EQ(results.size(), 1u) << run.Describe();
    double restartedAt = 0.0, wonAt = 0.0;
    for (const json& line : run.OfType("ui_state"))
        if (line.at("state") == "Play") restartedAt = line.at("t").get<double>();
    for (const json& line : run.OfType("analytics"))
        if (line.at("event") == "level_complete") wonAt = line.at("t").get<double>();
    const double seconds = results.front().at("seconds").get<double>();
    EXPECT_NEAR(seconds, wonAt - restartedAt, 0.05) << "timed from the second restart, not the start";
    EXPECT_NEAR(ReadSave(saves.Path()).at("LevelBestTime1").at("value").get<double>(), seconds, 0.001);
}

TEST_F(GameFlowTest, LevelSelectPlaysUnlockedLevelsAndRefusesLockedOnes) {
    // A save written before progress was kept: the player had got to level 3.
    WriteLastLevelIndex(saves.Path(), 2);
    const SimRun run = Run(json::parse(R"([
        {"t": 0.5, "tap": "ButtonMenuLevels"},
        {"t": 1.0, "tap": "ButtonLevel4"},
        {"t": 1.5, "tap": "ButtonLevel2"}])"),
                           2.5);
    ASSERT_EQ(run.status, 0) << run.Describe();
    // A chosen level is a Restart without a win: level_started stays for the level a win led to.
    EXPECT_EQ(run.Analytics(), std::vector<std::string>{"level_restart 2"}) << "level 4 is locked";
    EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Levels", "MainMenu", "Intro", "Play"}));
    EXPECT_EQ(run.OfType("section").back().at("level"), 2);
    EXPECT_EQ(SavedInt("LastLevelIndex"), 1);
    EXPECT_EQ(SavedInt("LevelsUnlocked"), 3) << "levels 1 to 3 stay unlocked after playing level 2";
}

TEST_F(GameFlowTest, AWinIsKeptWithItsTimeAndStarsAcrossLaunches) {
    const SimRun first =
        RunSim({"--autoplay", "--until", "win", "--seconds", "20", "--save-dir", saves.Path().string()},
               work.Path());
    ASSERT_EQ(first.status, 0) << first.Describe();
    const json save = ReadSave(saves.Path());
    EXPECT_EQ(save.at("LevelStars1").at("value"), 3) << "the solution wins within the par";
    const float best = save.at("LevelBestTime1").at("value").get<float>();
    EXPECT_GT(best, 1.0f);
    EXPECT_LE(best, 8.0f);
    EXPECT_EQ(save.at("LevelsUnlocked").at("value"), 2);
    // The score counted balls and the filled receiver, and the win panel's continue cleared it.
    const std::vector<json> scores = first.OfType("score");
    ASSERT_FALSE(scores.empty());
    EXPECT_GT(scores.front().at("score").get<int>(), 0);

    // The next launch resumes at level 2; level 1 can still be chosen from the menu.
    const SimRun second = Run(json::parse(R"([
        {"t": 0.5, "tap": "ButtonMenuLevels"},
        {"t": 1.0, "tap": "ButtonLevel1"}])"),
                              1.5);
    ASSERT_EQ(second.status, 0) << second.Describe();
    EXPECT_EQ(second.Analytics(), std::vector<std::string>{"level_restart 1"});
    EXPECT_EQ(ReadSave(saves.Path()).at("LevelBestTime1").at("value").get<float>(), best);
    EXPECT_EQ(SavedInt("LevelsUnlocked"), 2);
}

TEST_F(GameFlowTest, SettingsAreKeptAcrossLaunches) {
    const SimRun first = Run(json::parse(R"([
        {"t": 0.5, "tap": "ButtonMenuSettings"},
        {"t": 1.0, "tap": "ButtonSound"},
        {"t": 1.3, "tap": "ButtonLanguage"},
        {"t": 1.6, "tap": "ButtonSettingsBack"}])"),
                             2.0);
    ASSERT_EQ(first.status, 0) << first.Describe();
    EXPECT_NE(SettingsLine(first).find("sound 100%, language English"), std::string::npos)
        << first.Describe();
    EXPECT_EQ(first.UiStates(), (std::vector<std::string>{"MainMenu", "Settings", "MainMenu"}));

    // M mutes at once and is kept too; muting keeps the volumes.
    const SimRun second = Run(json::parse(R"([{"t": 0.5, "key": "M"}])"), 1.0);
    ASSERT_EQ(second.status, 0) << second.Describe();
    EXPECT_NE(SettingsLine(second).find("sound 50%, language Russian"), std::string::npos)
        << second.Describe();
    const SimRun third = Run(json::array(), 0.2);
    EXPECT_NE(SettingsLine(third).find("sound 50%, language Russian, music 80%, muted"), std::string::npos)
        << third.Describe();
}

TEST_F(GameFlowTest, ThePauseSoundButtonTogglesTheSettingTheMKeyToggles) {
    // Launch after launch on one save: taps and M presses on the pause panel, and the sound each launch
    // starts with. The order catches a button that keeps a state of its own instead of reading the
    // shared setting at every tap.
    struct Launch {
        std::vector<const char*> steps;  // "M" is the key, anything else a button
        const char* startsWith;
    };
    const std::vector<Launch> launches{
        {{"ButtonPauseSound"}, "sound 100%, language English, music 80%, not muted"},
        {{"ButtonPauseSound", "M", "ButtonPauseSound"}, "sound 100%, language English, music 80%, muted"},
        {{"M", "ButtonPauseSound"}, "sound 100%, language English, music 80%, not muted"},
        {{}, "sound 100%, language English, music 80%, not muted"},
    };
    for (std::size_t n = 0; n < launches.size(); ++n) {
        const Launch& launch = launches[n];
        json events = json::parse(R"([{"t": 0.2, "tap": "ButtonStart"}, {"t": 1.0, "tap": "ButtonPause"}])");
        double t = 1.0;
        for (const std::string step : launch.steps) {
            t += 0.3;
            events.push_back(step == "M" ? json{{"t", t}, {"key", step}} : json{{"t", t}, {"tap", step}});
        }
        const SimRun run = Run(events, t + 0.3);
        ASSERT_EQ(run.status, 0) << run.Describe();
        EXPECT_NE(SettingsLine(run).find(launch.startsWith), std::string::npos)
            << "launch " << n + 1 << " should start with " << launch.startsWith << "; it plays "
            << events.dump() << "\n"
            << run.Describe();
        EXPECT_EQ(run.UiStates(), (std::vector<std::string>{"MainMenu", "Intro", "Play", "Pause"}));
    }
}

TEST_F(GameFlowTest, AFieldDraggedPastEveryEdgeStaysOnTheFloorAndTheLevelIsStillWon) {
    // Raw pointer steps over every corner and edge of the window, let go just below the near edge (the
    // floor box's side face) on the right, then on the left; then the level's own solution drag.
    json events = json::parse(R"([
        {"t": 0.2, "tap": "ButtonStart"},
        {"t": 1.0, "down": ""},
        {"t": 1.1, "move": [1075, 5]}, {"t": 1.2, "move": [540, 5]}, {"t": 1.3, "move": [5, 5]},
        {"t": 1.4, "move": [5, 960]}, {"t": 1.5, "move": [5, 1915]}, {"t": 1.6, "move": [540, 1915]},
        {"t": 1.7, "move": [1075, 1915]}, {"t": 1.8, "move": [1075, 960]}, {"t": 1.9, "move": [990, 150]},
        {"t": 2.0, "up": [990, 150]},
        {"t": 2.2, "down": ""}, {"t": 2.3, "move": [90, 150]}, {"t": 2.4, "up": [90, 150]},
        {"t": 2.6, "drag": "", "to": [0.5, -2.0], "seconds": 0.6}])");
    for (json& e : events)
        for (const char* key : {"down", "drag"})
            if (e.contains(key)) e[key] = FieldA;
    const SimRun run = Run(events, 15.0, {"--until", "win"});
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::vector<json> drops = run.OfType("drag");
    ASSERT_EQ(drops.size(), 3u) << run.Describe();
    for (const json& drop : drops) {
        const json& to = drop.at("to");
        EXPECT_NEAR(drop.at("y").get<float>(), 0.0f, 1e-3f) << "on the floor top: " << drop.dump();
        EXPECT_LE(std::abs(to[0].get<float>()), 4.2f + 1e-3f);
        EXPECT_LE(std::abs(to[1].get<float>()), 7.5f + 1e-3f);
    }
    EXPECT_EQ(run.Analytics(), std::vector<std::string>{"level_complete 1"});
    // The first drag also ended level 1's tutorial arrow for good.
    std::ifstream preferences(saves.Path() / ".preferences" / "preferences.json");
    EXPECT_TRUE(json::parse(preferences).at("TutorialDragDone").at("value").get<bool>());
}

}  // namespace
}  // namespace Orrery::Testing
