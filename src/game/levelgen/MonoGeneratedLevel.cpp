#include "game/levelgen/MonoGeneratedLevel.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

ORRERY_DEFINE_TYPE(MonoGeneratedLevel, "Orrery.Source.MonoGeneratedLevel") {}

}  // namespace Orrery::Source
