// Every action's sound on the shipped game scene, read from what the headless audio device played.

#include "game/feedback/MonoActionSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/ShippedGameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoHole.h"
#include "game/level/MonoTeleport.h"
#include "game/level/MonoTrampoline.h"
#include "game/services/ProcessorSoundPool.h"
#include "game/ui/MonoGameFlow.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// Drives the shipped scene with touches, spawned balls, button clicks and direct plays, then
// judges the outcome by the clip names and pitches the audio device recorded. That record is
// shared and keeps growing, so a test that needs an exact count of what one act played empties it
// just before, through Settle or ClearPlayed. Frames are stepped after each act so the game can
// respond before the record is read. Played gives the names, and PitchesOf joins them with the
// device's own records.
class ActionSoundsTest : public Orrery::Testing::ShippedGameFixture {
  protected:
    // Projects with the camera as it stands now, so the answer holds only while the rig is still;
    // the depth is dropped.
    Vec2 ScreenOf(Vec3 world) { return Vec2(MonoCamera::Default().cam->WorldToScreenPoint(world)); }
    /// Plays level `index` with the rig settled on its first section.
    void Settle(int index) {
        PlayLevel(index);
        // 90 frames make 1.5 s. Clearing comes last, so sounds from entering the level are not
        // counted as the act's.
        Frames(90, 1.0 / 60.0);
        Sound().ClearPlayed();
    }
    /// Pitches the clip `name` was played at, in order.
    std::vector<float> PitchesOf(const std::string& name) {
        std::vector<float> pitches;
        const std::vector<std::string> names = Played();
        // Names and records are matched by index, so both lists must describe the same plays in
        // the same order.
        const auto records = Sound().Played();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) pitches.push_back(records[i].pitch);
        return pitches;
    }
};

TEST_F(ActionSoundsTest, EachActionOfPlayPlaysItsSound) {
    struct Case {
        const char* what;
        // A function rather than a number, so the search runs at its case's turn, after the case
        // before has stopped the app.
        std::function<int()> level;
        std::function<void()> act;
        // In the order they must be heard; clips not named here are ignored.
        std::vector<const char*> sounds;
    };
    const Case cases[] = {
        {"a field picked up and let go",
         [this] { return FirstLevelWith<MonoForceField>(); },
         [this] {
             const Vec2 at =
                 ScreenOf(Level(Layer().CurLevelIndex()).forceFields.at(0)->GetTransform().Position());
             // Press, move and release are three frames apart, so the game sees each as a separate
             // event instead of all in one frame.
             platform.PointerDown(at);
             Frames(3, 1.0 / 60.0);
             platform.PointerMove(at + Vec2(40.0f, 0.0f));
             Frames(3, 1.0 / 60.0);
             platform.PointerUp();
             Frames(3, 1.0 / 60.0);
         },
         {"field_pick_up", "field_drop"}},
        {"a ball into a hole",
         [this] { return FirstLevelWith<MonoHole>(); },
         [this] {
             // Starting on the hole itself with a tiny velocity leaves no aiming or rolling for
             // the result to depend on.
             SpawnBall(InCurrentLevel<MonoHole>().GetTransform().Position(), Vec3(0.0f, 0.0f, 0.1f));
             Frames(10, 0.02);
         },
         {"ball_hole"}},
        {"a ball far off the arena",
         [this] { return FirstLevelWith<MonoForceField>(); },
         [this] {
             SpawnBall(MonoCamera::Default().GetTransform().Position() + Vec3(0.0f, 0.0f, 200.0f),
                       Vec3(0.0f, 0.0f, 1.0f));
             Frames(3, 0.02);
         },
         {"ball_out"}},
        {"a ball through a teleport",
         [this] { return FirstLevelWith<MonoTeleport>(); },
         [this] {
             SpawnBall(InCurrentLevel<MonoTeleport>().GetTransform().Position(), Vec3(0.0f, 0.0f, 0.1f));
             // 40 steps of 0.02 s give 0.8 s, since the sound of coming out has to be heard as
             // well as the one of going in.
             Frames(40, 0.02);
         },
         {"teleport", "teleport_out"}},
        {"a ball onto a trampoline",
         [this] { return FirstLevelWith<MonoTrampoline>(); },
         [this] {
             SpawnBall(InCurrentLevel<MonoTrampoline>().GetTransform().Position(), Vec3(0.0f, 0.0f, 0.1f));
             Frames(5, 0.02);
         },
         {"trampoline"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int level = c.level();
        // Stops here when no level matches, before Settle is given a negative index.
        ASSERT_GE(level, 0) << "a shipped level has it";
        Settle(level);
        c.act();
        std::vector<std::string> ours;
        // Keeps only expected names and folds a repeat into the one before: teleport, teleport,
        // teleport_out becomes teleport, teleport_out. A return to an earlier name stays, so a
        // wrong order still fails.
        for (const std::string& name : Played())
            for (const char* expected : c.sounds)
                if (name == expected && (ours.empty() || ours.back() != name)) ours.push_back(name);
        EXPECT_EQ(ours, std::vector<std::string>(c.sounds.begin(), c.sounds.end()));
        app.Stop();
    }
}

TEST_F(ActionSoundsTest, AButtonClicksAndALockedLevelIsRefusedWithoutAClick) {
    StartGame();
    Frames(2, 0.02);
    Sound().ClearPlayed();
    GetScene()
        .Find("Canvas/Menu/ButtonMenuLevels")
        ->GetComponent<Button>()
        ->OnPointerClick(PointerEventData{});
    // 0.6 s, long enough to show a late second click, which the exact count of one would catch.
    Frames(30, 0.02);
    EXPECT_EQ(PlayedCount("button_press"), 1);

    // A locked level's cell: the refusal, and no click with it.
    std::vector<Button*> buttons;
    GetScene().FindObjectsOfType(buttons);
    // Stays null when no cell has that name, which the assertion below reports before the pointer
    // is used.
    Button* locked = nullptr;
    for (Button* b : buttons)
        if (b->Owner().Name() == "ButtonLevel6") locked = b;
    ASSERT_NE(locked, nullptr);
    // Without this the menu button's click would still be in the record and the count of zero
    // below would fail.
    Sound().ClearPlayed();
    locked->OnPointerClick(PointerEventData{});
    Frames(1, 0.02);
    EXPECT_EQ(PlayedCount("refuse"), 1);
    EXPECT_EQ(PlayedCount("button_press"), 0);
}

TEST_F(ActionSoundsTest, AWinChimesOnceForEachStarRisingThenANewBest) {
    PlayLevel(0);
    WinCurrentLevel();
    Frames(180, 1.0 / 60.0);
    const std::vector<float> stars = PitchesOf("star");
    ASSERT_EQ(stars.size(), 3u) << "a win at once earns three stars";
    // Ratios to the first star leave its own pitch free. Four semitones up is about 1.26 times and
    // seven about 1.50, so the three notes form a major chord.
    EXPECT_NEAR(stars[1] / stars[0], std::exp2(4.0f / 12.0f), 1e-3f);
    EXPECT_NEAR(stars[2] / stars[0], std::exp2(7.0f / 12.0f), 1e-3f);
    EXPECT_EQ(PlayedCount("new_best"), 1) << "the level's first win is its best";
    std::vector<std::string> order;
    for (const std::string& name : Played())
        if (name == "star" || name == "new_best") order.push_back(name);
    // The list cannot be empty here, as three stars were asserted above.
    EXPECT_EQ(order.back(), "new_best");
}

TEST_F(ActionSoundsTest, RepeatsVaryTheirPitchInAFixedPatternWithinTheSpread) {
    PlayLevel(0);
    MonoActionSounds& sounds = *GetScene().FindObjectOfType<MonoActionSounds>();
    // Measured in cents, hundredths of a semitone, as the comparison below shows.
    const float spread = sounds.trampoline.pitchSpread;
    ASSERT_GT(spread, 0.0f);
    for (int i = 0; i < 9; ++i) {
        sounds.Play(MonoActionSounds::Kind::Trampoline);
        Frames(25, 1.0 / 60.0);  // each ends before the next
    }
    const std::vector<float> pitches = PitchesOf("trampoline");
    ASSERT_EQ(pitches.size(), 9u);
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        // Turns a playback rate into cents: 1.0 gives 0, and 2.0, an octave up, gives 1200.
        const float cents = 1200.0f * std::log2(pitches[i]);
        EXPECT_LE(std::abs(cents), spread + 1.0f);
        // Variation is a factor of the spread, chosen by the play's number. Counting from 0 works
        // only because these nine are the first trampoline sounds since the game started.
        EXPECT_NEAR(cents, MonoActionSounds::Variation(static_cast<std::uint32_t>(i)) * spread, 1.0f);
        if (i > 0) {
            EXPECT_NE(pitches[i], pitches[i - 1]) << "no pitch twice in a row";
        }
    }
}

TEST_F(ActionSoundsTest, ABurstOfLostBallsPlaysAFewSoundsAndTheSoundPoolStaysSmall) {
    PlayLevel(FirstLevelWith<MonoForceField>());
    const std::size_t poolBefore = ProcessorSoundPool::Default().SoundPool().size();
    // Emptied so that the search for the voices message at the end sees only this test's log.
    Log::ClearMemory();
    // Forty balls lost in one frame, then one every physics step for two seconds.
    for (int i = 0; i < 40; ++i)
        SpawnBall(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)).Destroy(BallRemoval::Hole);
    Frames(1, 0.02);
    EXPECT_EQ(PlayedCount("ball_hole"), 1) << "one sound for a burst";
    for (int i = 0; i < 100; ++i) {
        // Odd turns go to a hole and even ones off by distance, 50 each. Two cues are therefore in
        // use, which is why the pool may grow by twice MaxAtOnce.
        SpawnBall(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f))
            .Destroy(i % 2 ? BallRemoval::Hole : BallRemoval::Distance);
        Frames(1, 0.02);
    }
    // Each cue keeps to a few at once: the pool grew by no more than that.
    EXPECT_LE(ProcessorSoundPool::Default().SoundPool().size(),
              poolBefore + std::size_t{2} * MonoActionSounds::MaxAtOnce);
    EXPECT_LE(Sound().MostBusy(), Orrery::Headless::HeadlessAudioDevice::DefaultVoices);
    EXPECT_FALSE(Log::MemoryContains("voices of the"));
    // The burst's single sound is still in the record, so at least five more must come from the
    // steady losses: the limit thins the sounds but does not silence them.
    EXPECT_GT(PlayedCount("ball_hole"), 5);
}

}  // namespace
