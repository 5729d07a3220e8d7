// Vibrations on the shipped game scene, as the headless haptics stand-in records them.

#include "game/feedback/MonoHaptics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/ShippedGameFixture.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoForceField.h"
#include "game/services/HapticSettings.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class HapticsTest : public Orrery::Testing::ShippedGameFixture {
  protected:
    MonoHaptics& Haptics() { return *GetScene().FindObjectOfType<MonoHaptics>(); }
    /// Picks up the current level's first field and lets it go.
    void PickUpAField() {
        // The screen point depends on the camera, so the rig must have settled before this is
        // called.
        const Vec3 at = Level(Layer().CurLevelIndex()).forceFields.at(0)->GetTransform().Position();
        const Vec2 screen(MonoCamera::Default().cam->WorldToScreenPoint(at));
        platform.PointerDown(screen);
        Frames(3, 1.0 / 60.0);
        platform.PointerUp();
        Frames(3, 1.0 / 60.0);
    }
    /// Fills the active section's receiver with balls.
    void FillTheReceiver() {
        MonoBallReceiver& receiver = *MonoBallReceiver::Current();
        // Starts from what is already received, so only the missing balls are sent: with 2 of 5
        // in, three are spawned.
        for (int i = receiver.receivedBalls; i < receiver.requireToReceive; ++i) {
            SpawnBall(receiver.GetTransform().Position(), Vec3(0.0f));
            // 0.3 s for each ball to be taken in before the next appears in the same place.
            Frames(15, 0.02);
        }
    }
};

TEST_F(HapticsTest, APickUpAFilledReceiverAndAWinEachPulseOnce) {
    // A level of two sections or more: filling the first receiver does not win it yet.
    StartGame();
    int level = 0;
    std::vector<MonoLevelSection*> sections;
    for (;; ++level) {
        // Emptied so that the size tested below is this level's alone.
        sections.clear();
        Level(level).Owner().GetComponentsInChildren(sections, true);
        if (sections.size() >= 2) break;
    }
    PlayLevel(level);
    Frames(90, 1.0 / 60.0);
    struct Case {
        const char* what;
        std::function<void()> act;
        // A pointer to a member, so the expected pulse is read from the scene's component when the
        // case is checked and follows the shipped tuning.
        MonoHaptics::Pulse MonoHaptics::*pulse;
    };
    const Case cases[] = {
        {"a field picked up", [this] { PickUpAField(); }, &MonoHaptics::fieldPickUp},
        {"the receiver filled", [this] { FillTheReceiver(); }, &MonoHaptics::receiverFilled},
        {"the level won", [this] { WinCurrentLevel(); }, &MonoHaptics::win},
    };
    // The cases share one running level, so their order matters: the win ends play and has to come
    // last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the pulses of the case before, so the count of one belongs to this act.
        Haptic().Clear();
        c.act();
        Frames(2, 1.0 / 60.0);
        const MonoHaptics::Pulse& expected = Haptics().*c.pulse;
        ASSERT_EQ(Haptic().Pulses().size(), 1u);
        EXPECT_FLOAT_EQ(Haptic().Pulses().back().strength, expected.strength);
        EXPECT_EQ(Haptic().Pulses().back().milliseconds, expected.milliseconds);
    }
}

TEST_F(HapticsTest, TurnedOffNothingPulsesAndTheSettingIsKept) {
    PlayLevel(0);
    Frames(90, 1.0 / 60.0);
    HapticSettings::SetEnabled(false);
    PickUpAField();
    WinCurrentLevel();
    Frames(2, 1.0 / 60.0);
    EXPECT_EQ(Haptic().Count(), 0u);
    // Reads the setting back from the preferences, so the check below proves it was stored and not
    // merely held in memory.
    HapticSettings::Load();
    EXPECT_FALSE(HapticSettings::Enabled()) << "kept in the preferences";
    HapticSettings::SetEnabled(true);
    PickUpAField();
    // Nothing was cleared since the start, so a count of one also shows that the pulses held back
    // earlier were not kept for later.
    EXPECT_EQ(Haptic().Count(), 1u);
}

}  // namespace
