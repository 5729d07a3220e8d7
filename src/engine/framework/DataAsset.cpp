/*
 * Gives DataAsset its type definition; the body is empty because the class adds no data.
 */
#include "engine/framework/DataAsset.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {
ORRERY_DEFINE_TYPE(DataAsset, "Orrery.Engine.DataAsset") {}
}  // namespace Orrery::Engine
