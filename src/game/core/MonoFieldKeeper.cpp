/*
 * Corrects the current level's force fields after each frame, in all three local coordinates: x
 * and z are clamped and y is replaced outright. Without a current level it does nothing.
 */
#include "game/core/MonoFieldKeeper.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoForceField.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoFieldKeeper, "Orrery.Source.MonoFieldKeeper") {}

void MonoFieldKeeper::TickLate(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    if (!level) return;
    const Vec2 half = level->size * 0.5f;
    for (const auto& handle : level->forceFields) {
        MonoForceField* field = handle.Get();
        if (!field) continue;
        Transform& t = field->GetTransform();
        // The authored height, in the same frame as the local position.
        const Transform* parent = t.Parent();
        // startPosition is in world space, so a parented field needs it converted to the parent's
        // space.
        const float height =
            parent ? parent->InverseTransformPoint(field->startPosition).y : field->startPosition.y;
        const Vec3 p = t.LocalPosition();
        // The rectangle's y is the local z axis. With size.x 10 and offset.x 2, x stays within -3
        // to 7.
        const Vec3 kept(std::clamp(p.x, level->offset.x - half.x, level->offset.x + half.x), height,
                        std::clamp(p.z, level->offset.y - half.y, level->offset.y + half.y));
        if (kept != p) t.SetLocalPosition(kept);
    }
}

}  // namespace Orrery::Source
