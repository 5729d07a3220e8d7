#pragma once
// Marks a scene object as a wall: balls that hit it bounce off.

#include "engine/framework/CachedBehaviour.h"

namespace Orrery::Source {

class MonoWall : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoWall, Engine::CachedBehaviour)
};

}  // namespace Orrery::Source
