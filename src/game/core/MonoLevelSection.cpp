/*
 * Holds a section's references and checks its content: a usable receiver and a camera, which
 * ChooseSection relies on.
 */
#include "game/core/MonoLevelSection.h"

#include "engine/core/FieldTraits.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoSpawner.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelSection, "Orrery.Source.MonoLevelSection") {
    type.Field("vcam", &MonoLevelSection::vcam);
    type.Field("spawner", &MonoLevelSection::spawner);
}

void MonoLevelSection::CheckContent(ContentCheck& check) const {
    std::vector<MonoBallReceiver*> receivers;
    Owner().GetComponentsInChildren(receivers, true);
    bool active = false;
    for (const MonoBallReceiver* r : receivers) {
        bool up = true;
        // Each object from the receiver up to, but not including, the section must be active. The
        // section's own flag is left out, so an inactive section can still pass.
        for (const Transform* t = &r->GetTransform(); t && t != &GetTransform(); t = t->Parent())
            up = up && t->Owner().ActiveSelf();
        active = active || up;
    }
    if (!active) check.Error("a section needs a MonoBallReceiver on an active object");
    if (!vcam.Get()) check.FieldError("vcam", "a section needs its virtual camera");
}

}  // namespace Orrery::Source
