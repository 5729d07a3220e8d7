/*
 * Runs one lesson from its first showing until it is learnt. Each Tick asks ShouldShow whether
 * play is on in this cue's section, claims the static `_shown` slot that all cues share, advances
 * the gesture and asks SeenWorking whether the lesson's condition is met. When it is, the key is
 * saved and the object switched off; Setup reads the same key to switch it off at the start.
 * PointerPosition and PointerAlpha derive the finger from the phase that Tick advances.
 */
#include "game/camera_input/MonoTeachingCue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoForceField.h"
#include "game/services/SaveGuard.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoTeachingCue, "Orrery.Source.MonoTeachingCue") {
    type.Field("saveKey", &MonoTeachingCue::saveKey);
    type.Field("captionKey", &MonoTeachingCue::captionKey);
    type.Field("target", &MonoTeachingCue::target);
    type.Field("dragTo", &MonoTeachingCue::dragTo);
    type.Field("until", &MonoTeachingCue::until);
    type.Field("reach", &MonoTeachingCue::reach);
    type.Field("period", &MonoTeachingCue::period);
}

// An empty key counts as not learnt, without asking the store.
bool MonoTeachingCue::Learnt() const {
    return !saveKey.empty() && SaveGuard::LoadPP<bool>(saveKey, false);
}

void MonoTeachingCue::Setup() {
    if (Learnt()) Owner().SetActive(false);
}

void MonoTeachingCue::HandleDisable() {
    // Only the cue holding the slot may empty it; otherwise disabling a waiting cue would take
    // down the one on show.
    if (_shown.Get() == this) _shown.Reset();
    CachedBehaviour::HandleDisable();
}

Vec3 MonoTeachingCue::PointerPosition() const {
    const Transform* from = target.Get();
    const Vec3 start = from ? from->Position() : GetTransform().Position();
    const Transform* to = dragTo.Get();
    if (!to) return start;
    // The finger rests on the target a moment, slides over, rests again.
    const float t = std::clamp((Phase() - 0.15f) / 0.65f, 0.0f, 1.0f);
    // Smoothstep: the finger starts and stops gently. At phase 0.475 `t` is 0.5 and it is halfway;
    // at 0.3125 `t` is 0.25 but it has covered only about 0.16 of the way.
    const float eased = t * t * (3.0f - 2.0f * t);
    return start + (to->Position() - start) * eased;
}

float MonoTeachingCue::PointerAlpha() const {
    if (!dragTo.Get()) return 1.0f;
    const float p = Phase();
    // Fades over the first and last tenth of the phase, both inside the rests, so the jump back to
    // the start happens while the finger is invisible. Phase 0.05 or 0.95 gives 0.5.
    return std::clamp(std::min(p / 0.1f, (1.0f - p) / 0.1f), 0.0f, 1.0f);
}

bool MonoTeachingCue::ShouldShow() const {
    const MonoUI* ui = MonoUI::DefaultOrNull();
    const MonoLevelController* level = MonoLevelController::Current();
    if (!ui || ui->CurState() != MonoUI::State::Play || !level) return false;
    const MonoLevelSection* section = Owner().GetComponentInParent<MonoLevelSection>();
    const int index = level->curSectionIndex;
    return section && index >= 0 && index < static_cast<int>(level->sections.size()) &&
           level->sections[static_cast<std::size_t>(index)].Get() == section;
}

bool MonoTeachingCue::SeenWorking() {
    if (until == "drag") {
        const MonoForceField* let = drags_.Update(GetScene());
        const Transform* field = target.Get();
        // Without a target, whichever field Update returns completes the lesson.
        return let && (!field || &let->Owner() == &field->Owner());
    }
    if (until == "section") {
        const MonoLevelController* level = MonoLevelController::Current();
        const MonoLevelSection* section = Owner().GetComponentInParent<MonoLevelSection>();
        return level && section && level->curSectionIndex < static_cast<int>(level->sections.size()) &&
               level->sections[static_cast<std::size_t>(std::max(0, level->curSectionIndex))].Get() !=
                   section;
    }
    // Any other `until` value ends up here. Distance ignores height: a ball 0.9 off in x and 1.1
    // in z is about 1.42 away, within a reach of 1.5.
    const Transform* at = target.Get();
    if (!at) return false;
    const Vec3 p = at->Position();
    balls_.clear();
    GetScene().FindObjectsOfType(balls_);
    return std::any_of(balls_.begin(), balls_.end(), [&](const ActorBall* ball) {
        const Vec3 b = ball->GetTransform().Position();
        return std::hypot(b.x - p.x, b.z - p.z) <= reach;
    });
}

void MonoTeachingCue::Tick(float dt) {
    const bool show = ShouldShow();
    // A section the level moved on from is done with (and so is its lesson, when it teaches sections).
    if (!show) {
        if (_shown.Get() == this) _shown.Reset();
        if (until == "section" && SeenWorking()) {
            SaveGuard::SavePP<bool>(saveKey, true);
            Owner().SetActive(false);
        }
        return;
    }
    if (!_shown.Get()) _shown.Reset(this);
    // A waiting cue stops here, so its phase stands still and its condition is not tested.
    if (_shown.Get() != this) return;
    phase_ += dt;
    // The remainder carries over to keep the loop even: with a period of 1.6, 1.65 becomes 0.05.
    if (period > 0.0f && phase_ >= period) phase_ = std::fmod(phase_, period);
    if (!SeenWorking()) return;
    SaveGuard::SavePP<bool>(saveKey, true);
    Owner().SetActive(false);
}

}  // namespace Orrery::Source
