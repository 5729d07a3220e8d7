#include "game/level/MonoFieldPulse.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoFieldPulse, "Orrery.Source.MonoFieldPulse") {
    type.Field("period", &MonoFieldPulse::period);
    type.Field("idleAmount", &MonoFieldPulse::idleAmount);
    type.Field("heldGain", &MonoFieldPulse::heldGain);
}

void MonoFieldPulse::Tint(const MonoForceField& field, float gain) {
    SceneObject* indicator = field.forceIndicator.Get();
    if (!indicator) return;
    renderers_.clear();
    indicator->GetComponentsInChildren(renderers_);
    for (MeshRenderer* r : renderers_)
        r->SetColor(Color{gain, gain, gain, gain});
}

void MonoFieldPulse::TickFixed(float dt) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const bool playing = layer && layer->Playing();
    const MonoPlayerController* player = GetScene().FindObjectOfType<MonoPlayerController>();
    const MonoForceField* held = player ? player->CurDragging() : nullptr;
    if (!playing && !held && !tinted_) return;

    time_ = playing ? time_ + dt : 0.0f;
    const float pulse = 1.0f + idleAmount * std::sin(2.0f * Math::Pi * time_ / std::max(period, 0.01f));
    fields_.clear();
    GetScene().FindObjectsOfType(fields_);
    for (const MonoForceField* f : fields_)
        Tint(*f, f == held ? heldGain : playing ? pulse : 1.0f);
    tinted_ = playing || held;
}

}  // namespace Orrery::Source
