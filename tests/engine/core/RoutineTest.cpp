/*
 * Checks when coroutines started on a scene object resume, stop and fail. Each routine appends to
 * a shared trace as it runs, and the tests advance the engine by a chosen number of frames and
 * compare the trace, so both the order and the frame of each resumption are fixed. The scene's
 * routine count then shows whether finished, stopped or failed routines were dropped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/Routine.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

class Host : public Behaviour {};

std::vector<std::string> trace;

Routine Frames3() {
    trace.push_back("start");
    for (int i = 0; i < 3; ++i) {
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(Time::FrameCount()));
    }
}

Routine Seconds(float s) {
    trace.push_back("wait");
    co_await WaitSeconds{s};
    trace.push_back("woke at frame " + std::to_string(Time::FrameCount()));
}

Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
        co_await NextFixedStep{};
        trace.push_back("step " + std::to_string(Time::Main().fixedStepCount));
    }
}

// Suspends before throwing, so the exception appears while a frame is running and not inside
// StartRoutine.
Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

class RoutineTest : public Orrery::Testing::EngineFixture {
  protected:
    RoutineTest() {
        // The trace is global and outlives the fixture object made for each test, so it is emptied
        // here.
        trace.clear();
        StartLayer();
        host = &GetScene().CreateObject("host").AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    // One frame passes first, so the routine starts during frame count 1 and its three resumptions
    // fall on frames 2, 3 and 4.
    Frames(1);
    const RoutineHandle h = host->StartRoutine(Frames3());
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(GetScene().Routines().IsRunning(h));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "frame 2", "frame 3", "frame 4"}));
    EXPECT_FALSE(GetScene().Routines().IsRunning(h));
    EXPECT_EQ(GetScene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
    host->StartRoutine(Seconds(0.1f));
    Frames(5, 0.02);  // 0.1 s after frame 5
    EXPECT_EQ(trace, (std::vector<std::string>{"wait", "woke at frame 5"}));
    trace.clear();
    Time::SetTimeScale(0.0f);
    host->StartRoutine(Seconds(0.1f));
    Frames(20, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"wait"})) << "stopped time never elapses";
}

TEST_F(RoutineTest, FixedStepWaitsResumeAfterEachPhysicsStep) {
    host->StartRoutine(Steps(3));
    // At 0.02 s per fixed step, 0.04 s gives steps 1 and 2, and the next frame gives step 3. A
    // routine that resumed once per frame would miss one.
    Frames(1, 0.04);  // two steps in one frame
    Frames(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"step 1", "step 2", "step 3"}));
}

TEST_F(RoutineTest, StoppingAndDyingWithTheOwner) {
    const RoutineHandle a = host->StartRoutine(Frames3());
    host->StartRoutine(Frames3());
    host->StopRoutine(a);
    EXPECT_FALSE(GetScene().Routines().IsRunning(a));
    EXPECT_EQ(GetScene().Routines().Count(), 1u);
    host->StopAllRoutines();
    EXPECT_EQ(GetScene().Routines().Count(), 0u);

    host->StartRoutine(Frames3());
    GetScene().Destroy(host->Owner());
    Frames(5);
    // The three starts come from the three routines above. Only the last was still alive when
    // frames ran, and it resumed once although five frames were asked for.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "start", "start", "frame 1"}))
        << "runs to the end of the frame of its owner's destruction, then dies";
    EXPECT_EQ(GetScene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndReachesTheFrameLoop) {
    host->StartRoutine(Failing());
    EXPECT_THROW(Frames(1), std::runtime_error);
    EXPECT_EQ(GetScene().Routines().Count(), 0u);
    // A further frame must run without throwing again, which shows that the failed routine left
    // nothing behind.
    Frames(1);
}

}  // namespace
