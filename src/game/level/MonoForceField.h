#pragma once
// The player's tool: a round zone on the playfield that pushes every ball inside it along the field's
// forward direction. The player moves fields by dragging them (MonoPlayerController); only fields of the
// active section can be picked up. A field needs a solid pick collider on the "Selector" layer attached
// to a rigid body on its own object.

#include <cstdint>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/core/INotifyOnSectionActiveChanged.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class ActorBall;

class MonoForceField : public Engine::CachedBehaviour,
                       public Engine::ITickFixed,
                       public Engine::ITriggerHandler,
                       public IResettable,
                       public INotifyOnSectionActiveChanged,
                       public Engine::IContentCheck {
    ORRERY_TYPE(MonoForceField, Engine::CachedBehaviour)

    /// Size of the zone; copied to the trigger sphere and the indicator by the edit hook.
    float radius = 1.0f;
    /// Strength of the push in units per second squared.
    float force = 1.0f;
    Engine::Handle<Engine::SphereCollider> collider;
    Engine::Handle<Engine::SceneObject> forceIndicator;

    /// Balls inside, in order of entry (the same ball may be listed twice).
    std::vector<Engine::Handle<ActorBall>> balls;
    Engine::Vec3 startPosition{0.0f};

    bool SectionEnabled() const override { return sectionEnabled; }
    void SetSectionEnabled(bool enabled) override { sectionEnabled = enabled; }

    void TickFixed(float dt) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void ResetOnRestart() override;
    void ResetOnGameEnd() override { balls.clear(); }
    /// Edit-time hook: the trigger's radius and the indicator's scale follow `radius`.
    void _EditorOnForceValueChanged();
    void CheckContent(Engine::ContentCheck& check) const override;

    /// Moves on whenever a field is switched on or off (its object's activation included), so that
    /// whoever keeps a list of the scene's fields knows when to take it again.
    static std::uint64_t RosterChanges() noexcept { return rosterChanges_; }

  protected:
    void Setup() override { startPosition = GetTransform().Position(); }
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool sectionEnabled = false;
    static inline std::uint64_t rosterChanges_ = 0;
};

}  // namespace Orrery::Source
