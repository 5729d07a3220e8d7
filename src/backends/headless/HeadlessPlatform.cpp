/*
 * Stands in for a window and its input. Setters and pointer calls store what a test scripts, and
 * Poll hands it to the engine's input and screen state once a frame, emptying the queued events
 * and keys as it does.
 */
#include "backends/headless/HeadlessPlatform.h"

#include <utility>

namespace Orrery::Headless {

HeadlessPlatform::HeadlessPlatform(int width, int height) : width_(width), height_(height) {
    events_.reserve(16);
    // Fills the shared screen state at once, so it holds this size before the first Poll.
    ScreenState& s = Orrery::Engine::Screen::State();
    s.width = width;
    s.height = height;
    s.insets = {};
    // A square screen counts as portrait.
    s.orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    orientation_ = s.orientation;
}

// The held flag and position here change at once, while the input state sees the press only at the
// next Poll.
void HeadlessPlatform::PointerDown(Vec2 position) {
    events_.push_back({Kind::Down, position});
    held_ = true;
    position_ = position;
}

void HeadlessPlatform::PointerMove(Vec2 position) {
    events_.push_back({Kind::Move, position});
    position_ = position;
}

void HeadlessPlatform::PointerUp(Vec2 position) {
    events_.push_back({Kind::Up, position});
    held_ = false;
    position_ = position;
}

void HeadlessPlatform::SetScreenSize(int width, int height) noexcept {
    width_ = width;
    height_ = height;
}

bool HeadlessPlatform::Poll(InputState& input, ScreenState& screen) {
    auto& p = input.pointer;
    // Pressed and released last one poll, while held and position carry over. A down and an up
    // queued together leave both set and held false.
    p.pressed = false;
    p.released = false;
    for (const PointerEvent& e : events_) {
        p.position = e.position;
        switch (e.kind) {
            case Kind::Down:
                p.pressed = true;
                p.held = true;
                break;
            case Kind::Up:
                p.released = true;
                p.held = false;
                break;
            case Kind::Move:
                break;
        }
    }
    events_.clear();
    input.keysPressed = keys_;
    // Cleared once handed over, so a key press is reported in one poll only.
    keys_ = 0;
    input.acceleration = acceleration_;

    if (screen.orientationRequested) {
        // Consumes the request, so that one request cannot turn the screen again on the next poll.
        screen.orientationRequested = false;
        if (screen.requested != ScreenOrientation::AutoRotation) {
            const bool wasPortrait = orientation_ == ScreenOrientation::Portrait ||
                                     orientation_ == ScreenOrientation::PortraitUpsideDown;
            const bool nowPortrait = screen.requested == ScreenOrientation::Portrait ||
                                     screen.requested == ScreenOrientation::PortraitUpsideDown;
            // Sides swap only between portrait and landscape: 1080x1920 asked for LandscapeLeft
            // becomes 1920x1080, while turning upside down keeps the size.
            if (wasPortrait != nowPortrait) std::swap(width_, height_);
            orientation_ = screen.requested;
        }
    }
    screen.width = width_;
    screen.height = height_;
    screen.insets = insets_;
    screen.orientation = orientation_;
    return !closeRequested_;
}

}  // namespace Orrery::Headless
