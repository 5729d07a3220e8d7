#pragma once
// Shakes a UI element from side to side for a moment, a "no" the eye catches (a locked level tapped). It
// runs on real time, so it also moves while the game is paused, and always comes back to where the
// element stood: shaking again while it shakes starts over from the same place. It moves the element
// after the frame's updates, so a grid that places its cells every frame does not hold it still.
//
//   {"type": "MonoShake", "amplitude": 18, "seconds": 0.4, "swings": 3}

#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoShake : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoShake, Engine::CachedBehaviour)

    /// Largest offset, in canvas units; it dies away over the shake.
    float amplitude = 18.0f;
    float seconds = 0.4f;
    /// Full swings left and right over the shake.
    float swings = 3.0f;

    void Shake();
    bool Shaking() const noexcept { return elapsed >= 0.0f; }
    void TickLate(float dt) override;

  protected:
    void HandleDisable() override;

  private:
    void Stop();

    float elapsed = -1.0f;
    Engine::Vec2 rest{0.0f};
};

}  // namespace Orrery::Source
