#pragma once
// A scene behaviour of the entity/update framework. It does nothing until it is bound to a layer:
// the first binding runs Setup once and then HandleEnable if the behaviour is enabled and active;
// from then on HandleEnable and HandleDisable follow every enable and disable (activation of the object
// or its ancestors included). The default HandleEnable registers with the layer's update engine and the
// default HandleDisable leaves it; overrides call the base to keep that.

#include "engine/core/Object.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Layer;

class CachedBehaviour : public Behaviour, public Updatable {
    ORRERY_TYPE(CachedBehaviour, Behaviour)

    /// Binds to `layer`. Idempotent: a behaviour that is already bound is left unchanged.
    void Bind(Layer& layer);
    bool IsBound() const noexcept { return bound_; }
    /// The layer this behaviour is bound to, or nullptr.
    Layer* GetLayer() const noexcept;

  protected:
    /// Runs at the first binding, just before Setup (actors take their entity here).
    virtual void BeforeSetup() {}
    virtual void Setup() {}
    virtual void HandleEnable();
    virtual void HandleDisable();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Handle<Layer> layer_;
    bool bound_ = false;
};

}  // namespace Orrery::Engine
