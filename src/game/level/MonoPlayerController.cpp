/*
 * Lets the mouse drag force fields. On button down a ray through the cursor picks a field,
 * curDragging keeps it from tick to tick, and a second ray against the floor gives its new
 * position while the button is held.
 */
#include "game/level/MonoPlayerController.h"

#include "engine/core/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerTable.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/DataGameMain.h"
#include "game/level/MonoForceField.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoPlayerController, "Orrery.Source.MonoPlayerController") {}

MonoForceField* MonoPlayerController::CurDragging() const noexcept {
    return curDragging.Get();
}

void MonoPlayerController::Tick(float /*dt*/) {
    Camera& cam = *MonoCamera::Default().cam;
    const Ray ray = cam.ScreenPointToRay(Input::MousePosition());
    PhysicsSystem& physics = PhysicsSystem::Of(GetScene());
    const DataGameMain& data = DataGameMain::Default();
    if (Input::GetMouseButtonDown(0)) {
        if (auto hit = physics.Raycast(ray, 100.0f, LayerTable::MaskOf(data.LayerSelector));
            hit && hit->rigidbody) {
            // Looked up on the rigidbody's object, since the collider that was hit may sit on
            // another object.
            MonoForceField* field = hit->rigidbody->Owner().GetComponent<MonoForceField>();
            if (field && field->SectionEnabled()) curDragging = field;
        }
    } else if (Input::GetMouseButtonUp(0)) {
        curDragging.Reset();
    }
    MonoForceField* field = curDragging.Get();
    if (!Input::GetMouseButton(0) || !field) return;
    // Checked again each tick because the section can be switched off in mid-drag; the field then
    // stays where it was last put.
    if (!field->SectionEnabled()) {
        curDragging.Reset();
        return;
    }
    if (auto hit = physics.Raycast(ray, 100.0f, LayerTable::MaskOf(data.LayerFloor)))
        field->GetTransform().SetPosition(hit->point);
}

}  // namespace Orrery::Source
