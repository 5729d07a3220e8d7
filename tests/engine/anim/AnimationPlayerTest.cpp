/*
 * Drives an AnimationPlayer through whole engine frames and checks what its clips leave in the
 * transforms of a small scene. The fixture builds a root with one child and a clip that animates
 * both. A test takes an inactive root from AddPlayer, sets up its clips, activates the root, plays
 * a clip and steps time with Frames. Values are read only after a frame, because Play itself
 * writes nothing to the transforms. Most steps are fractions of the one-second clip, so an
 * expected height is simply the clip time reached.
 */
#include "engine/anim/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"

using namespace Orrery::Engine;
using Orrery::Testing::AllocationCounter;

namespace {

/// Writes the spring's height in every per-frame update, as a script fighting the animation would.
class Pusher : public Behaviour {
    ORRERY_TYPE(Pusher, Behaviour)
    Pusher() { ReceiveUpdates(true, true); }
    // Set follows this pointer without a check, so it has to be assigned before the first frame
    // runs.
    Transform* target = nullptr;

  protected:
    void Update(float) override { Set(); }
    void LateUpdate(float) override { Set(); }

  private:
    // Reads the position back and changes y alone. The x and z of the spring therefore stay as the
    // test set them, and a later check on those lanes says something about the player and not
    // about this class.
    void Set() {
        Vec3 p = target->LocalPosition();
        p.y = -5.0f;
        target->SetLocalPosition(p);
    }
};

}  // namespace

ORRERY_DEFINE_TYPE(Pusher, "Orrery.Tests.Pusher") {}

namespace {

class AnimationPlayerTest : public Orrery::Testing::EngineFixture {
  protected:
    AnimationPlayerTest()
        : root(GetScene().CreateObject("Trampoline")),
          spring(GetScene().CreateObject("Spring", &root.GetTransform())) {
        // The spring rises by 1 and the trampoline grows from 1 to 2 over one second.
        lift.SetPath("anim/lift.json");
        lift.SetLength(1.0f);
        // A channel path is relative to the object that carries the player: "Spring" is the child,
        // and the empty path of the next channel is that object itself.
        lift.AddChannel("Spring", "Transform.localPosition.y",
                        AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        lift.AddChannel("", "Transform.localScale", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
    }
    float Height() const { return spring.GetTransform().LocalPosition().y; }
    float Scale() const { return root.GetTransform().LocalScale().x; }
    // Leaves the root inactive, and the spring with it. The caller has to activate the root, after
    // adding any clips that should be there when the player is enabled.
    AnimationPlayer& AddPlayer(bool playAutomatically = false) {
        // Added inactive so that the player's settings are in place before it is enabled.
        root.SetActive(false);
        AnimationPlayer& p = root.AddComponent<AnimationPlayer>();
        p.SetPlayAutomatically(playAutomatically);
        return p;
    }

    // Declared before spring because members are initialized in this order and the spring's
    // initializer uses root's transform.
    SceneObject& root;
    SceneObject& spring;
    AnimationClip lift;
};

TEST_F(AnimationPlayerTest, AClipIsSampledEachFrameAndEndsExactlyAtItsEnd) {
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(lift);
    EXPECT_EQ(Height(), 0.0f);  // nothing is written before the frame's animation pass
    // Steps of 0.3 s reach 0.3, 0.6 and 0.9. The fourth would reach 1.2, past the length of 1, and
    // is held at the end.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (const float t : expected) {
        Frames(1, 0.3);
        EXPECT_NEAR(Height(), t, 1e-5f);
        EXPECT_NEAR(Scale(), 1.0f + t, 1e-5f);
    }
    EXPECT_EQ(Height(), 1.0f);  // the end itself, not a step past it
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.NormalizedTime(), 1.0f);

    // Once it has ended the clip writes nothing more.
    spring.GetTransform().SetLocalPosition(Vec3(0.0f, 7.0f, 0.0f));
    // A player still writing its end value would put the height back to 1 here.
    Frames(2, 0.3);
    EXPECT_EQ(Height(), 7.0f);
}

TEST_F(AnimationPlayerTest, ALoopingClipWrapsAround) {
    lift.SetLoop(true);
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(lift);
    // The fourth step reaches 1.2 and wraps to 0.2, keeping the overshoot. A restart at 0 would
    // give 0 here and 0.3 on the next frame.
    const float expected[] = {0.3f, 0.6f, 0.9f, 0.2f, 0.5f};
    for (const float t : expected) {
        Frames(1, 0.3);
        EXPECT_NEAR(Height(), t, 1e-5f);
        EXPECT_NEAR(player.NormalizedTime(), t, 1e-5f);
        EXPECT_TRUE(player.IsPlaying());
    }
    // Stopping leaves the last written pose in place: the height stays at 0.5 where one more step
    // would have made it 0.8.
    player.Stop();
    Frames(1, 0.3);
    EXPECT_NEAR(Height(), 0.5f, 1e-5f);
}

TEST_F(AnimationPlayerTest, SpeedAndTimeScaleMultiplyTheClipTime) {
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(lift);
    player.SetSpeed(2.0f);
    Frames(1, 0.125);
    EXPECT_NEAR(Height(), 0.25f, 1e-5f);
    // Scale and speed multiply: 0.125 s * 0.5 * 2 adds 0.125 to the 0.25 already reached.
    Time::SetTimeScale(0.5f);
    Frames(1, 0.125);
    EXPECT_NEAR(Height(), 0.375f, 1e-5f);
    // Speed 0 holds the clip where it is, but the clip still counts as playing.
    player.SetSpeed(0.0f);
    Frames(3, 0.125);
    EXPECT_NEAR(Height(), 0.375f, 1e-5f);
    EXPECT_TRUE(player.IsPlaying());
    // Backwards, down to the start, where a non-looping clip stops.
    player.SetSpeed(-4.0f);
    Frames(1, 0.125);
    EXPECT_NEAR(Height(), 0.125f, 1e-5f);
    Frames(1, 0.125);
    EXPECT_EQ(Height(), 0.0f);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationPlayerTest, TheDefaultClipPlaysOnEnableAndPlayRestarts) {
    AnimationClip idle;
    idle.SetLoop(true);
    idle.SetLength(2.0f);
    // Moves x, while lift moves y, so each check shows which of the two clips wrote.
    idle.AddChannel("Spring", "Transform.localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f));
    AnimationPlayer& player = AddPlayer(true);
    player.AddClip(idle);
    player.AddClip(lift);
    EXPECT_EQ(player.DefaultClip(), &idle);  // none authored: the first clip
    root.SetActive(true);
    EXPECT_EQ(player.CurrentClip(), &idle);
    Frames(2, 0.25);
    EXPECT_NEAR(spring.GetTransform().LocalPosition().x, 0.5f, 1e-5f);

    player.Play(lift);
    Frames(2, 0.25);
    EXPECT_NEAR(Height(), 0.5f, 1e-5f);
    // Going on from 0.5 would give 0.75 after the next frame; the 0.25 expected below shows the
    // restart.
    player.Play(lift);  // the same clip again: from its beginning
    EXPECT_EQ(player.NormalizedTime(), 0.0f);
    Frames(1, 0.25);
    EXPECT_NEAR(Height(), 0.25f, 1e-5f);

    player.PlayDefault();
    EXPECT_EQ(player.CurrentClip(), &idle);
    player.SetDefaultClip(&lift);
    EXPECT_EQ(player.DefaultClip(), &lift);

    // Re-enabling plays the default clip from its beginning.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(player.CurrentClip(), &lift);
    EXPECT_EQ(player.NormalizedTime(), 0.0f);
}

TEST_F(AnimationPlayerTest, WithoutPlayAutomaticallyOrADefaultClipNothingStarts) {
    AnimationPlayer& player = AddPlayer(false);
    // A clip is available, so only the automatic flag keeps it from starting.
    player.AddClip(lift);
    root.SetActive(true);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.CurrentClip(), nullptr);

    SceneObject& bare = GetScene().CreateObject("Bare");
    // The object is already active, so the player is enabled at once, before it has any clip. That
    // must pass quietly; only an explicit PlayDefault throws.
    AnimationPlayer& empty = bare.AddComponent<AnimationPlayer>();
    EXPECT_FALSE(empty.IsPlaying());
    try {
        empty.PlayDefault();
        FAIL() << "a player without clips has no default to play";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "AnimationPlayer on \"Bare\": no default clip to play");
    }
}

TEST_F(AnimationPlayerTest, AChannelWhoseObjectIsMissingIsReportedOnPlay) {
    AnimationClip wave;
    wave.SetPath("anim/wave.json");
    wave.AddChannel("Spring/Arm", "Transform.localEulerAngles.z",
                    AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    SceneObject& level = GetScene().CreateObject("Level 1");
    // Puts the root one level down, so that the message has to show the full path and not just the
    // object's own name.
    root.GetTransform().SetParent(&level.GetTransform());
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    // Starts a valid clip first to show what a failed Play does to it: lift is stopped as well.
    // Had it gone on, the height would be 0.25 after the frame below.
    player.Play(lift);
    try {
        player.Play(wave);
        FAIL() << "a clip whose object is missing must not play";
    } catch (const EngineError& e) {
        EXPECT_STREQ(
            e.what(),
            "AnimationPlayer on \"Level 1/Trampoline\": clip \"anim/wave.json\", channel 0: no object "
            "\"Spring/Arm\" below \"Level 1/Trampoline\"");
    }
    EXPECT_FALSE(player.IsPlaying());
    Frames(1, 0.25);
    EXPECT_EQ(Height(), 0.0f);
}

TEST_F(AnimationPlayerTest, OnlyAnimatedLanesAreWrittenAndTheClipWinsOverUpdates) {
    // No channel drives x or z, so 3 and 4 must survive. Only y is contested: Pusher sets it to -5
    // in both updates, and reading 0.25 proves that the animation is written after them.
    spring.GetTransform().SetLocalPosition(Vec3(3.0f, 0.0f, 4.0f));
    Pusher& pusher = spring.AddComponent<Pusher>();
    pusher.target = &spring.GetTransform();
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(lift);
    Frames(1, 0.25);
    EXPECT_TRUE(Math::Approximately(spring.GetTransform().LocalPosition(), Vec3(3.0f, 0.25f, 4.0f)));
}

TEST_F(AnimationPlayerTest, EulerLanesKeepTheAnglesTheClipStartedFrom) {
    // Read back from the rotation, (30, 135, 0) comes out as another triple; a clip turning y alone must
    // still keep x at 30.
    spring.GetTransform().SetLocalEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
    AnimationClip turn;
    turn.AddChannel("Spring", "Transform.localEulerAngles.y",
                    AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 180.0f));
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(turn);
    // Half a turn in four frames is 45 degrees each, so the third frame passes through the 135
    // mentioned above.
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1, 0.25);
        const Quat expected = Math::FromEuler(Vec3(30.0f, 45.0f * static_cast<float>(frame), 0.0f));
        // Measures the angle between the rotations, since different Euler triples can describe the
        // same one.
        EXPECT_LT(Math::Angle(spring.GetTransform().LocalRotation(), expected), 0.01f) << "frame " << frame;
    }
}

TEST_F(AnimationPlayerTest, ADestroyedTargetIsSkippedAndADisabledPlayerWaits) {
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    player.Play(lift);
    Frames(1, 0.25);
    // One frame has played. Two more bring the clip to 0.75 s, hence a scale of 1.75 although the
    // spring's channel has lost its target.
    GetScene().Destroy(spring);
    Frames(2, 0.25);
    EXPECT_NEAR(Scale(), 1.75f, 1e-5f);  // the rest of the clip goes on

    // Disabling freezes the clip without ending it: two frames pass, the scale holds and IsPlaying
    // stays true.
    player.SetEnabled(false);
    Frames(2, 0.25);
    EXPECT_NEAR(Scale(), 1.75f, 1e-5f);
    EXPECT_TRUE(player.IsPlaying());
    player.SetEnabled(true);  // not automatic: the clip goes on from where it stood
    Frames(1, 0.25);
    EXPECT_EQ(Scale(), 2.0f);
}

TEST_F(AnimationPlayerTest, PlayersLeaveTheSystemWhenDisabledOrDestroyed) {
    AnimationPlayer& player = AddPlayer();
    root.SetActive(true);
    AnimationSystem& system = AnimationSystem::Of(GetScene());
    EXPECT_EQ(system.Count(), 1u);
    root.SetActive(false);
    EXPECT_EQ(system.Count(), 0u);
    root.SetActive(true);
    GetScene().Destroy(player);
    // The count is read only after a frame has run, so the test does not require a destroyed
    // player to leave at once, as a deactivated one does above.
    Frames(1);
    EXPECT_EQ(system.Count(), 0u);
}

TEST_F(AnimationPlayerTest, ACopyOfATemplatePlaysOnItsOwnSubtree) {
    Scene templates(Scene::Kind::Template);
    SceneObject& prototype = templates.CreateObject("Trampoline");
    templates.CreateObject("Spring", &prototype.GetTransform());
    AnimationPlayer& original = prototype.AddComponent<AnimationPlayer>();
    // The automatic flag is left at its default, and the copy below starts by itself because of
    // it.
    original.AddClip(lift);
    original.SetSpeed(2.0f);
    EXPECT_FALSE(original.IsPlaying());  // nothing runs in a template scene

    SceneObject& copy = GetScene().Instantiate(prototype);
    AnimationPlayer* player = copy.GetComponent<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Speed(), 2.0f);
    Frames(1, 0.125);
    // 0.125 s at the copied speed of 2 gives 0.25. The prototype's spring staying at 0 shows that
    // the copy's channels are bound to its own child.
    EXPECT_NEAR(copy.GetTransform().Find("Spring")->LocalPosition().y, 0.25f, 1e-5f);
    EXPECT_EQ(prototype.GetTransform().Find("Spring")->LocalPosition().y, 0.0f);
}

TEST_F(AnimationPlayerTest, SteadyStatePlaybackAllocatesNothing) {
    // Looping keeps all 50 players busy for the whole measured stretch; a clip that ended would
    // stop exercising the sampling.
    lift.SetLoop(true);
    std::vector<AnimationPlayer*> players;
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = GetScene().CreateObject("Copy");
        GetScene().CreateObject("Spring", &o.GetTransform());
        AnimationPlayer& p = o.AddComponent<AnimationPlayer>();
        p.Play(lift);
        players.push_back(&p);
    }
    // Lets first-use allocations happen before counting starts.
    Frames(10);
    AllocationCounter::Start();
    Frames(500);
    for (AnimationPlayer* p : players)  // restarting a clip of the same shape reuses the bindings
        p->Play(lift);
    Frames(10);
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

}  // namespace
