/*
 * Toggles the child objects with the play state and, once the drag watch reports a field, saves
 * the flag that Setup checks and switches the whole object off.
 */
#include "game/camera_input/MonoTutorialUntilDrag.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoTutorialUntilDrag, "Orrery.Source.MonoTutorialUntilDrag") {}

void MonoTutorialUntilDrag::Setup() {
    if (SaveGuard::LoadPP<bool>(SaveKeyTutorialDragDone, false)) Owner().SetActive(false);
}

void MonoTutorialUntilDrag::Tick(float /*dt*/) {
    // The arrow shows only in play: behind the main menu its motion would redraw an idle screen.
    const MonoUI* ui = MonoUI::DefaultOrNull();
    const bool playing = ui && ui->CurState() == MonoUI::State::Play;
    Transform& own = GetTransform();
    // The children are switched rather than the owner, whose Tick must keep running to bring them
    // back. Without a MonoUI they are hidden.
    for (int i = 0; i < own.ChildCount(); ++i) {
        SceneObject& child = own.GetChild(i).Owner();
        if (child.ActiveSelf() != playing) child.SetActive(playing);
    }
    // The watch is updated on every tick, also outside play.
    if (!drags.Update(GetScene())) return;
    SaveGuard::SavePP<bool>(SaveKeyTutorialDragDone, true);
    Owner().SetActive(false);
}

}  // namespace Orrery::Source
