#pragma once
// Makes force fields read as things to touch: during play every field's indicator pulses gently
// (brightness and opacity swing by `idleAmount` over `period` seconds), and the field under the finger
// glows at `heldGain` for as long as it is held, in play or not. Outside play nothing pulses, so an idle
// menu draws nothing new. It steps with the physics, so it changes the picture only in frames in which
// the balls move anyway. It only tints the indicators' renderers; the fields play the same without it.

#include <vector>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/render/MeshRenderer.h"

namespace Orrery::Source {

class MonoForceField;
class MonoPlayerController;

class MonoFieldPulse : public Engine::CachedBehaviour, public Engine::ITickFixed {
    ORRERY_TYPE(MonoFieldPulse, Engine::CachedBehaviour)

    /// Seconds of one pulse.
    float period = 1.6f;
    /// How far the idle pulse swings the tint either way (0.15 = ±15 %).
    float idleAmount = 0.15f;
    /// Tint of a held field.
    float heldGain = 1.45f;

    void TickFixed(float dt) override;

  private:
    /// Tints every renderer under the field's indicator.
    void Tint(const MonoForceField& field, float gain);

    float time_ = 0.0f;
    bool tinted_ = false;
    // Per-frame lists, kept for their capacity.
    std::vector<MonoForceField*> fields_;
    std::vector<Engine::MeshRenderer*> renderers_;
};

}  // namespace Orrery::Source
