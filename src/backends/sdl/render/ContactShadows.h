#pragma once
// Contact shadows: a soft dark footprint on the ground under every opaque mesh whose material asks for
// one (Material::ContactShadow). Round meshes get a round footprint a little wider than they are,
// nudged away from the sun by their height; boxes a rectangle with soft edges, which also darkens the
// floor along the foot of a wall. Flat meshes (planes, discs, rings, arrows) cast none. All footprints
// share one batch: one draw call however many balls roll.

#include "backends/sdl/render/InstanceBatches.h"
#include "engine/core/Bounds.h"
#include "engine/render/MeshKind.h"

namespace Orrery::Sdl {

class ContactShadows {
  public:
    void Clear() noexcept { batches_.Clear(); }
    /// The footprint of a mesh of `kind` filling `world` (its world bounds), at `opacity` (0..1) under
    /// its lowest point; `toLight` is the unit direction to the sun.
    void Add(Engine::MeshKind kind, const Engine::Bounds& world, float opacity, Engine::Vec3 toLight);
    InstanceBatches& Batches() noexcept { return batches_; }

  private:
    InstanceBatches batches_;
};

}  // namespace Orrery::Sdl
