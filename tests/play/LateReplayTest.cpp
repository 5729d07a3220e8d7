// A solution played late, as a slower player plays it: every drag comes the given seconds after its time,
// counted from its section's opening in an on-time run, so a later section's drags move with that
// section when it opens later. Level 3 has two sections, each with one drag.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

class LateReplayTest : public ::testing::Test {
  protected:
    TempDirectory work;

    /// Level 3 from a save.
    SimRun Play(std::vector<std::string> extra = {}) {
        TempDirectory saves;
        WriteLastLevelIndex(saves.Path(), 2);
        std::vector<std::string> args{"--autoplay",         "--until", "win", "--seconds", "60", "--save-dir",
                                      saves.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args, work.Path());
    }
    /// On time; its trace is kept as the base of the late runs.
    SimRun PlayOnTime() {
        SimRun run = Play();
        std::filesystem::copy_file(work.Path() / "trace.jsonl", work.Path() / "ontime.jsonl");
        return run;
    }
    SimRun PlayLate(double late) {
        return Play({"--late", std::to_string(late), "--late-base", (work.Path() / "ontime.jsonl").string()});
    }

    /// Seconds from the start of play of each drag's end, and of section 1's opening.
    struct Timing {
        std::vector<double> drags;
        double section1 = -1.0;
        double win = -1.0;
    };
    static Timing TimingOf(const SimRun& run) {
        Timing timing;
        double play = 0.0;
        for (const json& line : run.trace) {
            const std::string type = line.at("type");
            const double t = line.at("t").get<double>();
            if (type == "ui_state" && line.at("state") == "Play") play = t;
            if (type == "drag") timing.drags.push_back(t - play);
            if (type == "section" && line.at("section") == 1 && line.at("level") == 3)
                timing.section1 = t - play;
            if (type == "result") timing.win = line.at("seconds").get<double>();
        }
        return timing;
    }
};

TEST_F(LateReplayTest, NoLatenessReplaysTheOnTimeRunLineForLine) {
    const SimRun onTime = PlayOnTime();
    ASSERT_EQ(onTime.status, 0) << onTime.Describe();
    ASSERT_FALSE(onTime.OfType("result").empty()) << onTime.Describe();
    const SimRun late = PlayLate(0.0);
    ASSERT_EQ(late.status, 0) << late.Describe();
    ASSERT_EQ(late.trace.size(), onTime.trace.size());
    for (std::size_t i = 0; i < late.trace.size(); ++i)
        ASSERT_EQ(late.trace[i], onTime.trace[i]) << "line " << i;
}

TEST_F(LateReplayTest, EveryDragComesLateCountedFromItsSectionsOpening) {
    const SimRun onTime = PlayOnTime();
    ASSERT_EQ(onTime.status, 0) << onTime.Describe();
    const SimRun late = PlayLate(1.5);
    ASSERT_EQ(late.status, 0) << late.Describe();
    const Timing a = TimingOf(onTime), b = TimingOf(late);
    ASSERT_EQ(a.drags.size(), 2u) << onTime.Describe();
    ASSERT_EQ(b.drags.size(), 2u) << late.Describe();
    constexpr double frame = 1.0 / 60.0;
    EXPECT_NEAR(b.drags[0], a.drags[0] + 1.5, frame + 1e-6);
    ASSERT_GT(b.section1, a.section1) << "a late first drag opens the second section later";
    EXPECT_NEAR(b.drags[1] - b.section1, a.drags[1] - a.section1 + 1.5, frame + 1e-6)
        << "the second section's drag moves with its opening";
    EXPECT_GT(b.win, a.win);
}

}  // namespace
}  // namespace Orrery::Testing
