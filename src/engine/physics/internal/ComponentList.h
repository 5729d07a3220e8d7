#pragma once
// Internal: the bookkeeping both physics systems do for their registered components. Components keep
// their own links (place in the system's list, id, system) in private members that the systems, their
// friends, name here by member pointers.

#include <cstdint>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine::PhysicsInternal {

template <class T>
void ListAdd(std::vector<T*>& list, T& item, std::int32_t T::*slot) {
    item.*slot = static_cast<std::int32_t>(list.size());
    list.push_back(&item);
}

/// Removes by swapping with the last entry.
template <class T>
void ListRemove(std::vector<T*>& list, T& item, std::int32_t T::*slot) noexcept {
    if (item.*slot < 0) return;
    const auto at = static_cast<std::size_t>(item.*slot);
    list[at] = list.back();
    list[at]->*slot = item.*slot;
    list.pop_back();
    item.*slot = -1;
}

/// Stores `value` at `index`, growing the table with nullptr as needed.
template <class T>
void PutAt(std::vector<T*>& table, std::uint32_t index, T* value) {
    if (table.size() <= index) table.resize(index + 1, nullptr);
    table[index] = value;
}

/// The component a table indexed by id slot holds for `id`, or nullptr (also for a stale id).
template <class T, class Id>
T* FindById(const std::vector<T*>& table, Id id, Id T::*member) noexcept {
    if (!id.Valid() || id.index >= table.size()) return nullptr;
    T* t = table[id.index];
    return t && t->*member == id ? t : nullptr;
}

/// The nearest body on `object` or its ancestors that is in a world (its system link is set).
template <class Body, class System>
Body* NearestBodyInWorld(const SceneObject& object, System* Body::*system) noexcept {
    Body* body = object.GetComponentInParent<Body>();
    while (body && !(body->*system)) {
        Transform* parent = body->GetTransform().Parent();
        body = parent ? parent->Owner().template GetComponentInParent<Body>() : nullptr;
    }
    return body;
}

/// Takes every collider below `root` that is in the world out and back in, so that each finds the
/// body that should carry it now. `scratch` is a list the system keeps for this.
template <class C, class System>
void ReattachAll(System& system, const SceneObject& root, std::vector<C*>& scratch, System* C::*link) {
    scratch.clear();
    root.GetComponentsInChildren(scratch, false);
    for (C* c : scratch) {
        if (!(c->*link)) continue;
        system.Remove(*c);
        system.Add(*c);
    }
    scratch.clear();
}

/// Clears the links of every listed component (the system is going away before them).
template <class T, class System, class Id>
void UnlinkAll(const std::vector<T*>& list, System* T::*system, Id T::*id, std::int32_t T::*slot) noexcept {
    for (T* t : list) {
        t->*system = nullptr;
        t->*id = {};
        t->*slot = -1;
    }
}

}  // namespace Orrery::Engine::PhysicsInternal
