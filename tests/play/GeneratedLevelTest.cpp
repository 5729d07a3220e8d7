// Generated levels played in the game: orrery-sim --generate and --daily make the same files every time,
// and the game itself (--level FILE) wins them with their solutions, on time and late, within their
// pars; their difficulty measured in the game (--rate) is the generator's own. A small sample: the full
// range, 200 levels, is tools/generated-levels.sh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// What orrery-sim wrote to standard output in a run.
std::string Output(const std::vector<std::string>& args, const std::filesystem::path& work, SimRun& run) {
    run = RunSim(args, work);
    return run.output;
}

/// "N of M single drags complete it" of a section's line.
int Completing(const std::string& text, int section) {
    const std::string mark = "section " + std::to_string(section) + ": ";
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + mark.size());
}

TEST(GeneratedLevelTest, ASeedMakesOneLevelWhichTheGameWinsOnTimeAndLateAndRatesAsTheGeneratorDid) {
    TempDirectory work;
    const std::filesystem::path a = work.Path() / "a.json", b = work.Path() / "b.json";
    SimRun run;
    const std::string made =
        Output({"--generate", "26", "--difficulty", "3", "--out", a.string()}, work.Path(), run);
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::string again =
        Output({"--generate", "26", "--difficulty", "3", "--out", b.string()}, work.Path(), run);
    EXPECT_EQ(ReadText(a), ReadText(b));
    EXPECT_EQ(ReadText(work.Path() / "a.solution.json"), ReadText(work.Path() / "b.solution.json"));
    EXPECT_EQ(made.substr(made.find(':')), again.substr(again.find(':'))) << "and measures it the same";
    ASSERT_NE(made.find("score"), std::string::npos) << made;

    // The game's own check: the layout, and the solution with every drag 1.0 s and 2.0 s late within
    // its stars.
    const SimRun check = RunSim({"--level", a.string(), "--check", "--jobs", "2"}, work.Path());
    EXPECT_EQ(check.status, 0) << check.Describe();

    // Measured in the game, the forgiveness is the generator's, give or take a move at an edge.
    const std::string rated = Output({"--level", a.string(), "--rate", "1", "--jobs", "2"}, work.Path(), run);
    ASSERT_EQ(run.status, 0) << run.Describe();
    const int model = Completing(made, 0), game = Completing(rated, 0);
    ASSERT_GT(model, 0) << made;
    EXPECT_NEAR(game, model, 3) << made << rated;
}

TEST(GeneratedLevelTest, TheDailyLevelChangesWithTheDateAndIsWonByItsSolution) {
    TempDirectory work;
    const std::filesystem::path monday = work.Path() / "monday.json", tuesday = work.Path() / "tuesday.json";
    SimRun run;
    Output({"--daily", "2026-03-02", "--out", monday.string()}, work.Path(), run);
    ASSERT_EQ(run.status, 0) << run.Describe();
    Output({"--daily", "2026-03-03", "--out", tuesday.string()}, work.Path(), run);
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_NE(ReadText(monday), ReadText(tuesday));
    EXPECT_NE(ReadText(monday).find("\"name\": \"Daily\""), std::string::npos);

    const SimRun play =
        RunSim({"--level", monday.string(), "--autoplay", "--until", "win", "--seconds", "60"}, work.Path());
    EXPECT_EQ(play.status, 0) << play.Describe();
    EXPECT_EQ(play.Analytics(), std::vector<std::string>{"level_complete 1"});

    const SimRun bad = RunSim({"--daily", "2026-02-30"}, work.Path());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("--daily needs a date as YYYY-MM-DD, not \"2026-02-30\""), std::string::npos)
        << bad.errors;
}

TEST(GeneratedLevelTest, ALevelFileThatIsNotALevelIsRefusedByItsName) {
    TempDirectory work;
    const std::filesystem::path file = work.Path() / "broken.json";
    std::ofstream(file)
        << R"({"name": "Broken", "children": [{"name": "Section 0", "components": [{"type": "MonoLevelSection", "vcam": "./Nowhere"}]}]})";
    const SimRun run = RunSim({"--level", file.string(), "--autoplay", "--until", "win"}, work.Path());
    EXPECT_EQ(run.status, 2) << run.Describe();
    EXPECT_NE(run.errors.find(
                  "generated/broken.json: /children/0/components/0/vcam (Section 0): dangling reference"),
              std::string::npos)
        << run.errors;
}

}  // namespace
}  // namespace Orrery::Testing
