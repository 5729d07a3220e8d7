#include "engine/render/AdaptiveRenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

using Orrery::Engine::AdaptiveRenderScale;

// Frame times as a phone's browser reports them: on time, a refresh late, hidden.
constexpr double OnTime = 16.7, Late = 33.3, Hidden = 1000.0;
constexpr int Window = AdaptiveRenderScale::WindowFrames;
// A phone at 3 pixels per point: from 2 pixels per point down to 1.
constexpr float Highest = 2.0f / 3.0f, Lowest = 1.0f / 3.0f;

struct Run {
    double milliseconds;
    int frames;
};

int Feed(AdaptiveRenderScale& scale, std::initializer_list<Run> runs) {
    int changes = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.frames; ++i)
            changes += scale.AddFrame(run.milliseconds) ? 1 : 0;
    return changes;
}

// Windows of frames with `misses` late frames spread through each.
void Windows(AdaptiveRenderScale& scale, int windows, int misses) {
    for (int w = 0; w < windows; ++w)
        for (int i = 0; i < Window; ++i)
            scale.AddFrame(i < misses ? Late : OnTime);
}

struct Case {
    const char* name;
    /// Steps lowered first (frames late until there), then the frames of `runs`.
    int startStep;
    std::initializer_list<Run> runs;
    int expectStep;
};

TEST(AdaptiveRenderScaleTest, StepsFollowMissedFramesWithinTheBounds) {
    const Case cases[] = {
        {"on time from the start stays at the highest", 0, {{OnTime, 20 * Window}}, 0},
        {"a few late frames in a row lower one step", 0, {{Late, AdaptiveRenderScale::MissesToLower + 1}}, 1},
        {"late all along ends at the lowest and stays", 0, {{Late, 40 * Window}}, 5},
        {"one long hitch lowers nothing", 0, {{OnTime, 10}, {200.0, 1}, {OnTime, 100}}, 0},
        {"a hidden page's frames are ignored", 2, {{Hidden, 10 * Window}}, 2},
        {"two seconds with room raise one step",
         3,
         {{OnTime, AdaptiveRenderScale::RoomWindowsToRaise * Window}},
         2},
        {"less than that raises nothing",
         3,
         {{OnTime, (AdaptiveRenderScale::RoomWindowsToRaise - 1) * Window}},
         3},
        {"a long run with room climbs back to the highest", 5, {{OnTime, 100 * Window}}, 0},
    };
    for (const Case& c : cases) {
        AdaptiveRenderScale scale(Highest, Lowest);
        // Each step down starts a new window, so the case's frames start on one too.
        while (scale.Step() < c.startStep)
            scale.AddFrame(Late);
        Feed(scale, c.runs);
        EXPECT_EQ(scale.Step(), c.expectStep) << c.name;
        EXPECT_GE(scale.Scale(), Lowest - 1e-6f) << c.name;
        EXPECT_LE(scale.Scale(), Highest + 1e-6f) << c.name;
    }
}

TEST(AdaptiveRenderScaleTest, TheStepsRunFromTheHighestToExactlyTheLowest) {
    AdaptiveRenderScale scale(Highest, Lowest);
    float previous = scale.Scale();
    EXPECT_FLOAT_EQ(previous, Highest);
    for (int i = 0; i < 40 * Window; ++i) {
        if (!scale.AddFrame(Late)) continue;
        EXPECT_LT(scale.Scale(), previous);
        EXPECT_GE(scale.Scale(), previous * AdaptiveRenderScale::StepFactor - 1e-6f) << "a step is skipped";
        previous = scale.Scale();
    }
    EXPECT_FLOAT_EQ(scale.Scale(), Lowest);
}

TEST(AdaptiveRenderScaleTest, FramesBetweenRoomAndLateHoldTheScale) {
    // Some late frames in every window: not enough to lower, too many to count as room.
    AdaptiveRenderScale scale(Highest, Lowest);
    Feed(scale, {{Late, AdaptiveRenderScale::MissesToLower + 1}});
    ASSERT_EQ(scale.Step(), 1);
    Windows(scale, 40, AdaptiveRenderScale::MissesToLower);
    EXPECT_EQ(scale.Step(), 1);
    Windows(scale, 40, AdaptiveRenderScale::MissesWithRoom + 1);
    EXPECT_EQ(scale.Step(), 1);
    // A window that is not room in the middle of a run with room starts the count again.
    Windows(scale, AdaptiveRenderScale::RoomWindowsToRaise - 1, 0);
    Windows(scale, 1, AdaptiveRenderScale::MissesWithRoom + 1);
    Windows(scale, AdaptiveRenderScale::RoomWindowsToRaise - 1, 0);
    EXPECT_EQ(scale.Step(), 1);
    Windows(scale, 1, 0);
    EXPECT_EQ(scale.Step(), 0);
}

TEST(AdaptiveRenderScaleTest, AStepUpThatMissesFramesWaitsTwiceAsLongBeforeTheNextTry) {
    AdaptiveRenderScale scale(Highest, Lowest);
    const int wait = AdaptiveRenderScale::RoomWindowsToRaise;
    Feed(scale, {{Late, AdaptiveRenderScale::MissesToLower + 1}});
    ASSERT_EQ(scale.Step(), 1);
    // Each failed try doubles the wait, up to its cap.
    int expected = wait;
    for (int attempt = 0; attempt < 6; ++attempt) {
        Windows(scale, expected - 1, 0);
        ASSERT_EQ(scale.Step(), 1) << "raised before " << expected << " windows (try " << attempt << ")";
        Windows(scale, 1, 0);
        ASSERT_EQ(scale.Step(), 0) << "try " << attempt;
        Feed(scale, {{Late, AdaptiveRenderScale::MissesToLower + 1}});
        ASSERT_EQ(scale.Step(), 1);
        expected = std::min(expected * 2, AdaptiveRenderScale::MostRoomWindowsToRaise);
    }
    EXPECT_EQ(expected, AdaptiveRenderScale::MostRoomWindowsToRaise);
    // A step up that holds for a window brings the wait back to the first one's.
    Windows(scale, expected, 0);
    ASSERT_EQ(scale.Step(), 0);
    Windows(scale, 1, 0);
    Feed(scale, {{Late, AdaptiveRenderScale::MissesToLower + 1}});
    ASSERT_EQ(scale.Step(), 1);
    Windows(scale, wait, 0);
    EXPECT_EQ(scale.Step(), 0);
}

TEST(AdaptiveRenderScaleTest, NewBoundsKeepTheStepWithinThem) {
    AdaptiveRenderScale scale(Highest, Lowest);
    Feed(scale, {{Late, 40 * Window}});
    ASSERT_FLOAT_EQ(scale.Scale(), Lowest);
    // A screen of 2 pixels per point: 2 down to 1 is the whole range, fewer steps.
    scale.SetBounds(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.5f);
    Feed(scale, {{OnTime, 200 * Window}});
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
    // Equal bounds (1 pixel per point already): nothing to adapt.
    scale.SetBounds(1.0f, 1.0f);
    EXPECT_FALSE(Feed(scale, {{Late, 10 * Window}}) > 0);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
}

}  // namespace
