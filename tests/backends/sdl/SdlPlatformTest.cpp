// The SDL platform on the offscreen video driver: events pushed into SDL's queue come out of Poll as
// the engine's input, screen and pause state.

#include <SDL.h>

#include "SdlFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

// Events go into SDL's own queue as the system would put them there, and Poll takes them out.
// Pushing a window event tells the platform of a change without changing the window itself.
class SdlPlatformTest : public Orrery::Testing::SdlFixture {
  protected:
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(platform->Window());
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // x and y are SDL's window coordinates, with row 0 at the top. A type other than
    // SDL_MOUSEBUTTONDOWN is sent with the released state.
    void PushMouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform->Window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Goes past the app's frame straight to the platform, filling the shared state that Input and
    // Screen read. False means the loop should end.
    bool Poll() { return platform->Poll(Input::State(), Screen::State()); }
};

TEST_F(SdlPlatformTest, TheScreenIsThePortraitWindowInDrawablePixels) {
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Screen::Width(), Width);
    EXPECT_EQ(Screen::Height(), Height);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(SdlPlatformTest, TheMouseIsThePointerWithRowsCountedFromTheBottom) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::Pointer().pressed);
    EXPECT_TRUE(Input::Pointer().held);
    // Row 20 from the top of 960 is row 939 from the bottom.
    EXPECT_EQ(Input::MousePosition(), Vec2(10.0f, static_cast<float>(Height - 1 - 20)));

    ASSERT_TRUE(Poll());
    EXPECT_FALSE(Input::Pointer().pressed) << "pressed lasts one frame";
    EXPECT_TRUE(Input::Pointer().held);

    // Down and up within one frame: both edges are seen, and the pointer is not held after it.
    PushMouseButton(SDL_MOUSEBUTTONUP, 30, 0);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 0);
    PushMouseButton(SDL_MOUSEBUTTONUP, 50, Height - 1);
    // One Poll takes all three: the end of the earlier press, then a whole click. The last
    // position wins, and SDL's row 959 is row 0 here.
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::Pointer().pressed);
    EXPECT_TRUE(Input::Pointer().released);
    EXPECT_FALSE(Input::Pointer().held);
    EXPECT_EQ(Input::MousePosition(), Vec2(50.0f, 0.0f));
}

TEST_F(SdlPlatformTest, TheFirstFingerDownIsThePointerUntilItLifts) {
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);  // a second finger: ignored
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::Pointer().pressed);
    // A quarter from the top is three quarters from the bottom: (135, 720). Fractions scale with
    // the full height, without the mouse's minus one.
    EXPECT_EQ(Input::MousePosition(), Vec2(0.25f * Width, 0.75f * Height));

    PushFinger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::Pointer().held) << "the second finger lifting does not release the pointer";
    EXPECT_FALSE(Input::Pointer().released);
    EXPECT_EQ(Input::MousePosition(), Vec2(0.5f * Width, 0.5f * Height));

    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.0f);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::Pointer().released);
    EXPECT_FALSE(Input::Pointer().held);
    // The top edge, fraction 0, comes out as 960, one past the 959 that the mouse's top row gives.
    EXPECT_EQ(Input::MousePosition(), Vec2(0.5f * Width, static_cast<float>(Height)));
}

TEST_F(SdlPlatformTest, LosingFocusPausesTimeAndSoundAndLetsGoOfThePointer) {
    std::vector<bool> reports;
    platform->OnFocusChanged += [&](bool focused) { reports.push_back(focused); };
    // Not the usual 1, so that restoring the game's scale can be told from resetting it.
    Time::SetTimeScale(0.5f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    ASSERT_TRUE(Poll());
    ASSERT_TRUE(Input::Pointer().held);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(platform->Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Audio::Device().AllPaused());
    EXPECT_FALSE(Input::Pointer().held);
    // Losing focus reports a release too, so code that waits for one is not left with a press that
    // never ends.
    EXPECT_TRUE(Input::Pointer().released);

    // Minimised while unfocused, then restored: still paused until focus comes back too.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(platform->Paused());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(Poll());
    EXPECT_FALSE(platform->Paused());
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the game's own time scale comes back";
    EXPECT_FALSE(Audio::Device().AllPaused());
    // Minimising and restoring in between added no report: listeners hear of changes, not of each
    // window event.
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));

    // Going to the background pauses as well.
    SDL_Event background{};
    // The one event object is reused with another type below, since SDL_PushEvent copies it into
    // the queue.
    background.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&background);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(platform->Paused());
    background.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&background);
    ASSERT_TRUE(Poll());
    EXPECT_FALSE(platform->Paused());
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false, true}));
}

TEST_F(SdlPlatformTest, AnOrientationRequestTurnsTheWindow) {
    // The request is carried out by the next Poll, which swaps the sides to 960 by 540.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Screen::Width(), Height);
    EXPECT_EQ(Screen::Height(), Width);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);

    // Landscape to landscape: the window keeps its shape.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Screen::Width(), Height);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);

    Screen::SetOrientation(ScreenOrientation::Portrait);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Screen::Width(), Width);
    EXPECT_EQ(Screen::Height(), Height);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(SdlPlatformTest, ClosingTheWindowEndsTheLoop) {
    // A first Poll shows that the loop runs on before the close, so the false below comes from the
    // event.
    ASSERT_TRUE(Poll());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Poll());
}

TEST_F(SdlPlatformTest, F3ShowsTheOverlayWithoutCountingItsOwnDrawing) {
    Frames(2);
    const DrawStats without = platform->Stats();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&key);
    Frames(2);
    EXPECT_TRUE(platform->OverlayVisible());
    // Equal although the overlay is up: its own draw calls are left out.
    EXPECT_EQ(platform->Stats().drawCalls, without.drawCalls);
}

TEST_F(SdlPlatformTest, AFrameWithNothingChangedKeepsThePreviousPicture) {
    SceneObject& box = GetScene().CreateObject("Box");
    Frames(2);
    // A baseline, since frames may have been drawn before this; from here a frame either raises
    // the count by one or was drawn.
    const std::uint64_t kept = platform->FramesKept();
    Frames(5);
    EXPECT_EQ(platform->FramesKept(), kept + 5) << "an idle scene is not drawn again";
    box.GetTransform().SetLocalPosition({1, 0, 0});
    Frames(1);
    EXPECT_EQ(platform->FramesKept(), kept + 5) << "a change is drawn";
    box.GetTransform().SetLocalPosition({1, 0, 0});
    Frames(1);
    EXPECT_EQ(platform->FramesKept(), kept + 6) << "writing the same value changes nothing";
    for (const SDL_WindowEventID lost :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}) {
        const std::uint64_t before = platform->FramesKept();
        PushWindowEvent(static_cast<Uint8>(lost));
        // The first frame draws and the second is kept, so the count rises by one: by two would
        // mean the event was missed, by none that drawing went on.
        Frames(2);
        EXPECT_EQ(platform->FramesKept(), before + 1) << "a picture the window lost is drawn again, once";
    }
}

TEST_F(SdlPlatformTest, TheSceneDrawsAtTheScaleSetAndAdaptingNeverGoesBelowOnePixelPerPoint) {
    platform->SetOverlayVisible(true);  // every frame drawn
    Frames(2);
    EXPECT_FLOAT_EQ(platform->SceneScale(), 1.0f) << "the desktop draws every pixel unless asked";
    platform->SetSceneScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(platform->SceneScale(), 0.5f);
    // The offscreen window has one pixel per point: frames that miss their time lower nothing.
    platform->SetSceneScale(1.0f, true);
    // Enough late frames for three lowering steps, if lowering were allowed, with one to spare in
    // each round.
    for (int i = 0; i < 3 * (Orrery::Engine::AdaptiveRenderScale::MissesToLower + 1); ++i) {
        // Well over the 16.7 ms of a frame at 60 per second, so the frames come late.
        SDL_Delay(30);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(platform->SceneScale(), 1.0f);
}

}  // namespace
