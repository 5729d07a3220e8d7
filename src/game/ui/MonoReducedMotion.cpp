/*
 * Records what the scene's panels and camera brain were authored with, then switches between those
 * records and the reduced values. Setup does the recording once and calls Apply, which runs again
 * whenever AccessSettings reports a change. The recording has to come before the first Apply, or
 * the reduced values would be remembered as the authored ones.
 */
#include "game/ui/MonoReducedMotion.h"

#include "engine/camera_rig/CameraBrain.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/services/AccessSettings.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoReducedMotion, "Orrery.Source.MonoReducedMotion") {}

void MonoReducedMotion::Setup() {
    std::vector<MonoPanel*> found;
    for (const Transform* root : Owner().GetScene().Roots())
        root->Owner().GetComponentsInChildren(found, true);
    // Panels without an animator get no record, so Apply has nothing to look up for them.
    for (const MonoPanel* panel : found)
        if (Animator* animator = panel->animator.Get())
            panels.push_back({Handle<Animator>(animator), animator->Speed()});
    if (const MonoCamera* camera = MonoCamera::DefaultOrNull())
        if (const CameraBrain* brain = camera->cameraBrain.Get()) {
            blendTime = brain->BlendTime();
            haveBlendTime = true;
        }
    AccessSettings::Changed() += Action::Member<&MonoReducedMotion::Apply>(this);
    Apply();
}

void MonoReducedMotion::Apply() {
    const bool reduced = AccessSettings::ReduceMotion();
    for (const Authored& panel : panels)
        if (Animator* animator = panel.animator.Get()) animator->SetSpeed(reduced ? CutSpeed : panel.speed);
    // If no brain was found in Setup, blendTime is still its default 0, which must not be written
    // back as an authored value.
    if (!haveBlendTime) return;
    if (const MonoCamera* camera = MonoCamera::DefaultOrNull())
        if (CameraBrain* brain = camera->cameraBrain.Get()) brain->SetBlendTime(reduced ? 0.0f : blendTime);
}

}  // namespace Orrery::Source
