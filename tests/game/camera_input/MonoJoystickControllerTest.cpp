/*
 * Checks an on-screen joystick that appears under a press, follows the finger within a radius and
 * hides on release. Its input is not fed in directly: pointer events pass through the game
 * camera's swipe measurement, and the joystick turns the result into a stick position and a
 * direction. The fixture builds the canvas, joystick, view and stick, binds the joystick and sets
 * the layer playing, without which it ignores input. The swipe is static, so it is cleared before
 * each test.
 */
#include "game/camera_input/MonoJoystickController.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/LayerDefault.h"

using namespace Orrery::Engine;
using Orrery::Source::MonoCamera;
using Orrery::Source::MonoJoystickController;

namespace {

/// A playing game layer, the game camera measuring the swipe, and a joystick on a pixel canvas with a
/// radius of a tenth of the 1080-pixel screen width.
class JoystickTest : public Orrery::Testing::GameFixture {
  protected:
    JoystickTest() {
        MonoCamera::ResetSwipe();
        SceneObject& canvas = UiNode("Canvas", nullptr);
        canvas.AddComponent<Canvas>();
        SceneObject& root = UiNode("Joystick", &canvas.GetTransform());
        SceneObject& graphic = UiNode("View", &root.GetTransform());
        stick = &UiNode("Stick", &graphic.GetTransform()).AddComponent<Image>();
        // The component sits on the parent of the view, so hiding the view leaves the component's
        // own object alone.
        joystick = &root.AddComponent<MonoJoystickController>();
        joystick->view = &graphic;
        joystick->stick = stick;
        joystick->maxOffsetNormalizedByWidth = 0.1f;
        joystick->Bind(*layer);
        layer->SetPlaying(true);
        Frames(1);
    }

    SceneObject& UiNode(const char* name, Transform* parent) {
        // Passes in a RectTransform, so the object gets the layout kind of transform that UI
        // elements use.
        return GetScene().CreateObject(name, parent, std::make_unique<RectTransform>());
    }
    bool Shown() const { return joystick->view->ActiveSelf(); }
    // Local to the view, so moving the whole joystick to the press point does not count as a stick
    // movement.
    Vec2 StickAt() const { return Vec2(stick->GetTransform().LocalPosition()); }

    /// Presses at `at`, then moves the finger by `drag` pixels over the next frame.
    void Drag(Vec2 at, Vec2 drag) {
        platform.PointerDown(at);
        Frames(1);
        platform.PointerMove(at + drag);
        Frames(1);
    }

    MonoJoystickController* joystick = nullptr;
    Image* stick = nullptr;
};

TEST_F(JoystickTest, IsHiddenAtSetUpAndShownUnderAPress) {
    EXPECT_EQ(MonoJoystickController::DefaultOrNull(), joystick);
    EXPECT_FALSE(Shown());
    platform.PointerDown({300, 400});
    Frames(1);
    EXPECT_TRUE(Shown());
    // The joystick's root moves to the pressed pixel, while the direction is still zero.
    EXPECT_EQ(joystick->GetTransform().Position(), Vec3(300, 400, 0));
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, TheStickFollowsTheDragWithinTheRadius) {
    struct Case {
        Vec2 drag;
        Vec2 stickAt;
        Vec2 direction;
    };
    // The direction is the stick's offset divided by the radius of 108 pixels: 54 / 108 = 0.5, and
    // 200 is cut to 108, which gives 1.
    const Case cases[] = {
        {{200, 0}, {108, 0}, {1, 0}},     // clamped to 0.1 × 1080 pixels
        {{0, 54}, {0, 54}, {0, 0.5f}},    // half the radius
        {{-54, 0}, {-54, 0}, {-0.5f, 0}}  // and the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        Drag({300, 400}, c.drag);
        EXPECT_NEAR(StickAt().x, c.stickAt.x, 1e-3f);
        EXPECT_NEAR(StickAt().y, c.stickAt.y, 1e-3f);
        EXPECT_NEAR(joystick->Direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(joystick->Direction().y, c.direction.y, 1e-5f);
        // Letting go clears the swipe, so the next case starts from zero and not from this drag.
        platform.PointerUp();
        Frames(1);
    }
}

TEST_F(JoystickTest, AReleaseHidesItAndKeepsTheLastDirection) {
    Drag({300, 400}, {0, 54});
    platform.PointerUp();
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
    EXPECT_EQ(StickAt(), Vec2(0.0f));
    EXPECT_NEAR(joystick->LastDirection().y, 0.5f, 1e-5f);
    EXPECT_EQ(joystick->LastDirection().x, 0.0f);
}

TEST_F(JoystickTest, WhileNotPlayingItChangesNothing) {
    Drag({300, 400}, {0, 54});
    layer->SetPlaying(false);
    const Vec2 direction = joystick->Direction();
    platform.PointerUp();
    Frames(1);
    EXPECT_TRUE(Shown()) << "keeps its last look";
    EXPECT_EQ(joystick->Direction(), direction);
    // Still zero because the last direction is stored when a release is handled, and this release
    // came while the layer was not playing.
    EXPECT_EQ(joystick->LastDirection(), Vec2(0.0f));

    // Hidden by hand, so that a press which wrongly showed it would be noticed.
    joystick->view->SetActive(false);
    Drag({100, 100}, {50, 0});
    platform.PointerUp();
    Frames(1);
    EXPECT_FALSE(Shown()) << "a press and release while not playing shows nothing";
    EXPECT_EQ(joystick->Direction(), direction);
}

TEST_F(JoystickTest, DisablingHidesIt) {
    platform.PointerDown({300, 400});
    Frames(1);
    // Hides the view within the call; no frame has to run first.
    joystick->SetEnabled(false);
    EXPECT_FALSE(Shown());
    platform.PointerUp();
    platform.PointerDown({300, 400});
    Frames(1);
    EXPECT_FALSE(Shown()) << "no longer ticked";
}

}  // namespace
