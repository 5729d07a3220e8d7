#pragma once
// A cached behaviour backed by an entity id, taken when it is first bound and given back when it is
// released or destroyed.

#include "engine/framework/CachedBehaviour.h"

namespace Orrery::Engine {

class Actor : public CachedBehaviour {
    ORRERY_TYPE(Actor, CachedBehaviour)

    /// The entity id, or -1 before the first binding.
    int Entity() const noexcept { return entity_; }
    /// Gives the entity back and destroys the actor's scene object (at the end of the frame).
    void ReleaseEntity();

  protected:
    void OnDestroy() override;
    void BeforeSetup() override;

  private:
    int entity_ = -1;
};

/// Implemented by objects that release something of their own when they are released.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Orrery::Engine
