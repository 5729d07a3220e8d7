#pragma once
// Ids of bodies and colliders in a physics world. An id is a slot index plus a generation, so the id of
// something removed never reaches whatever later takes its slot.

#include <compare>
#include <cstdint>

namespace Orrery::Engine {

template <class Tag>
struct PhysicsId {
    /// Slot in the world's table: dense from 0 and reused after removal, so owners may index their own
    /// tables with it (checking the generation).
    std::uint32_t index = 0;
    /// 0 means "no id"; each new occupant of a slot gets a higher generation.
    std::uint32_t generation = 0;

    constexpr bool Valid() const noexcept { return generation != 0; }
    /// Ordering key (index, then generation); events are sorted by it.
    constexpr std::uint64_t Key() const noexcept { return (std::uint64_t(index) << 32) | generation; }

    friend constexpr bool operator==(PhysicsId, PhysicsId) noexcept = default;
    // clang-tidy reads the 0 that a defaulted <=> compares its result with as a null pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    friend constexpr auto operator<=>(PhysicsId, PhysicsId) noexcept = default;
};

struct BodyIdTag;
struct ColliderIdTag;
struct Body2DIdTag;
struct Collider2DIdTag;

/// A rigid body of a PhysicsWorld.
using BodyId = PhysicsId<BodyIdTag>;
/// A collider of a PhysicsWorld.
using ColliderId = PhysicsId<ColliderIdTag>;
/// A rigid body of a PhysicsWorld2D.
using Body2DId = PhysicsId<Body2DIdTag>;
/// A collider of a PhysicsWorld2D.
using Collider2DId = PhysicsId<Collider2DIdTag>;

}  // namespace Orrery::Engine
