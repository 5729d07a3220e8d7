/*
 * Exercises a force field in its two roles: pushing the balls it lists, and being dragged by the
 * pointer. Begin starts a level and readies the camera but leaves play off, because some tests
 * need the menu state. The push tests run 0.02 s frames and read the ball list and velocities; the
 * drag tests send pointer events, run a frame so the player controller handles them, and then look
 * at what is held and where it is.
 */
#include "game/level/MonoForceField.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/render/Camera.h"
#include "engine/storage/SaveStore.h"
#include "game/camera_input/MonoCamera.h"
#include "game/level/MonoPlayerController.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class ForceFieldTest : public Orrery::Testing::SpineFixture {
  protected:
    void Begin(int level = 0) {
        StartGame([level] { SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", level); });
        StopSpawners();
        Frames(2, 0.02);  // the rig has taken the section's camera
    }
    // Follows the level being played; at(0) throws if that level has no fields.
    MonoForceField& Field() { return *Level(Layer().CurLevelIndex()).forceFields.at(0); }
    /// The field's zone with a ball sitting still in it (a slow ball so it stays inside).
    ActorBall& BallInField(Vec3 velocity) {
        ActorBall& ball = SpawnBall(Field().GetTransform().Position(), velocity);
        // With move off the ball does not travel by its velocity, yet the field still changes that
        // velocity. Even a ball given speed 5 therefore stays in the zone for the whole test.
        ball.move = false;
        return ball;
    }
    // Goes through the live camera, so it is meaningful only after Begin has let the camera settle
    // on the section.
    Vec2 ScreenOf(Vec3 world) { return Vec2(MonoCamera::Default().cam->WorldToScreenPoint(world)); }
    MonoPlayerController& Player() { return *GetScene().FindObjectOfType<MonoPlayerController>(); }
};

TEST_F(ForceFieldTest, ThePushIsTheSameEverywhereAndRunsPerPhysicsStep) {
    Begin();
    Layer().SetPlaying(true);
    MonoForceField& field = Field();
    field.GetTransform().SetRotation(Math::LookRotation({0, 0, 1}));
    field.force = 2.0f;
    ActorBall& ball = BallInField({0, 0, 0});
    Frames(1, 0.02);  // the entry step
    ASSERT_EQ(field.balls.size(), 1u);
    // The entry step may already have added some push, so the measurement starts from zero: 25
    // steps × 0.02 s × force 2 = 1.0.
    ball.velocity = Vec3(0.0f);
    Frames(25, 0.02);
    EXPECT_NEAR(ball.velocity.z, 1.0f, 1e-4f);

    field.force = 10.0f;
    field.GetTransform().SetRotation(Math::LookRotation({0, 0, -1}));
    ball.velocity = {0, 0, 5};
    // Each step takes 10 × 0.02 = 0.2 off the speed: 5 falls to 0 after 25 steps and reaches -5
    // after 50.
    Frames(50, 0.02);
    EXPECT_NEAR(ball.velocity.z, -5.0f, 1e-3f) << "stopped after half a second and driven back";
}

TEST_F(ForceFieldTest, ListsOnlyWhilePlayingAndDropsDestroyedBalls) {
    Begin();
    MonoForceField& field = Field();
    ActorBall& idle = BallInField({0, 0, 0});
    Frames(1, 0.02);
    EXPECT_TRUE(field.balls.empty()) << "entries are ignored while not playing";
    Layer().SetPlaying(true);
    // Removing the first ball leaves the second as the only possible entry in the list.
    GetScene().Destroy(idle.Owner());
    ActorBall& ball = BallInField({0, 0, 0});
    Frames(1, 0.02);
    ASSERT_EQ(field.balls.size(), 1u);
    GetScene().Destroy(ball.Owner());
    Frames(2, 0.02);
    EXPECT_TRUE(field.balls.empty()) << "a ball whose object is gone is dropped";
}

TEST_F(ForceFieldTest, ALeaveWhileNotPlayingIsMissedSoAReturnListsTwice) {
    Begin();
    Layer().SetPlaying(true);
    MonoForceField& field = Field();
    ActorBall& ball = BallInField({0, 0, 0});
    Frames(1, 0.02);
    Layer().SetPlaying(false);
    ball.GetTransform().SetPosition(field.GetTransform().Position() + Vec3(0, 0, 5));
    Frames(1, 0.02);
    Layer().SetPlaying(true);
    ball.GetTransform().SetPosition(field.GetTransform().Position());
    Frames(1, 0.02);
    // The entry from before the pause is still there and the return adds another, so both refer to
    // the same ball.
    EXPECT_EQ(field.balls.size(), 2u);
    Layer().Restart();
    EXPECT_TRUE(field.balls.empty());
    EXPECT_EQ(field.GetTransform().Position(), field.startPosition) << "back at its setup position";
}

TEST_F(ForceFieldTest, DraggingPicksFieldsOfTheActiveSectionAndFollowsTheFloor) {
    Begin();
    MonoForceField& field = Field();
    const Vec3 start = field.GetTransform().Position();
    platform.PointerDown(ScreenOf(start));
    Frames(1);
    EXPECT_EQ(Player().CurDragging(), &field) << "dragging works while the menu is shown";
    const Vec3 target = start + Vec3(-3, 0, 2);
    platform.PointerMove(ScreenOf(target));
    Frames(1);
    EXPECT_NEAR(field.GetTransform().Position().x, target.x, 0.05f);
    EXPECT_NEAR(field.GetTransform().Position().z, target.z, 0.05f);
    EXPECT_NEAR(field.GetTransform().Position().y, 0.0f, 1e-3f)
        << "its height is the floor's under the finger";
    platform.PointerUp();
    Frames(1);
    EXPECT_EQ(Player().CurDragging(), nullptr);

    // off the floor: the field stays where it was
    const Vec3 dropped = field.GetTransform().Position();
    Frames(2, 0.02);
    platform.PointerDown(ScreenOf(dropped));
    Frames(1);
    // Forty units to the side is beyond the floor, so there is no floor point under the finger to
    // follow.
    platform.PointerMove(ScreenOf(dropped + Vec3(40, 0, 0)));
    Frames(1);
    EXPECT_NEAR(field.GetTransform().Position().x, dropped.x, 0.05f);
    platform.PointerUp();
    Frames(1);

    // a press on nothing picks nothing
    platform.PointerDown(ScreenOf(dropped + Vec3(-6, 0, -6)));
    Frames(1);
    EXPECT_EQ(Player().CurDragging(), nullptr);
    platform.PointerUp();
    Frames(1);
}

TEST_F(ForceFieldTest, AFieldWhoseSectionStopsBeingActiveIsReleased) {
    Begin();
    MonoForceField& field = Field();
    platform.PointerDown(ScreenOf(field.GetTransform().Position()));
    Frames(1);
    ASSERT_EQ(Player().CurDragging(), &field);
    // The pointer is still down here, so it is the section being switched off that ends the drag,
    // not a release.
    field.SetSectionEnabled(false);
    Frames(1);
    EXPECT_EQ(Player().CurDragging(), nullptr);
    // The pointer is lifted first so that the next press counts as a new one and tests picking by
    // itself.
    platform.PointerUp();
    Frames(1);
    platform.PointerDown(ScreenOf(field.GetTransform().Position()));
    Frames(1);
    EXPECT_EQ(Player().CurDragging(), nullptr) << "a field of an inactive section cannot be picked";
}

}  // namespace
