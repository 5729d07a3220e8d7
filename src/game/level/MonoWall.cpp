/*
 * Registers a marker type with no fields or behaviour of its own.
 */
#include "game/level/MonoWall.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {
ORRERY_DEFINE_TYPE(MonoWall, "Orrery.Source.MonoWall") {}
}  // namespace Orrery::Source
