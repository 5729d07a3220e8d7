#pragma once
// Draws one of the built-in meshes with the object's transform.

#include "engine/core/ChangeStamp.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Renderer.h"

namespace Orrery::Engine {

class MeshRenderer : public Renderer {
    ORRERY_TYPE(MeshRenderer, Renderer)

    MeshRenderer() = default;

    MeshKind Mesh() const noexcept { return mesh_; }
    void SetMesh(MeshKind mesh) noexcept { ChangeStamp::Assign(mesh_, mesh); }

    /// The mesh's unit box carried through the object's transform (rotation and scale included).
    Bounds WorldBounds() const noexcept override;

  private:
    MeshKind mesh_ = MeshKind::Box;
};

}  // namespace Orrery::Engine
