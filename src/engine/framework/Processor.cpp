#include "engine/framework/Processor.h"

#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Processor, "Orrery.Engine.Processor") {}

Processor::Processor() noexcept : layer_(Constructing()) {}

Layer* Processor::GetLayer() const noexcept {
    return layer_.Get();
}

Layer*& Processor::Constructing() noexcept {
    static Layer* layer = nullptr;
    return layer;
}

}  // namespace Orrery::Engine
