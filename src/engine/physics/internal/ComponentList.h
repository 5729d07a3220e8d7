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

/// The links a system keeps in one kind of its components, and its tables of them: the list in
/// registration order and the table by id slot.
template <class T, class System, class Id>
struct Registry {
    System* T::*system;
    Id T::*id;
    std::int32_t T::*slot;
    std::vector<T*> list;
    std::vector<T*> byId;

    Registry(System* T::*systemLink, Id T::*idLink, std::int32_t T::*slotLink)
        : system(systemLink), id(idLink), slot(slotLink) {}

    /// The registered component the world knows as `key`, or nullptr (also for a stale id).
    T* Find(Id key) const noexcept { return FindById(byId, key, id); }

    /// Links `item`, which the world now knows as `key`, to `owner` and lists it.
    void Add(System& owner, T& item, Id key) {
        item.*id = key;
        item.*system = &owner;
        PutAt(byId, key.index, &item);
        ListAdd(list, item, slot);
    }

    /// Unlinks and unlists `item`; `destroy(id)` takes it out of the world first. False when it was not
    /// registered with `owner`.
    template <class Destroy>
    bool Remove(const System& owner, T& item, Destroy destroy) noexcept {
        if (item.*system != &owner) return false;
        const Id key = item.*id;
        destroy(key);
        if (key.index < byId.size()) byId[key.index] = nullptr;
        ListRemove(list, item, slot);
        item.*id = {};
        item.*system = nullptr;
        return true;
    }

    /// Clears the links of every listed component (the system is going away before them).
    void UnlinkAll() noexcept {
        for (T* t : list) {
            t->*system = nullptr;
            t->*id = {};
            t->*slot = -1;
        }
    }
};

}  // namespace Orrery::Engine::PhysicsInternal
