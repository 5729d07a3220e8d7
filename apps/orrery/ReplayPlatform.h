#pragma once
// The window with scripted input: everything comes from the real platform (window, screen, drawing,
// time) except the pointer, which comes from a headless pointer that an input script drives. Used by
// `orrery --replay`, so a designer watches a solution or a recorded script play in the window.

#include <memory>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Platform.h"

namespace Orrery::Desktop {

class ReplayPlatform final : public Engine::IPlatform {
  public:
    explicit ReplayPlatform(std::unique_ptr<Engine::IPlatform> inner) : inner_(std::move(inner)) {}

    /// The pointer the script presses, moves and releases.
    Headless::HeadlessPlatform& Pointer() noexcept { return pointer_; }

    bool Poll(Engine::InputState& input, Engine::ScreenState& screen) override;
    void Present(Engine::Scene& scene, Engine::ISceneRenderer& renderer) override {
        inner_->Present(scene, renderer);
    }
    double Seconds() override { return inner_->Seconds(); }
    void WaitForNextFrame() override { inner_->WaitForNextFrame(); }

  private:
    std::unique_ptr<Engine::IPlatform> inner_;
    Headless::HeadlessPlatform pointer_;
    // The scripted pointer's state between polls (held and position carry over).
    Engine::InputState scripted_;
};

}  // namespace Orrery::Desktop
