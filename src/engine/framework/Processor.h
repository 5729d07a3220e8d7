#pragma once
// Base of the layer's services. A service implements ITick, ITickFixed and/or ITickLate to be ticked,
// and Dispose to release what it holds when the layer goes away.

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Engine {

class Layer;

class Processor : public Object, public Updatable {
    ORRERY_TYPE(Processor, Object)

    /// Services are created by Layer::Add, which then gives them their layer.
    Processor() noexcept = default;

    /// The owning layer, from the moment Layer::Add has made the service (so not yet in its constructor);
    /// nullptr for a service made outside a layer, as tests may do.
    Layer* GetLayer() const noexcept;
    /// Disposal hook, called once when the layer disposes of its services.
    virtual void Dispose() {}

  private:
    friend class Layer;

    Handle<Layer> layer_;
};

}  // namespace Orrery::Engine
