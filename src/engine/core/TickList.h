#pragma once
// An ordered registration list that may change while it is being walked.
//
// Outcome of changes during a walk: an item added during a walk is first visited by the next walk;
// an item removed during a walk is not visited again, in that walk or later. Order is registration
// order. Removal is O(1) (a tombstone); tombstones are compacted before the next walk. No allocation
// in steady state.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orrery::Engine {

/// Where an item stands in a TickList; owned by the item. -1 while not registered.
struct TickSlot {
    std::int32_t index = -1;
    bool Registered() const noexcept { return index >= 0; }
};

template <class T>
class TickList {
  public:
    /// Registers `item`; a second registration of the same slot does nothing.
    void Add(T* item, TickSlot& slot) {
        if (slot.Registered()) return;
        slot.index = static_cast<std::int32_t>(entries_.size());
        entries_.push_back({item, &slot});
    }

    /// Unregisters; nothing happens when the slot is not registered.
    void Remove(TickSlot& slot) noexcept {
        if (!slot.Registered()) return;
        Entry& e = entries_[static_cast<std::size_t>(slot.index)];
        e.item = nullptr;
        e.slot = nullptr;
        slot.index = -1;
        ++tombstones_;
    }

    template <class F>
    void ForEach(F&& f) {
        if (walking_ == 0) Compact();
        ++walking_;
        struct Done {
            int& w;
            ~Done() { --w; }
        } done{walking_};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            T* item = entries_[i].item;
            if (item) f(*item);
        }
    }

    /// Live registrations.
    std::size_t Count() const noexcept { return entries_.size() - tombstones_; }

    /// Live items in order (allocates; for tests and tools).
    std::vector<T*> Items() const {
        std::vector<T*> items;
        for (const Entry& e : entries_)
            if (e.item) items.push_back(e.item);
        return items;
    }

    void Reserve(std::size_t n) { entries_.reserve(n); }

  private:
    struct Entry {
        T* item;
        TickSlot* slot;
    };

    void Compact() noexcept {
        if (tombstones_ == 0) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r) {
            if (!entries_[r].item) continue;
            entries_[w] = entries_[r];
            entries_[w].slot->index = static_cast<std::int32_t>(w);
            ++w;
        }
        entries_.resize(w);
        tombstones_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t tombstones_ = 0;
    int walking_ = 0;
};

}  // namespace Orrery::Engine
