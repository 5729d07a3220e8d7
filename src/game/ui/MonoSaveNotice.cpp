/*
 * Copies SaveGuard's failing state to the active state of the notice object, listening only
 * between enable and disable.
 */
#include "game/ui/MonoSaveNotice.h"

#include "engine/core/FieldTraits.h"
#include "game/services/SaveGuard.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSaveNotice, "Orrery.Source.MonoSaveNotice") {
    type.Field("notice", &MonoSaveNotice::notice);
}

void MonoSaveNotice::HandleEnable() {
    CachedBehaviour::HandleEnable();
    SaveGuard::OnFailingChanged().Subscribe(
        Event<bool>::Handler::Member<&MonoSaveNotice::HandleSaveFailingChanged>(this));
    // The event tells of changes only, so the present state is read once here; otherwise a failure
    // that began while this was disabled would go unshown.
    HandleSaveFailingChanged(SaveGuard::Failing());
}

void MonoSaveNotice::HandleDisable() {
    // Built from the same method and object as in HandleEnable, which is how the subscription is
    // matched.
    SaveGuard::OnFailingChanged().Unsubscribe(
        Event<bool>::Handler::Member<&MonoSaveNotice::HandleSaveFailingChanged>(this));
    CachedBehaviour::HandleDisable();
}

void MonoSaveNotice::HandleSaveFailingChanged(bool failing) {
    if (SceneObject* shown = notice.Get()) shown->SetActive(failing);
}

void MonoSaveNotice::CheckContent(ContentCheck& check) const {
    if (!notice.Get()) check.FieldError("notice", "the notice to show is not set");
}

}  // namespace Orrery::Source
