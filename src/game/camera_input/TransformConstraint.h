#pragma once
// Makes an object follow changes of another: each link watches one channel of the target's local
// transform and adds its change, times a multiplier, to a channel of this object's local transform.
// Changes are copied, not values, so this object keeps its own offset. Runs in the engine's late phase.

#include <cstdint>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Orrery::Source {

class TransformConstraint : public Engine::Behaviour {
    ORRERY_TYPE(TransformConstraint, Engine::Behaviour)

    enum Type : std::int32_t {
        PositionX = 0,
        PositionY = 1,
        PositionZ = 2,
        RotationX = 3,
        RotationY = 4,
        RotationZ = 5,
        ScaleX = 6,
        ScaleY = 7,
        ScaleZ = 8,
    };

    // `Type` also names the reflection query inherited from Object, so the enumeration is written with
    // its elaborated form (`enum Type`) wherever it is used.
    struct Constraint {
        ORRERY_RECORD(Constraint)
        enum Type fromTargetValue = PositionX;
        enum Type toOwnerValue = PositionX;
        float multiplier = 1.0f;
        /// The watched channel's value seen last; authored with the scene, updated at run time.
        float prevValueFrom = 0.0f;
    };

    TransformConstraint() { ReceiveUpdates(false, true); }

    Engine::Handle<Engine::Transform> target;
    std::vector<Constraint> constraints;

    /// One frame's work (the engine calls it after all per-frame updates).
    void Apply();

  protected:
    void LateUpdate(float) override { Apply(); }
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(enum Orrery::Source::TransformConstraint::Type, {"PositionX", 0}, {"PositionY", 1},
                  {"PositionZ", 2}, {"RotationX", 3}, {"RotationY", 4}, {"RotationZ", 5}, {"ScaleX", 6},
                  {"ScaleY", 7}, {"ScaleZ", 8})
