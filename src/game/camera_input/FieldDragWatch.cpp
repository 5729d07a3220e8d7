/*
 * Remembers the dragged field between calls, so a release shows as a field that was held at the
 * last call and is not now.
 */
#include "game/camera_input/FieldDragWatch.h"

#include "engine/scene/Scene.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
// Less than this from where it was picked is a touch, not a drag.
constexpr float MinimumDrag = 0.5f;
}  // namespace

MonoForceField* FieldDragWatch::Update(Scene& scene) {
    // The scene is searched only while the handle is empty, not on every frame once a controller
    // is found.
    if (!player_.Get()) player_.Reset(scene.FindObjectOfType<MonoPlayerController>());
    const MonoPlayerController* controller = player_.Get();
    MonoForceField* now = controller ? controller->CurDragging() : nullptr;
    MonoForceField* before = dragged_.Get();
    if (now && now != before) pickedAt_ = now->GetTransform().Position();
    dragged_.Reset(now);
    if (!before || before == now) return nullptr;
    // Exactly 0.5 already counts as a drag.
    if (glm::length(before->GetTransform().Position() - pickedAt_) < MinimumDrag) return nullptr;
    return before;
}

}  // namespace Orrery::Source
