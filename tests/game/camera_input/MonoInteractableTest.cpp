// The interactable driven by real pointer events through the UI event system: world objects hit through
// their 2D colliders, canvas objects through their images.

#include "game/camera_input/MonoInteractable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "common/UiFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/camera_input/MonoCamera.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// Twice the size is the visible height: 1920 / (2 × 5) = 192 pixels for each world unit.
constexpr float PixelsPerUnit = 192.0f;  // an orthographic size of 5 on the 1920-pixel-high screen
// Passed to Frames as the length of a tick, so a limited speed covers speed / 60 in each one.
constexpr float Frame = 1.0f / 60.0f;

/// A running scene with the game camera (orthographic, looking along +Z from z = -10, centred on the
/// world origin) and a root overlay canvas of 1080 × 1920 units.
class InteractableTest : public Orrery::Testing::UiFixture {
  protected:
    InteractableTest() {
        SceneObject& eye = GetScene().CreateObject("Game Camera");
        eye.SetTag(Camera::MainCameraTag);
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        // World drags reach the game camera through this component; without its cam their tick
        // fails with "no game camera".
        eye.AddComponent<MonoCamera>().cam = camera;
        canvas = &RootCanvas();
    }

    /// A world object with a 2 × 2 box collider and an interactable, switched on when asked.
    MonoInteractable& WorldObject(Vec3 at, bool interactable = true) {
        SceneObject& o = GetScene().CreateObject("Token");
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider2D>().SetSize({2, 2});
        return Bind(o.AddComponent<MonoInteractable>(), interactable);
    }
    /// A 200 × 200 card under the canvas, its pivot at `at` (canvas units, which are pixels here).
    MonoInteractable& Card(Vec2 at, bool interactable = true) {
        RectTransform& rect = Node("Card", &canvas->GetRectTransform());
        Place(rect, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), at, Vec2(200.0f));
        rect.Owner().AddComponent<Image>();
        return Bind(rect.Owner().AddComponent<MonoInteractable>(), interactable);
    }
    // Ties the object to the running layer and hooks the three counters to it. The counters belong
    // to the fixture, so a test with two objects sees their events added together.
    MonoInteractable& Bind(MonoInteractable& i, bool interactable) {
        i.Bind(*app.GetLayer());
        // Left alone, `Interactable` is false with the collider still on, as a scene starts it.
        if (interactable) i.SetInteractable(true);
        i.OnDragStart().Subscribe([this] { ++dragStarts; });
        i.OnDragEnd().Subscribe([this] { ++dragEnds; });
        i.OnClick().Subscribe([this] { ++clicks; });
        return i;
    }

    // Holds while the camera stands over the world origin, which is then at the centre of the
    // screen. The world point (0.5, 0.25) gives (540 + 96, 960 + 48) = (636, 1008).
    static Vec2 ScreenOf(Vec2 world) { return Vec2(540.0f, 960.0f) + world * PixelsPerUnit; }
    /// The world point the game camera sees under a screen point.
    Vec2 WorldOf(Vec2 screen) const { return Vec2(camera->ScreenToWorldPoint(Vec3(screen, 0.0f))); }

    /// Presses at `screen` and moves 12 pixels to the right, which begins the drag.
    void BeginDrag(Vec2 screen) {
        // The press and the move go in separate frames. The drag takes hold at the moved point,
        // not at the press, so tests reckon the grab from screen + 12 pixels, which is 12 / 192 =
        // 0.0625 world units to the right.
        platform.PointerDown(screen);
        Frames(1, Frame);
        platform.PointerMove(screen + Vec2(12.0f, 0.0f));
        Frames(1, Frame);
    }
    void MoveTo(Vec2 screen) {
        platform.PointerMove(screen);
        Frames(1, Frame);
    }
    // Runs a frame after letting go, so that the drag-end and click callbacks have been raised
    // when it returns.
    void Release() {
        platform.PointerUp();
        Frames(1, Frame);
    }

    static Vec2 XY(const Transform& t) { return Vec2(t.Position()); }
    // Counts remembered log entries, not occurrences: a line that holds the text twice counts
    // once.
    static std::size_t Count(LogSeverity severity, const std::string& text) {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Memory())
            if (e.severity == severity && e.line.find(text) != std::string::npos) ++n;
        return n;
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    int dragStarts = 0, dragEnds = 0, clicks = 0;
};

TEST_F(InteractableTest, AWorldDragKeepsTheGrabOffsetExactlyAndFlattensZ) {
    MonoInteractable& token = WorldObject({0, 0, 2});
    const Transform& t = token.GetTransform();
    BeginDrag(ScreenOf({0.5f, 0.25f}));
    ASSERT_TRUE(token.IsDrag());
    EXPECT_EQ(dragStarts, 1);
    // Where the drag takes hold. The token started at (0, 0), so at each later pointer position it
    // must stand at the pointer's world point minus this one.
    const Vec2 grabbed = WorldOf(ScreenOf({0.5f, 0.25f}) + Vec2(12.0f, 0.0f));
    for (Vec2 screen : {Vec2(700, 1000), Vec2(300, 400), Vec2(1000, 1800), Vec2(300.5f, 401.25f)}) {
        MoveTo(screen);
        EXPECT_EQ(XY(t), Vec2(0.0f) + (WorldOf(screen) - grabbed)) << screen.x << ", " << screen.y;
        // The object began at z = 2; a direct move puts it on the z = 0 plane.
        EXPECT_EQ(t.Position().z, 0.0f);
    }
    Release();
    EXPECT_FALSE(token.IsDrag());
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(clicks, 1) << "a world drag ends in a click while the camera stands still";
    const Vec2 left = XY(t);
    MoveTo({100, 100});
    EXPECT_EQ(XY(t), left) << "after the release nothing follows the pointer";
}

TEST_F(InteractableTest, AWorldMoveAtLimitedSpeedStopsExactlyOnTheTarget) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    token.limitSpeed = true;
    token.speed = 2.0f;
    BeginDrag(ScreenOf({0.0f, 0.0f}));
    const Vec2 grabbed = WorldOf(ScreenOf({0.0f, 0.0f}) + Vec2(12.0f, 0.0f));
    const Vec2 pointer = ScreenOf({0.6f, -0.8f}) + Vec2(12.0f, 0.0f);  // the target is 1 unit away
    const Vec2 target = WorldOf(pointer) - grabbed;
    Vec2 was = XY(token.GetTransform());
    auto checkStep = [&] {
        const Vec2 now = XY(token.GetTransform());
        // A tick may cover at most 2 / 60, about 0.0333 units. The factor 1.0001 leaves room for
        // float rounding in the measured length.
        EXPECT_LE(glm::length(now - was), 2.0f * Frame * 1.0001f);
        EXPECT_LT(glm::length(target - now), glm::length(target - was)) << "always towards the target";
        was = now;
    };
    MoveTo(pointer);
    checkStep();
    int ticks = 1;
    // The cap of 60 ends the loop if the target is never met exactly, and the check after it then
    // reports that.
    while (XY(token.GetTransform()) != target && ticks < 60) {
        Frames(1, Frame);
        ++ticks;
        checkStep();
    }
    EXPECT_EQ(XY(token.GetTransform()), target);
    // Rounding may add or save one tick, hence the tolerance.
    EXPECT_NEAR(ticks, 30, 1) << "1 unit at 2 units per second";
    Frames(3, Frame);
    EXPECT_EQ(XY(token.GetTransform()), target) << "it stays there";
}

// Each tick a card heads for its target, the pointer plus the grab offset, but the length of the
// step is the smaller of 50 and the distance from its pivot to the pointer. The two cases show
// what follows when the pointer lies beyond the target and when it lies before it.
TEST_F(InteractableTest, CanvasStepsAreCappedByTheWayToThePointerNotToTheTarget) {
    constexpr float Step = 3000.0f * Frame;  // 50 canvas units per tick
    const Vec2 pivot(540.0f, 960.0f);
    const RectTransform* rect = nullptr;
    auto card = [&](Vec2 grabAt) -> MonoInteractable& {
        MonoInteractable& c = Card(pivot);
        c.limitSpeed = true;
        c.speed = 3000.0f;
        rect = &RectTransform::Of(c);
        BeginDrag(grabAt);
        return c;
    };

    // Grabbed 92 units right of the pivot, dragged 320 to the right: the pointer stays ahead of the
    // target, so full steps overshoot it and swing back.
    MonoInteractable& right = card(pivot + Vec2(80.0f, 0.0f));
    // The pointer at +412 and a grab offset of -92 put the target at +320. Six steps of 50 reach
    // +300. The pointer is still 112 away, so the seventh step is a full 50, to +350; with 62
    // left, the eighth is full as well and goes back to +300.
    MoveTo(pivot + Vec2(92.0f + 320.0f, 0.0f));  // the first step
    Frames(5, Frame);
    EXPECT_NEAR(XY(*rect).x, pivot.x + 300.0f, 1e-3f);
    Frames(1, Frame);
    EXPECT_NEAR(XY(*rect).x, pivot.x + 350.0f, 1e-3f) << "30 past the target";
    Frames(1, Frame);
    EXPECT_NEAR(XY(*rect).x, pivot.x + 300.0f, 1e-3f) << "and back";
    Release();
    // From here until the next card() call sets it again, `rect` points at a destroyed object.
    GetScene().DestroyImmediate(right.Owner());

    // Grabbed 68 units left of the pivot, dragged 300 to the right: the pivot reaches the pointer
    // before the target and lands on it, giving up the grab offset.
    card(pivot - Vec2(80.0f, 0.0f));
    // The target is +300 and the pointer +232. Four steps bring the pivot to +200, 32 short of the
    // pointer, so the fifth step is 32 long. After that the distance to the pointer is 0, and so
    // is the step, although the target is still 68 away.
    const Vec2 pointer = pivot + Vec2(-68.0f + 300.0f, 0.0f);
    MoveTo(pointer);
    Frames(3, Frame);
    EXPECT_NEAR(XY(*rect).x, pivot.x + 4.0f * Step, 1e-3f);
    Frames(1, Frame);
    EXPECT_EQ(XY(*rect), pointer) << "within one step of the pointer: on it";
    Frames(3, Frame);
    EXPECT_EQ(XY(*rect), pointer) << "and there it stays";
}

TEST_F(InteractableTest, CanvasDragWithoutSpeedLimitKeepsTheGrabOffsetAndEndsWithoutAClick) {
    MonoInteractable& card = Card({540, 960});
    const RectTransform& rect = RectTransform::Of(card);
    // The drag takes hold at (612, 900). Going on to (100, 1500) is a move of (-512, +600), which
    // carries the pivot from (540, 960) to (28, 1560).
    BeginDrag({600, 900});
    EXPECT_EQ(card.GetCanvas(), canvas);
    MoveTo({100, 1500});
    EXPECT_NEAR(XY(rect).x, 540.0f + (100.0f - 612.0f), 1e-3f);
    EXPECT_NEAR(XY(rect).y, 960.0f + (1500.0f - 900.0f), 1e-3f);
    Release();
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(clicks, 0) << "a release that ends a canvas drag is no click";
    // The click is dropped without a log line, unlike one refused because the object is switched
    // off or the camera has scrolled.
    EXPECT_EQ(Count(LogSeverity::Info, "Is not interactable!"), 0u);
}

TEST_F(InteractableTest, ZeroLimitedSpeedRaisesTheDragEventsButNeverMoves) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    token.limitSpeed = true;
    token.speed = 0.0f;
    BeginDrag(ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(dragStarts, 1);
    // IsDrag stays false at speed 0 although the drag callbacks run, so the flag does not tell
    // whether a drag start was announced.
    EXPECT_FALSE(token.IsDrag());
    MoveTo(ScreenOf({2.0f, 2.0f}));
    EXPECT_EQ(XY(token.GetTransform()), Vec2(0.0f));
    Release();
    EXPECT_EQ(dragEnds, 1);

    token.rotating = true;  // a turner still turns: speed does not apply to turning
    // Half a unit above the centre still hits the box, which reaches 1 unit each way.
    BeginDrag(ScreenOf({0.0f, 0.5f}));
    EXPECT_TRUE(token.IsDrag());
}

// One press and release, what happens in between, and the outcome: `click` tells whether the
// callback runs, `refusedLine` whether a refusal is logged. They are separate fields because a
// canvas drag gives neither.
struct ClickCase {
    const char* name;
    bool onCanvas;
    bool drag;
    Vec3 cameraShift;
    bool interactable;
    bool click;
    bool refusedLine;
};

class ClickRuleTest : public InteractableTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRuleTest, OnlyTheGameCamerasSidewaysMoveVoidsAClick) {
    const ClickCase& c = GetParam();
    // Both forms give the centre of the screen, (540, 960); what differs is the kind of object
    // placed there.
    const Vec2 at = c.onCanvas ? Vec2(540, 960) : ScreenOf({0.0f, 0.0f});
    // The returned reference is not needed, as Bind has already hooked up the click counter.
    c.onCanvas ? Card(at, c.interactable) : WorldObject({0, 0, 0}, c.interactable);
    platform.PointerDown(at);
    Frames(1, Frame);
    if (c.drag) MoveTo(at + Vec2(20.0f, 0.0f));
    // Moved while the pointer is down, so the camera's positions at the press and at the release
    // differ by the shift.
    camera->GetTransform().SetPosition(camera->GetTransform().Position() + c.cameraShift);
    Release();
    EXPECT_EQ(clicks, c.click ? 1 : 0);
    EXPECT_EQ(Count(LogSeverity::Info, "(Orrery.Source.MonoInteractable) ::: Is not interactable!"),
              c.refusedLine ? 1u : 0u);
}

// A sideways shift of 0.1 voids the click and 0.09 does not; -0.5 shows that the direction does
// not matter. Moving up by 3 takes the box from under the pointer, yet the click still counts. In
// NotInteractable the collider is still on, so the press reaches the object and the refusal is
// logged. The first field becomes part of the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRuleTest,
    ::testing::Values(ClickCase{"WorldTap", false, false, Vec3(0.0f), true, true, false},
                      ClickCase{"WorldDrag", false, true, Vec3(0.0f), true, true, false},
                      ClickCase{"CameraScrolledATenth", false, false, Vec3(0.1f, 0, 0), true, false, true},
                      ClickCase{"CameraScrolledLess", false, false, Vec3(0.09f, 0, 0), true, true, false},
                      ClickCase{"CameraMovedUpOnly", false, false, Vec3(0, 3, 0), true, true, false},
                      ClickCase{"NotInteractable", false, false, Vec3(0.0f), false, false, true},
                      ClickCase{"CanvasTap", true, false, Vec3(0.0f), true, true, false},
                      ClickCase{"CanvasDrag", true, true, Vec3(0.0f), true, false, false},
                      ClickCase{"CanvasCameraScrolled", true, false, Vec3(-0.5f, 0, 0), true, false, true}),
    [](const ::testing::TestParamInfo<ClickCase>& c) { return std::string(c.param.name); });

TEST_F(InteractableTest, SwitchingInteractableOffMidDragStopsAtOnceWithoutADragEnd) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    BeginDrag(ScreenOf({0.0f, 0.0f}));
    MoveTo(ScreenOf({1.0f, 0.0f}));
    const Vec2 stopped = XY(token.GetTransform());
    // Takes effect within the call: the drag flag and the collider are off before another frame
    // runs, and no drag-end callback is raised here.
    token.SetInteractable(false);
    EXPECT_FALSE(token.IsDrag());
    EXPECT_FALSE(token.GetCollider()->Enabled());
    EXPECT_EQ(dragEnds, 0);
    MoveTo(ScreenOf({2.0f, 1.0f}));
    EXPECT_EQ(XY(token.GetTransform()), stopped);
    Release();
    EXPECT_EQ(dragEnds, 1) << "the release still ends the drag the event system began";
    EXPECT_EQ(clicks, 0);

    // Switched off, its collider is out of the world: a new press finds nothing.
    platform.PointerDown(ScreenOf(stopped));
    // Press and release are both sent before a single frame. Had they reached the token, a second
    // refusal would be in the log.
    platform.PointerUp(ScreenOf(stopped));
    Frames(1, Frame);
    EXPECT_EQ(Count(LogSeverity::Info, "Is not interactable!"), 1u) << "only the first release was refused";
}

TEST_F(InteractableTest, CirclingThePointerOnceTurnsTheObjectOneFullTurnTheSameWay) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    token.rotating = true;
    auto pointerAt = [](float degrees) {
        // A radius of 0.9 keeps the pointer inside the box at any turn, since its sides are 1 unit
        // from the centre.
        return ScreenOf(Vec2(std::cos(degrees * Math::Deg2Rad), std::sin(degrees * Math::Deg2Rad)) * 0.9f);
    };
    auto upAngle = [&] {
        const Vec3 up = token.GetTransform().Up();
        return std::atan2(up.y, up.x) * Math::Rad2Deg;
    };
    platform.PointerDown(pointerAt(0.0f));
    Frames(1, Frame);
    MoveTo(pointerAt(10.0f));  // begins the drag
    ASSERT_TRUE(token.IsDrag());
    float turned = 0.0f;
    float was = upAngle();
    // The drag starts at 10 degrees, so the 36 moves from 20 to 370 make one full turn.
    for (float a = 20.0f; a <= 370.0f; a += 10.0f) {
        MoveTo(pointerAt(a));
        const float now = upAngle();
        // atan2 jumps from 180 to -180 degrees. The remainder brings the difference back to the
        // short way round: from 175 to -175 is -350, which counts as +10. Without it the sum would
        // lose a whole turn at the jump.
        turned += std::remainder(now - was, 360.0f);
        was = now;
    }
    EXPECT_NEAR(turned, 360.0f, 0.5f) << "counter-clockwise, like the pointer";
    EXPECT_EQ(XY(token.GetTransform()), Vec2(0.0f)) << "a turner does not move";
}

TEST_F(InteractableTest, ChangeFlagsDescribeTheChangeSinceThePreviousTick) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    Transform& t = token.GetTransform();
    // Two ticks at rest, so that the flags compare equal poses before anything moves.
    Frames(2, Frame);
    EXPECT_FALSE(token.PositionChanged());
    EXPECT_FALSE(token.RotationChanged());
    // Set between two ticks, so the next tick finds the difference. One tick later the same pose
    // is no longer a change, which is why the flag drops again below.
    t.SetLocalPosition({1, 0, 0});
    Frames(1, Frame);
    EXPECT_TRUE(token.PositionChanged());
    EXPECT_FALSE(token.RotationChanged());
    t.SetEulerAngles({0, 0, 30});
    Frames(1, Frame);
    EXPECT_FALSE(token.PositionChanged());
    EXPECT_TRUE(token.RotationChanged());
    Frames(1, Frame);
    EXPECT_FALSE(token.PositionChanged()) << "two ticks without movement";
    EXPECT_FALSE(token.RotationChanged());

    // A drag's move shows in the next tick's flag.
    BeginDrag(ScreenOf({1.0f, 0.0f}));
    platform.PointerMove(ScreenOf({2.0f, 0.0f}));
    Frames(1, Frame);
    EXPECT_FALSE(token.PositionChanged()) << "the move came after this tick's flags";
    Frames(1, Frame);
    EXPECT_TRUE(token.PositionChanged());
}

TEST_F(InteractableTest, ATickFailureIsLoggedAndStopsTheTicksUntilReEnabled) {
    MonoInteractable& token = WorldObject({0, 0, 0});
    EXPECT_EQ(Count(LogSeverity::Info, "Token (Orrery.Source.MonoInteractable) ::: Enabled"), 1u);
    Layer& layer = *app.GetLayer();
    // Taken while the token ticks, so a drop of one after the failure shows that its tick was
    // taken off the engine.
    const std::size_t ticking = layer.Engine().TickCount();
    BeginDrag(ScreenOf({0.0f, 0.0f}));
    MonoCamera::Default().cam = nullptr;  // the game camera is lost mid-drag
    // The drag's tick needs the missing camera and fails. The failure is logged under the object's
    // name and does not reach the caller of Frames.
    MoveTo(ScreenOf({1.0f, 0.0f}));
    EXPECT_EQ(Count(LogSeverity::Error, "Token (Orrery.Source.MonoInteractable) ::: "), 1u);
    EXPECT_EQ(Count(LogSeverity::Error, "no game camera"), 1u) << "the line carries the failure's message";
    EXPECT_EQ(layer.Engine().TickCount(), ticking - 1);
    Frames(5, Frame);
    EXPECT_EQ(Count(LogSeverity::Error, "Token (Orrery.Source.MonoInteractable)"), 1u) << "no more ticks";

    // Giving the camera back does not restart the ticks; disabling and enabling the component
    // below does.
    MonoCamera::Default().cam = camera;
    Frames(2, Frame);
    EXPECT_EQ(XY(token.GetTransform()), Vec2(0.0f)) << "still not ticking";
    token.SetEnabled(false);
    EXPECT_EQ(Count(LogSeverity::Info, "Token (Orrery.Source.MonoInteractable) ::: Disabled"), 1u);
    token.SetEnabled(true);
    Frames(1, Frame);
    // The drag state has lasted through the failure and the re-enabling. The pointer is still at
    // world x = 1, so with the grab offset the token goes to 1 - 0.0625 = 0.9375.
    EXPECT_GT(XY(token.GetTransform()).x, 0.5f) << "ticking again, and the drag goes on";
}

TEST_F(InteractableTest, PhysicsMovesGoThroughTheBodyAtTheNextStep) {
    MonoInteractable& token = WorldObject({0, 0, 1});
    token.physicsMove = true;
    auto& body = token.Owner().AddComponent<Rigidbody2D>();
    // Gravity does not move a kinematic body, so a change of position here comes from the drag.
    body.SetBodyType(BodyType::Kinematic);
    token.SetEnabled(false);  // the body is found at enable
    token.SetEnabled(true);
    ASSERT_EQ(token.GetRigidbody2D(), &body);
    platform.PointerDown(ScreenOf({0.0f, 0.0f}));
    Frames(1, 0.02);
    platform.PointerMove(ScreenOf({0.0f, 0.0f}) + Vec2(12.0f, 0.0f));
    Frames(1, 0.02);
    // The same 12 pixels as at the start of the drag cancel the grab offset, so the target is x =
    // 1.
    platform.PointerMove(ScreenOf({1.0f, 0.0f}) + Vec2(12.0f, 0.0f));
    Frames(1, 0.02);
    // The move is requested in this frame's tick, after the physics step has had its turn, so the
    // transform changes one frame later.
    EXPECT_EQ(XY(token.GetTransform()), Vec2(0.0f)) << "queued, not placed";
    Frames(1, 0.02);
    EXPECT_NEAR(token.GetTransform().Position().x, 1.0f, 1e-5f) << "the step took it there";
    EXPECT_EQ(token.GetTransform().Position().z, 1.0f) << "the body keeps the object's z";
}

TEST_F(InteractableTest, TheSettingsAreAuthoredInContent) {
    Orrery::Testing::TempDirectory root;
    AssetDatabase::SetRoot(root.Path());
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // loader opens it.
    std::ofstream(root.Path() / "token.json", std::ios::binary) << R"({
      "name": "Token", "components": [
        {"type": "BoxCollider2D"},
        {"type": "MonoInteractable", "limitSpeed": true, "rotating": true, "physicsMove": true, "speed": 3.5}]})";
    SceneObject& o = SceneLoader::LoadObject(GetScene(), "token.json");
    // The fields are read after the asset cache is emptied, so the component has to hold the
    // values itself.
    AssetDatabase::UnloadAll();
    const auto* token = o.GetComponent<MonoInteractable>();
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(token->limitSpeed);
    EXPECT_TRUE(token->rotating);
    EXPECT_TRUE(token->physicsMove);
    EXPECT_EQ(token->speed, 3.5f);
    EXPECT_FALSE(token->Interactable()) << "nothing in content switches it on";
}

}  // namespace
