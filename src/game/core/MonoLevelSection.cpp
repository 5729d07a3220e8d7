/*
 * Registers a section's authored fields and checks that it can be played. The checks are
 * independent, so one pass can report several faults.
 */
#include "game/core/MonoLevelSection.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldTraits.h"
#include "game/core/ActiveWithin.h"
#include "game/core/LevelLimits.h"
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
    const bool active = std::any_of(receivers.begin(), receivers.end(), [this](const MonoBallReceiver* r) {
        return ActiveWithin(*r, GetTransform());
    });
    // MonoLevelController::ChooseSection throws when it finds no active receiver in the chosen
    // section; this reports that while the content is checked.
    if (!active) check.Error("a section needs a MonoBallReceiver on an active object");
    std::vector<MonoSpawner*> spawners;
    Owner().GetComponentsInChildren(spawners, true);
    if (std::none_of(spawners.begin(), spawners.end(),
                     [this](const MonoSpawner* s) { return ActiveWithin(*s, GetTransform()); }))
        check.Error("a section needs a MonoSpawner on an active object");
    // The list includes spawners on inactive objects, so a switched-off one still counts towards
    // the limit.
    if (spawners.size() > static_cast<std::size_t>(LevelLimits::maxSpawnersPerSection))
        check.Error("a section holds " + std::to_string(spawners.size()) + " spawners; at most " +
                    std::to_string(LevelLimits::maxSpawnersPerSection) + " are allowed");
    // ChooseSection silently skips a missing camera, so the gap would raise no error in play.
    if (!vcam.Get()) check.FieldError("vcam", "a section needs its virtual camera");
}

}  // namespace Orrery::Source
