#pragma once
// Internal: a table of records addressed by (slot, generation) ids. Slots are reused after removal with
// a higher generation, so stale ids find nothing.

#include <cstdint>
#include <utility>
#include <vector>

namespace Orrery::Engine::PhysicsInternal {

inline constexpr std::uint32_t NoSlot = 0xffffffffu;

template <class T>
class SlotTable {
  public:
    struct Entry {
        T value{};
        std::uint32_t generation = 0;
        bool alive = false;
    };

    /// Stores `value` and returns its slot; Generation(slot) is the new id's generation.
    std::uint32_t Insert(T value) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        Entry& e = entries_[slot];
        e.value = std::move(value);
        ++e.generation;
        e.alive = true;
        return slot;
    }

    void Erase(std::uint32_t slot) {
        Entry& e = entries_[slot];
        e.value = T{};
        e.alive = false;
        free_.push_back(slot);
    }

    /// The live record with this slot and generation, or nullptr.
    T* Find(std::uint32_t slot, std::uint32_t generation) noexcept {
        if (slot >= entries_.size()) return nullptr;
        Entry& e = entries_[slot];
        return e.alive && e.generation == generation ? &e.value : nullptr;
    }
    const T* Find(std::uint32_t slot, std::uint32_t generation) const noexcept {
        return const_cast<SlotTable*>(this)->Find(slot, generation);
    }

    /// The live record in `slot` (the caller knows it is alive).
    T& At(std::uint32_t slot) noexcept { return entries_[slot].value; }
    const T& At(std::uint32_t slot) const noexcept { return entries_[slot].value; }
    std::uint32_t Generation(std::uint32_t slot) const noexcept { return entries_[slot].generation; }
    bool Alive(std::uint32_t slot) const noexcept { return slot < entries_.size() && entries_[slot].alive; }
    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t>(entries_.size()); }

  private:
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Orrery::Engine::PhysicsInternal
