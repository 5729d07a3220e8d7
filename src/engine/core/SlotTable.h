#pragma once
// A table of records addressed by (slot, generation) ids: the objects behind weak handles, physics
// bodies and colliders, audio voices, routines and tweens. When a record is removed its slot's
// generation moves on, so an id kept from before finds nothing, not the record that reuses the slot.
// Generation 0 is never issued, so a zeroed id finds nothing either.
//
// Slots are handed out most recently freed first, else appended. Records live in one array: a reference
// to one lasts until the table grows past its capacity (Reserve keeps it from growing). Freeing never
// allocates. Main thread only.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orrery::Engine {

/// "No slot", for a record that may refer to a slot of another table.
inline constexpr std::uint32_t NoSlot = 0xffffffffu;

template <class T>
class SlotTable {
  public:
    /// Stores `value` in a free slot (or a new one) and returns the slot; its id is (slot, Generation(slot)).
    std::uint32_t Insert(T value) {
        const std::uint32_t slot = Acquire();
        entries_[slot].value = std::move(value);
        return slot;
    }

    /// As Insert, but the slot keeps the value its previous record left (a default one in a new slot), so
    /// that record's storage, a vector's capacity say, serves the new one; the caller sets the fields.
    std::uint32_t Acquire() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            MakeRoom(1);
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        entries_[slot].alive = true;
        ++live_;
        return slot;
    }

    /// Removes the record in `slot` (alive): its ids go stale, its value is reset and the slot is free.
    void Erase(std::uint32_t slot) noexcept(
        std::is_nothrow_move_assignable_v<T>&& std::is_nothrow_default_constructible_v<T>) {
        Retire(slot);
        entries_[slot].value = T{};
        free_.push_back(slot);
    }

    /// Removes the record in `slot` (alive) but keeps its value and keeps the slot out of use until
    /// Free: for a record whose callbacks may still be running.
    void Retire(std::uint32_t slot) noexcept {
        Entry& e = entries_[slot];
        e.alive = false;
        if (++e.generation == 0) e.generation = 1;
        --live_;
    }
    /// Makes a retired slot free, its value left for the next Acquire.
    void Free(std::uint32_t slot) noexcept { free_.push_back(slot); }

    /// Adds `count` free slots with default values at the end, handed out lowest first.
    void Grow(std::uint32_t count) {
        MakeRoom(count);
        const auto first = static_cast<std::uint32_t>(entries_.size());
        entries_.resize(entries_.size() + count);
        for (std::uint32_t slot = first + count; slot-- > first;)
            free_.push_back(slot);
    }
    /// Room for `count` slots: until then the table neither moves its records nor allocates.
    void Reserve(std::uint32_t count) {
        entries_.reserve(count);
        free_.reserve(entries_.capacity());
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

    /// The value in `slot` (the caller knows the slot exists).
    T& At(std::uint32_t slot) noexcept { return entries_[slot].value; }
    const T& At(std::uint32_t slot) const noexcept { return entries_[slot].value; }
    /// The generation of the slot's current record (of its next one once the record is removed).
    std::uint32_t Generation(std::uint32_t slot) const noexcept { return entries_[slot].generation; }
    bool Alive(std::uint32_t slot) const noexcept { return slot < entries_.size() && entries_[slot].alive; }

    /// Calls f(slot, value) for each live record in slot order; f must not insert.
    template <class F>
    void ForEach(F&& f) {
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (entries_[slot].alive) f(slot, entries_[slot].value);
    }
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (entries_[slot].alive) f(slot, std::as_const(entries_[slot].value));
    }

    /// Slots, live or not.
    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t>(entries_.size()); }
    /// Live records.
    std::uint32_t Count() const noexcept { return live_; }
    bool HasFree() const noexcept { return !free_.empty(); }

  private:
    struct Entry {
        T value{};
        std::uint32_t generation = 1;
        bool alive = false;
    };

    // Capacity for `count` more slots, in the free list too (every slot may be freed, and freeing never
    // allocates); taken before anything changes, so a failed allocation leaves the table as it was.
    void MakeRoom(std::size_t count) {
        const std::size_t needed = entries_.size() + count;
        if (needed > entries_.capacity()) entries_.reserve(std::max(needed, 2 * entries_.capacity()));
        if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::uint32_t live_ = 0;
};

}  // namespace Orrery::Engine
