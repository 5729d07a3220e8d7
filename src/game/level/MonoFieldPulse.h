#pragma once
// Makes force fields read as things to touch: during play every field's indicator pulses gently
// (brightness and opacity swing by `idleAmount` over `period` seconds), and the field under the finger
// glows at `heldGain` for as long as it is held, in play or not. Outside play nothing pulses, so an idle
// menu draws nothing new. It steps with the physics, so it changes the picture only in frames in which
// the balls move anyway. It only tints the indicators' renderers; the fields play the same without it.
// The player, the fields and their indicators' renderers are looked up once and kept until the section
// changes or a field is switched on or off, so a step neither scans the scene nor allocates.

#include <cstdint>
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

  protected:
    void Setup() override;

  private:
    /// A renderer under a field's indicator, with the index of its field in `fields_`.
    struct IndicatorRenderer {
        Engine::Handle<Engine::MeshRenderer> renderer;
        std::size_t field = 0;
    };

    /// Takes the player, the fields and their renderers anew when the section or the fields changed,
    /// or something kept is gone.
    void Refresh();
    bool Stale() const noexcept;

    float time_ = 0.0f;
    bool tinted_ = false;
    bool sectionChanged_ = true;
    std::uint64_t roster_ = 0;
    Engine::Handle<MonoPlayerController> player_;
    std::vector<Engine::Handle<MonoForceField>> fields_;
    std::vector<IndicatorRenderer> renderers_;
    // Kept for their capacity.
    std::vector<MonoForceField*> foundFields_;
    std::vector<Engine::MeshRenderer*> foundRenderers_;
};

}  // namespace Orrery::Source
