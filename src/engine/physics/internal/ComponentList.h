#pragma once
// Internal: the lists the physics systems keep of their registered components. Each component stores
// its place in the list (a member named by `slot`), so removal is a swap with the last entry.

#include <cstdint>
#include <vector>

namespace Orrery::Engine::PhysicsInternal {

template <class T>
void ListAdd(std::vector<T*>& list, T& item, std::int32_t T::*slot) {
    item.*slot = static_cast<std::int32_t>(list.size());
    list.push_back(&item);
}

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

}  // namespace Orrery::Engine::PhysicsInternal
