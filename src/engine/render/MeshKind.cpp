/*
 * Gives the fixed box each built-in mesh fills before its object's transform is applied.
 */
#include "engine/render/MeshKind.h"

namespace Orrery::Engine {

Bounds MeshUnitBounds(MeshKind kind) noexcept {
    switch (kind) {
        case MeshKind::Capsule:
            return Bounds{{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
        // Flat shapes get a box with no thickness along their normal.
        case MeshKind::Plane:
        case MeshKind::Disc:
        case MeshKind::Ring:
        case MeshKind::Arrow:
            return Bounds{{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}};
        case MeshKind::Quad:
            return Bounds{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
        // These all fill the unit cube returned below, as would a value outside the enum.
        case MeshKind::Sphere:
        case MeshKind::Box:
        case MeshKind::Cylinder:
        case MeshKind::Cone:
            break;
    }
    return Bounds{Vec3(-0.5f), Vec3(0.5f)};
}

}  // namespace Orrery::Engine
