/*
 * Tints the renderers under each force field's indicator once per physics step. TickFixed first
 * asks Stale whether the kept handles still fit the scene and calls Refresh if not, then works out
 * one shared pulse and writes a gain to each renderer. The loop there uses handles without null
 * checks, so the Stale test has to come first.
 */
#include "game/level/MonoFieldPulse.h"

#include <cmath>

#include "engine/core/Delegate.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoFieldPulse, "Orrery.Source.MonoFieldPulse") {
    type.Field("period", &MonoFieldPulse::period);
    type.Field("idleAmount", &MonoFieldPulse::idleAmount);
    type.Field("heldGain", &MonoFieldPulse::heldGain);
}

void MonoFieldPulse::Setup() {
    const Handle<MonoFieldPulse> self(this);
    // The handler only sets a flag; the lookup itself waits for the next TickFixed.
    MonoLevelController::OnSectionChosen() +=
        Delegate<void(MonoLevelController&)>::Bound(this, [self](MonoLevelController&) {
            if (MonoFieldPulse* p = self.Get()) p->sectionChanged_ = true;
        });
}

bool MonoFieldPulse::Stale() const noexcept {
    if (sectionChanged_ || roster_ != MonoForceField::RosterChanges()) return true;
    // Only a player that was found and has since gone counts as stale. Treating an unset handle
    // the same way would search a scene without a player on every step.
    if (!player_.Unset() && !player_.Alive()) return true;
    for (const Handle<MonoForceField>& f : fields_)
        if (!f.Alive()) return true;
    for (const IndicatorRenderer& r : renderers_)
        if (!r.renderer.Alive()) return true;
    return false;
}

void MonoFieldPulse::Refresh() {
    sectionChanged_ = false;
    roster_ = MonoForceField::RosterChanges();
    player_.Reset(GetScene().FindObjectOfType<MonoPlayerController>());
    foundFields_.clear();
    GetScene().FindObjectsOfType(foundFields_);
    fields_.assign(foundFields_.begin(), foundFields_.end());
    renderers_.clear();
    // `i` indexes `fields_` as well, since that was copied from `foundFields_` in the same order;
    // fields without an indicator keep their place but add no renderers.
    for (std::size_t i = 0; i < foundFields_.size(); ++i) {
        const SceneObject* indicator = foundFields_[i]->forceIndicator.Get();
        if (!indicator) continue;
        foundRenderers_.clear();
        indicator->GetComponentsInChildren(foundRenderers_);
        for (MeshRenderer* r : foundRenderers_)
            renderers_.push_back({Handle<MeshRenderer>(r), i});
    }
}

void MonoFieldPulse::TickFixed(float dt) {
    if (Stale()) Refresh();
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const bool playing = layer && layer->Playing();
    const MonoPlayerController* player = player_.Get();
    const MonoForceField* held = player ? player->CurDragging() : nullptr;
    // While `tinted_` is set, one more pass runs after play or holding ends and writes a gain of 1
    // back to the renderers; later steps return here.
    if (!playing && !held && !tinted_) return;

    time_ = playing ? time_ + dt : 0.0f;
    // With the defaults the gain peaks at 1.15 after 0.4 s and bottoms at 0.85 after 1.2 s. The
    // lower bound on `period` prevents division by zero.
    const float pulse = 1.0f + idleAmount * std::sin(2.0f * Math::Pi * time_ / std::max(period, 0.01f));
    for (const IndicatorRenderer& r : renderers_) {
        // Holding wins over the pulse. The field handles are alive here, so a null `held` matches
        // none of them.
        const float gain = fields_[r.field].Get() == held ? heldGain : playing ? pulse : 1.0f;
        r.renderer.Get()->SetColor(Color{gain, gain, gain, gain});
    }
    tinted_ = playing || held;
}

}  // namespace Orrery::Source
