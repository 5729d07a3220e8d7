/*
 * Compares the field being dragged now with the one remembered from the last call and reports the
 * difference.
 */
#include "game/feedback/HeldFieldWatch.h"

#include "engine/scene/Scene.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"

namespace Orrery::Source {

HeldFieldWatch::Change HeldFieldWatch::Update(Engine::Scene& scene) {
    if (!player_.Get()) player_.Reset(scene.FindObjectOfType<MonoPlayerController>());
    const MonoPlayerController* player = player_.Get();
    MonoForceField* dragging = player ? player->CurDragging() : nullptr;
    Change change;
    // Going straight from one field to another sets both flags. Without a player nothing counts as
    // dragged, so a remembered field is reported as let go.
    if (dragging != held_.Get()) {
        change.letGo = held_.Get() != nullptr;
        change.pickedUp = dragging != nullptr;
        held_.Reset(dragging);
    }
    return change;
}

}  // namespace Orrery::Source
