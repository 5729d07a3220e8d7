// A level plays the same however it was reached: level 5 won by autoplay after levels 1 to 4 in one run
// and from a save at level 5 gives the same trace from the start of its play, line for line (times
// counted from that start; ball ids and frame numbers aside).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

/// The lines from the last start of play on, without what differs by history alone: logs, the summary,
/// frame numbers and ball ids; times counted from that start, to the millisecond.
std::vector<json> FromLastPlay(const SimRun& run) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].at("type") == "ui_state" && run.trace[i].at("state") == "Play") start = i;
    const double t0 = run.trace.at(start).at("t").get<double>();
    std::vector<json> lines;
    for (std::size_t i = start; i < run.trace.size(); ++i) {
        json line = run.trace[i];
        if (line.at("type") == "log" || line.at("type") == "summary") continue;
        line.erase("frame");
        line.erase("ball");
        line["t"] = std::round((line.at("t").get<double>() - t0) * 1000.0) / 1000.0;
        lines.push_back(line);
    }
    return lines;
}

TEST(FreshLevelStartTest, LevelFivePlaysTheSameAfterLevelsOneToFourAsFromASave) {
    TempDirectory work, cycleSaves, levelSaves;
    const SimRun cycle = RunSim(
        {"--autoplay", "--until", "levels:5", "--seconds", "300", "--save-dir", cycleSaves.Path().string()},
        work.Path());
    ASSERT_EQ(cycle.status, 0) << cycle.Describe();
    WriteLastLevelIndex(levelSaves.Path(), 4);
    const SimRun saved =
        RunSim({"--autoplay", "--until", "win", "--seconds", "100", "--save-dir", levelSaves.Path().string()},
               work.Path());
    ASSERT_EQ(saved.status, 0) << saved.Describe();

    const std::vector<json> a = FromLastPlay(cycle), b = FromLastPlay(saved);
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i << " from the start of level 5's play";
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.back().at("type"), "result") << "both end with the win";
}

}  // namespace
}  // namespace Orrery::Testing
