#pragma once
// A tutorial pointer that slides again and again from one point to another over a fixed period, its
// sprite's alpha following a curve of the slide's phase. Runs after all per-frame ticks; the phase
// carries on across disables.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace Orrery::Source {

class MonoArrowTutorial : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoArrowTutorial, Engine::CachedBehaviour)

    /// Advances the phase by `dt` seconds (wrapping once when it passes the period), places the arrow
    /// between `from` and `to` and sets the sprite's alpha from the curve.
    void TickLate(float dt) override;

    /// Seconds into the current slide. Above `period` only after a frame longer than the period twice.
    float AccumulatedPeriod() const noexcept { return accumulatedPeriod; }
    /// The sprite's local scale when the arrow was set up.
    Engine::Vec3 StartLocalScale() const noexcept { return startLocalScale; }

    Engine::Handle<Engine::Transform> from;
    Engine::Handle<Engine::Transform> to;
    /// The arrow's sprite; its colour's alpha is animated.
    Engine::Handle<Engine::SpriteRenderer> view;
    /// Alpha over the phase t (0 at the start of a slide, 1 at its end; read as is, beyond 1 too).
    Engine::AnimationCurve curveColor;
    /// Seconds per slide.
    float period = 1.0f;

  protected:
    void Setup() override;

  private:
    Engine::SpriteRenderer& View() const;

    Engine::Vec3 startLocalScale{1.0f};
    float accumulatedPeriod = 0.0f;
};

}  // namespace Orrery::Source
