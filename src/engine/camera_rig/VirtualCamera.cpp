/*
 * Enters a virtual camera in its scene's CameraRigSystem while it is enabled, stamping each
 * activation from one counter shared by the process.
 */
#include "engine/camera_rig/VirtualCamera.h"

#include "engine/camera_rig/CameraRigSystem.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(VirtualCamera, "Orrery.Engine.VirtualCamera") {
    type.Field("priority", &VirtualCamera::priority_);
    type.Field("lens", &VirtualCamera::lens_);
}

namespace {
std::uint64_t& LiveCounter() noexcept {
    static std::uint64_t counter = 0;
    return counter;
}
}  // namespace

void VirtualCamera::SetLens(const LensSettings& lens) {
    // Check throws on a bad lens, so the old lens stays.
    lens.Check(*this);
    lens_ = lens;
}

void VirtualCamera::OnEnable() {
    // Incremented first: the first activation gets 1, never 0.
    liveSince_ = ++LiveCounter();
    GetScene().System<CameraRigSystem>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraRigSystem* rig = GetScene().FindSystem<CameraRigSystem>()) rig->Remove(*this);
}

}  // namespace Orrery::Engine
