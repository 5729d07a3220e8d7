#pragma once
// A section's floor: the first child of the section on the "Floor" layer with a box collider, and the
// world (x, z) rectangle its top covers. The level check, the arena's edge and the bridges between
// sections all find it this way.

#include "engine/core/Math.h"

namespace Orrery::Engine {
class SceneObject;
}

namespace Orrery::Source {

struct FloorArea {
    Engine::Vec2 min{0.0f}, max{0.0f};
    /// The floor's top (world y).
    float top = 0.0f;
    bool Contains(Engine::Vec3 p) const noexcept {
        return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y;
    }
};

/// The section's floor object, or nullptr when it has none.
const Engine::SceneObject* FindSectionFloor(const Engine::SceneObject& section);
/// The rectangle a floor object's box covers, in world x and z.
FloorArea FloorAreaOf(const Engine::SceneObject& floor);

}  // namespace Orrery::Source
