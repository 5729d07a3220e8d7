/*
 * Looks up a service's layer through the handle that Layer::Add fills in after construction.
 */
#include "engine/framework/Processor.h"

#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Processor, "Orrery.Engine.Processor") {}

Layer* Processor::GetLayer() const noexcept {
    return layer_.Get();
}

}  // namespace Orrery::Engine
