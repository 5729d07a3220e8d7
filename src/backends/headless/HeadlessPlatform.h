#pragma once
// The headless device: no window, a settable screen, scripted input. Pointer events queued between two
// frames are applied in order at the next poll, so a press and a release in one frame are both seen.

#include <cstdint>
#include <vector>

#include "engine/app/Platform.h"

namespace Orrery::Headless {

using Orrery::Engine::InputState;
using Orrery::Engine::ScreenOrientation;
using Orrery::Engine::ScreenState;
using Orrery::Engine::Vec2;
using Orrery::Engine::Vec3;

class HeadlessPlatform final : public Orrery::Engine::IPlatform {
  public:
    explicit HeadlessPlatform(int width = 1080, int height = 1920);

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerUp() { PointerUp(position_); }
    bool PointerHeld() const noexcept { return held_; }
    Vec2 PointerPosition() const noexcept { return position_; }

    /// The key goes down (and up) before the next frame.
    void PressKey(Orrery::Engine::Key key) noexcept { keys_ |= 1u << static_cast<int>(key); }
    void SetAcceleration(Vec3 acceleration) noexcept { acceleration_ = acceleration; }
    void SetScreenSize(int width, int height) noexcept;
    /// The screen's insets in pixels from the next poll on (none at first).
    void SetInsets(Orrery::Engine::ScreenInsets insets) noexcept { insets_ = insets; }
    void SetOrientation(ScreenOrientation orientation) noexcept { orientation_ = orientation; }
    /// Asks the loop to stop at the next poll.
    void RequestClose() noexcept { closeRequested_ = true; }

    bool Poll(InputState& input, ScreenState& screen) override;
    /// Time advances only with frames; the loop is given fixed frame times.
    double Seconds() override { return seconds_; }
    void Advance(double seconds) noexcept { seconds_ += seconds; }

  private:
    enum class Kind { Down, Move, Up };
    struct PointerEvent {
        Kind kind;
        Vec2 position;
    };
    std::vector<PointerEvent> events_;
    std::uint32_t keys_ = 0;
    bool held_ = false;
    Vec2 position_{0.0f};
    Vec3 acceleration_{0.0f, -1.0f, 0.0f};
    int width_, height_;
    Orrery::Engine::ScreenInsets insets_;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    bool closeRequested_ = false;
    double seconds_ = 0.0;
};

}  // namespace Orrery::Headless
