#pragma once
// Small queries over scene nodes that the UI systems share.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine::NodeQueries {

/// Number of ancestors of `node` (0 for a root).
inline int Depth(const Transform& node) noexcept {
    int depth = 0;
    for (const Transform* p = node.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

/// A component that takes part now: an enabled behaviour on an active object, or any other component on
/// an active object; never one being destroyed.
inline bool IsLive(const Component& c) noexcept {
    if (c.DestroyPending()) return false;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return b ? b->IsActiveAndEnabled() : c.Owner().ActiveInHierarchy();
}

}  // namespace Orrery::Engine::NodeQueries
