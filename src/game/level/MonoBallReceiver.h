#pragma once
// The goal of a section: balls rolling into its trigger are removed and counted, each lighting one seat;
// a full count completes the section. Without new balls the count decays again, one ball at a time.

#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/core/Delegate.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/core/INotifyOnSectionActiveChanged.h"
#include "game/core/IResettable.h"

namespace Orrery::Source {

class MonoBallReceiver : public Engine::CachedBehaviour,
                         public Engine::ITick,
                         public Engine::ITriggerHandler,
                         public IResettable,
                         public INotifyOnSectionActiveChanged {
    ORRERY_TYPE(MonoBallReceiver, Engine::CachedBehaviour)

    /// The receiver of the active section.
    static MonoBallReceiver* Current() noexcept { return _current.Get(); }
    void SetAsCurrent() { _current.Reset(this); }

    Engine::Handle<Engine::Rigidbody> rigidbody;
    /// Balls that complete the section.
    int requireToReceive = 3;
    /// Growth per second of the decay accumulator once the grace time has passed.
    float decreassing = 0.5f;
    /// Grace time in seconds after the last counted ball.
    float timeToDecrease = 2.0f;
    /// One visual slot per counted ball; inactive when empty.
    std::vector<Engine::Handle<Engine::SceneObject>> seats;

    int receivedBalls = 0;
    float decreaseAccumulated = 0.0f;
    float timeToDecreaseAccumulated = 0.0f;

    bool SectionEnabled() const override { return sectionEnabled; }
    void SetSectionEnabled(bool enabled) override { sectionEnabled = enabled; }

    void Tick(float dt) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void ResetOnRestart() override;
    void ResetOnGameEnd() override {}

    /// Raised after each counted ball (traces).
    static Engine::Event<MonoBallReceiver&>& OnBallCounted() noexcept;

  protected:
    void Setup() override;

  private:
    bool sectionEnabled = false;
    static inline Engine::Handle<MonoBallReceiver> _current;
};

}  // namespace Orrery::Source
