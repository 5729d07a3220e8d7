/*
 * Connects components to their object and scene, and keeps behaviours in step with whether they
 * should be running. RefreshLive compares the wanted state with the current one and, on a change,
 * joins or leaves the scene's tick lists and calls OnEnable or OnDisable. Routines are handed to
 * the scene with the behaviour as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Component, "Orrery.Engine.Component") {}
ORRERY_DEFINE_TYPE(Behaviour, "Orrery.Engine.Behaviour") {
    type.Field("enabled", &Behaviour::enabled_);
}

Transform& Component::GetTransform() const noexcept {
    return owner_->GetTransform();
}
Scene& Component::GetScene() const noexcept {
    return owner_->GetScene();
}

std::string Component::ToString() const {
    // The owner is null until an object takes the component, and the name is then left empty.
    return (owner_ ? owner_->Name() : std::string()) + " (" + Type().Name() + ")";
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Behaviour::RefreshLive() {
    Component& self = *this;
    const SceneObject* owner = &self.Owner();
    const bool want = enabled_ && owner->ActiveInHierarchy() && !DestroyPending() &&
                      !owner->GetScene().IsTemplate() && IsAwake();
    if (want == live_) return;
    Scene& scene = owner->GetScene();
    // Stored before the hooks run, so an OnEnable that disables its own behaviour sees it as live
    // and goes through the full way out.
    live_ = want;
    ChangeStamp::Next();
    if (want) {
        if (wantsUpdate_) scene.updates_.Add(this, updateSlot_);
        if (wantsLateUpdate_) scene.lateUpdates_.Add(this, lateUpdateSlot_);
        // Once Start has run, enabling again does not queue it a second time.
        if (!started_) scene.starts_.Add(this, startSlot_);
        OnEnable();
    } else {
        scene.updates_.Remove(updateSlot_);
        scene.lateUpdates_.Remove(lateUpdateSlot_);
        // Also leave the start list: a behaviour destroyed at once before its first frame would
        // otherwise be left behind in it (it joins again when enabled).
        scene.starts_.Remove(startSlot_);
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetScene().Routines().Start(std::move(routine), this);
}
void Behaviour::StopRoutine(RoutineHandle handle) noexcept {
    GetScene().Routines().Stop(handle);
}
void Behaviour::StopAllRoutines() noexcept {
    GetScene().Routines().StopAll(this);
}

}  // namespace Orrery::Engine
