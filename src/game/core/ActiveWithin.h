#pragma once
// Whether a part of a level is active as far as the level itself goes: its object and every object up to
// (not including) `root` are active on their own. The level root may be inactive (a level not being
// played); what matters for its content is what becomes active with it.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Orrery::Source {

inline bool ActiveWithin(const Engine::Component& part, const Engine::Transform& root) {
    for (const Engine::Transform* t = &part.GetTransform(); t && t != &root; t = t->Parent())
        if (!t->Owner().ActiveSelf()) return false;
    return true;
}

}  // namespace Orrery::Source
