#pragma once
// Internal: the objects a collider shares a broadphase pair with that its kinematic sweeps could stop at
// (solid, standalone), kept up to date by the pair cache as pairs come and go. Whatever the collider's own
// broadphase bounds meet is among them, so a move that stays inside those bounds needs no tree walk to
// find what it could run into. At most Capacity are listed; past that the list is incomplete until the
// unlisted ones have gone.

#include <cstdint>
#include <span>

class btCollisionObject;

namespace Orrery::Engine::PhysicsInternal {

class NeighbourList {
  public:
    static constexpr int Capacity = 8;

    void Add(const btCollisionObject* object) noexcept {
        ++count_;
        if (size_ < Capacity) objects_[size_++] = object;
    }

    void Remove(const btCollisionObject* object) noexcept {
        --count_;
        for (int i = 0; i < size_; ++i) {
            if (objects_[i] != object) continue;
            objects_[i] = objects_[--size_];
            break;
        }
    }

    /// Whether every such object is listed (all listed ones are paired, so equal numbers say so).
    bool Complete() const noexcept { return size_ == count_; }
    std::span<const btCollisionObject* const> Objects() const noexcept { return {objects_, size_}; }

  private:
    const btCollisionObject* objects_[Capacity] = {};
    std::uint16_t size_ = 0;   // listed
    std::uint16_t count_ = 0;  // paired
};

}  // namespace Orrery::Engine::PhysicsInternal
