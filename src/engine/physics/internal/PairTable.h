#pragma once
// Internal: the pairs of colliders touching after the last step, keyed by the two collider id keys
// (a < b). A dense array to walk them, an open-addressing index to find one. Both grow only when the
// scene reaches a new busiest step, so stepping does not allocate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orrery::Engine::PhysicsInternal {

class PairTable {
  public:
    struct Pair {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        /// The step that last found the two touching.
        std::uint64_t stamp = 0;
        bool trigger = false;
    };

    PairTable() { Rehash(64); }

    Pair* Find(std::uint64_t a, std::uint64_t b) noexcept {
        const std::uint32_t i = index_[FindSlot(a, b)];
        return i == 0 ? nullptr : &pairs_[i - 1];
    }
    const Pair* Find(std::uint64_t a, std::uint64_t b) const noexcept {
        return const_cast<PairTable*>(this)->Find(a, b);
    }

    /// Adds a pair that is not in the table.
    void Insert(const Pair& pair) {
        if (2 * (pairs_.size() + 1) > index_.size()) Rehash(2 * index_.size());
        pairs_.push_back(pair);
        index_[FindSlot(pair.a, pair.b)] = static_cast<std::uint32_t>(pairs_.size());
    }

    /// Removes the pair at `at` of Pairs(); the last pair takes its place.
    void EraseAt(std::size_t at) noexcept {
        RemoveSlot(FindSlot(pairs_[at].a, pairs_[at].b));
        const std::size_t last = pairs_.size() - 1;
        if (at != last) {
            pairs_[at] = pairs_[last];
            index_[FindSlot(pairs_[at].a, pairs_[at].b)] = static_cast<std::uint32_t>(at + 1);
        }
        pairs_.pop_back();
    }

    const std::vector<Pair>& Pairs() const noexcept { return pairs_; }

  private:
    static std::size_t Hash(std::uint64_t a, std::uint64_t b) noexcept {
        std::uint64_t x = a * 0x9e3779b97f4a7c15ull ^ (b + 0x632be59bd9b4e019ull + (a << 6) + (a >> 2));
        x ^= x >> 31;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 29;
        return static_cast<std::size_t>(x);
    }

    /// The slot holding (a, b), or the empty slot where it would go.
    std::size_t FindSlot(std::uint64_t a, std::uint64_t b) const noexcept {
        const std::size_t mask = index_.size() - 1;
        for (std::size_t s = Hash(a, b) & mask;; s = (s + 1) & mask) {
            const std::uint32_t i = index_[s];
            if (i == 0 || (pairs_[i - 1].a == a && pairs_[i - 1].b == b)) return s;
        }
    }

    /// Empties a slot and moves later entries of its probe run back, so that every entry stays
    /// reachable from its home slot.
    void RemoveSlot(std::size_t hole) noexcept {
        const std::size_t mask = index_.size() - 1;
        index_[hole] = 0;
        for (std::size_t s = (hole + 1) & mask; index_[s] != 0; s = (s + 1) & mask) {
            const Pair& p = pairs_[index_[s] - 1];
            const std::size_t home = Hash(p.a, p.b) & mask;
            // the entry may move into the hole when its home is not cyclically within (hole, s]
            const bool between = hole < s ? (home > hole && home <= s) : (home > hole || home <= s);
            if (between) continue;
            index_[hole] = index_[s];
            index_[s] = 0;
            hole = s;
        }
    }

    void Rehash(std::size_t slots) {
        // The array grows together with the index (which holds up to half as many), not in between.
        pairs_.reserve(slots / 2);
        index_.assign(slots, 0);
        for (std::size_t i = 0; i < pairs_.size(); ++i)
            index_[FindSlot(pairs_[i].a, pairs_[i].b)] = static_cast<std::uint32_t>(i + 1);
    }

    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> index_;  // dense index + 1; 0 = empty; size a power of two
};

}  // namespace Orrery::Engine::PhysicsInternal
