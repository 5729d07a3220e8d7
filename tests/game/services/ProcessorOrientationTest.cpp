/*
 * Checks how accelerometer readings become a screen orientation and how the service's mode follows
 * it. The table test calls the static NextOrientation directly, with no engine running. The
 * fixture tests go the whole way: a focus event reads the device setting, a frame reads the
 * acceleration, the screen turns, and a change of mode raises the event that the fixture counts.
 */
#include "game/services/ProcessorOrientation.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/core/Log.h"

using namespace Orrery::Engine;
using Orrery::Source::ProcessorOrientation;
using Mode = ProcessorOrientation::GameMode;
using O = ScreenOrientation;

namespace {

/// The phone's setting as a test sets it, instead of the Android runtime.
class FakeDeviceOrientation : public ProcessorOrientation {
  public:
    bool setting = true;
    bool DeviceAutoRotationIsOn() override { return setting; }
};

class OrientationTest : public Orrery::Testing::EngineFixture {
  protected:
    // StartLayer runs here because the reference member has to be bound to a service that already
    // sits in a running layer.
    OrientationTest() : service(StartLayer().Add<FakeDeviceOrientation>()) {
        ProcessorOrientation::OnOrientationChanged() += [this] { ++changes; };
    }
    FakeDeviceOrientation& service;
    int changes = 0;
};

TEST(OrientationTable, RoundsAndPicksTheFirstMatchingRow) {
    struct Case {
        O from;
        Vec3 accel;
        O to;
    };
    // A reading is rounded to tenths first, so 0.74 becomes 0.7 and falls short while 0.75 becomes
    // 0.8 and turns the screen. In the fourth row both axes are far enough over, and x decides.
    // AutoRotation as the start has no matching row and comes back unchanged.
    const Case cases[] = {
        {O::Portrait, {0.79f, 0, 0}, O::LandscapeRight},  // 0.79 rounds to 0.8
        {O::Portrait, {0.74f, 0, 0}, O::Portrait},
        {O::Portrait, {0.75f, 0, 0}, O::LandscapeRight},  // half way goes to the even tenth
        {O::Portrait, {-0.8f, 0.9f, 0}, O::LandscapeLeft},
        {O::PortraitUpsideDown, {0.8f, 0, 0}, O::LandscapeLeft},
        {O::LandscapeLeft, {0.8f, 0, 0}, O::Portrait},
        {O::LandscapeRight, {0.8f, 0, 0}, O::PortraitUpsideDown},
        {O::LandscapeLeft, {-0.8f, 0, 0}, O::PortraitUpsideDown},
        {O::LandscapeRight, {-0.8f, 0, 0}, O::Portrait},
        {O::Portrait, {0, 0.55f, 0}, O::PortraitUpsideDown},  // 0.55 counts as 0.6
        {O::PortraitUpsideDown, {0, 0.6f, 0}, O::Portrait},
        {O::LandscapeLeft, {0, 0.6f, 0}, O::LandscapeRight},
        {O::LandscapeRight, {0, 0.6f, 0}, O::LandscapeLeft},
        {O::Portrait, {0.5f, 0.5f, 0}, O::Portrait},
        {O::AutoRotation, {0.9f, 0, 0}, O::AutoRotation},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessorOrientation::NextOrientation(c.from, c.accel), c.to)
            << EnumName(c.from) << " " << c.accel.x << "," << c.accel.y;
}

// The fake's setting is true, but no focus event has arrived to read it, so the tilt is ignored.
TEST_F(OrientationTest, NothingHappensWhileAutoRotationIsOff) {
    platform.SetAcceleration({1, 0, 0});
    Frames(3);
    EXPECT_EQ(Screen::Orientation(), O::Portrait);
    EXPECT_EQ(service.CurState(), Mode::None);
    EXPECT_EQ(changes, 0);
}

TEST_F(OrientationTest, TurnsTheScreenAndFiresOncePerModeChange) {
    service.HandleOnApplicationFocused(true);
    EXPECT_TRUE(service.AutoRotationOn());
    platform.SetAcceleration({0.0f, -1.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(service.CurState(), Mode::Vertical);
    EXPECT_EQ(changes, 1) << "the first mode is entered once; steady frames raise nothing";
    // Just one frame runs per step, because a held tilt turns the screen again on the next frame.
    platform.SetAcceleration({0.79f, 0, 0});
    Frames(1);
    EXPECT_EQ(Screen::Orientation(), O::LandscapeRight);
    EXPECT_EQ(service.CurState(), Mode::Horizontal);
    EXPECT_EQ(changes, 2);
    Frames(1);  // landscape right tilted right again turns to portrait upside down
    EXPECT_EQ(Screen::Orientation(), O::PortraitUpsideDown);
    EXPECT_EQ(changes, 3);

    // Changing the setting has no effect by itself; the next gain of focus picks it up.
    service.setting = false;
    service.HandleOnApplicationFocused(true);
    service.HandleOnApplicationFocused(false);  // losing focus changes nothing
    EXPECT_FALSE(service.AutoRotationOn());
}

TEST_F(OrientationTest, NoneIsRefusedAndTheSameModeLogsNothing) {
    service.SetCurState(Mode::Vertical);
    EXPECT_EQ(changes, 1);
    // Drops the line of the first change, so that an empty log proves the repeated mode wrote
    // nothing.
    Log::ClearMemory();
    service.SetCurState(Mode::Vertical);
    EXPECT_TRUE(Log::Memory().empty());
    service.SetCurState(Mode::None);
    EXPECT_TRUE(Log::MemoryContains(" CurState: None PrevState: Vertical"));
    EXPECT_EQ(service.CurState(), Mode::Vertical);
    EXPECT_EQ(service.PrevState(), Mode::Vertical);
    EXPECT_EQ(changes, 1);
}

TEST_F(OrientationTest, TheDesktopBridgeFailsClearlyAndKeepsTheSetting) {
    // The plain class uses the real device query instead of the fake's. The exception leaves
    // before the flag is set, so it stays false.
    ProcessorOrientation& plain = app.GetLayer()->Add<ProcessorOrientation>();
    try {
        plain.HandleOnApplicationFocused(true);
        FAIL() << "expected the bridge to refuse";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("not available on this platform"), std::string::npos);
    }
    EXPECT_FALSE(plain.AutoRotationOn());
}

}  // namespace
