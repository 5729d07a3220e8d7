/*
 * Names the mesh field for reflection and works out world bounds afresh on each call, so no cached
 * box can go stale.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(MeshRenderer, "Orrery.Engine.MeshRenderer") {
    type.Field("mesh", &MeshRenderer::mesh_);
}

Bounds MeshRenderer::WorldBounds() const noexcept {
    return MeshUnitBounds(mesh_).Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace Orrery::Engine
