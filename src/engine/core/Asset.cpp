/*
 * Defines the reflected type of the asset base class, with no members listed.
 */
#include "engine/core/Asset.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {
ORRERY_DEFINE_TYPE(Asset, "Orrery.Engine.Asset") {}
}  // namespace Orrery::Engine
