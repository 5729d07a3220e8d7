/*
 * Picks a section's floor from its direct children and turns that floor's box collider into a
 * world rectangle.
 */
#include "game/level/SectionFloor.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

const SceneObject* FindSectionFloor(const SceneObject& section) {
    const int floorLayer = LayerTable::NameToLayer("Floor");
    const Transform& t = section.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const SceneObject& child = t.GetChild(i).Owner();
        if (child.Layer() == floorLayer && child.GetComponent<BoxCollider>()) return &child;
    }
    return nullptr;
}

FloorArea FloorAreaOf(const SceneObject& floor) {
    // The floor must have a box collider, which a result of FindSectionFloor has.
    const BoxCollider& box = *floor.GetComponent<BoxCollider>();
    const Transform& t = floor.GetTransform();
    const Vec3 centre = t.TransformPoint(box.Center());
    // Scale counts here but rotation does not. A mirrored floor gives a negative half, hence the
    // absolute values: centre 2 and half -5 still cover -3 to 7.
    const Vec3 half = box.Size() * t.LossyScale() * 0.5f;
    FloorArea area;
    area.min = Vec2(centre.x - std::abs(half.x), centre.z - std::abs(half.z));
    area.max = Vec2(centre.x + std::abs(half.x), centre.z + std::abs(half.z));
    area.top = centre.y + std::abs(half.y);
    return area;
}

}  // namespace Orrery::Source
