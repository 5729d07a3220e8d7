/*
 * Runs a level section by section and keeps its force fields within bounds. Setup collects the
 * sections and fields, SetAsCurrent publishes the controller and starts section 0, and each
 * CompleteCurrentSection moves to the next index or, past the last one, ends the game as won.
 * ChooseSection is the one place that switches objects, cameras and the current receiver, and it
 * finishes by raising OnSectionChosen. TickLate works apart from this, on the fields alone.
 */
#include "game/core/MonoLevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/core/ActiveWithin.h"
#include "game/core/INotifyOnSectionActiveChanged.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelLimits.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoForceField.h"
#include "game/ui/MonoUI.h"
#include "game/util/Functions.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelController, "Orrery.Source.MonoLevelController") {
    type.Field("size", &MonoLevelController::size);
    type.Field("offset", &MonoLevelController::offset);
}

Event<MonoLevelController&>& MonoLevelController::OnSectionChosen() noexcept {
    static Event<MonoLevelController&> event;
    return event;
}

void MonoLevelController::Setup() {
    std::vector<MonoLevelSection*> foundSections;
    Owner().GetComponentsInChildren(foundSections, false);
    // The order found here is the play order, and a position in this list is the section number
    // used everywhere else.
    sections.assign(foundSections.begin(), foundSections.end());
    std::vector<MonoForceField*> foundFields;
    Owner().GetComponentsInChildren(foundFields, false);
    forceFields.assign(foundFields.begin(), foundFields.end());
}

void MonoLevelController::SetAsCurrent() {
    // Set before the section is chosen, so listeners to OnSectionChosen already find this
    // controller through Current().
    _current.Reset(this);
    ChooseSection(0);
}

// Visits all sections, not just the old and new ones, so the outcome doesn't depend on which was
// active before. An index outside the list switches every section off.
void MonoLevelController::ChooseSection(int sectionIndex) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        MonoLevelSection* section = sections[i].Get();
        if (!section) continue;
        const bool active = static_cast<int>(i) == sectionIndex;
        for (INotifyOnSectionActiveChanged* n :
             Functions::GetAllComponents<INotifyOnSectionActiveChanged>(section->Owner()))
            n->SetSectionEnabled(active);
        if (VirtualCamera* vcam = section->vcam.Get()) vcam->Owner().SetActive(active);
        if (active) {
            MonoBallReceiver* receiver = section->Owner().GetComponentInChildren<MonoBallReceiver>(false);
            // Throwing here leaves `curSectionIndex` unchanged and the event unraised, though
            // sections up to this one have already been switched.
            if (!receiver)
                throw EngineError(section->ToString() +
                                  ": the chosen section has no active MonoBallReceiver");
            receiver->SetAsCurrent();
        }
    }
    curSectionIndex = sectionIndex;
    OnSectionChosen().Invoke(*this);
}

// With 3 sections, completing index 1 chooses 2; completing 2 makes the index 3, which is not
// below 3, so the level is won. The index then stays one past the end and matches no section.
void MonoLevelController::CompleteCurrentSection() {
    ++curSectionIndex;
    if (curSectionIndex < static_cast<int>(sections.size())) {
        ChooseSection(curSectionIndex);
        return;
    }
    std::vector<IResettable*> resettable;
    GetScene().FindObjectsOfType(resettable);
    // This reaches the controller's own ResetOnGameEnd too, which removes the remaining balls as
    // LevelEnd, a reason MonoBallBudget doesn't count as a loss.
    for (IResettable* r : resettable)
        r->ResetOnGameEnd();
    LayerDefault& layer = LayerDefault::Default();
    layer.SetPlaying(false);
    layer.SetPlayerWon(true);
    MonoUI::Default().SetCurState(MonoUI::State::Win);
}

void MonoLevelController::ResetOnGameEnd() {
    std::vector<ActorBall*> balls;
    GetScene().FindObjectsOfType(balls);
    for (ActorBall* ball : balls)
        ball->Destroy(BallRemoval::LevelEnd);
}

void MonoLevelController::CheckContent(ContentCheck& check) const {
    std::vector<MonoLevelSection*> found;
    // Inactive sections are gathered as well, so the message can tell a level without sections
    // from one whose sections are all switched off.
    Owner().GetComponentsInChildren(found, true);
    if (std::none_of(found.begin(), found.end(), [this](const MonoLevelSection* section) {
            return ActiveWithin(*section, GetTransform());
        }))
        check.Error(found.empty()
                        ? "a level needs a section (a MonoLevelSection)"
                        : "a level needs a MonoLevelSection on an active object: play starts in it");
    // A NaN side fails both comparisons and is reported. A negative side must not pass, because
    // TickLate would hand std::clamp a lower bound above the upper one.
    const auto fits = [](float side) { return side >= 0.0f && side <= LevelLimits::maxFieldArea; };
    if (!fits(size.x) || !fits(size.y))
        check.FieldError("size", "the force-field rectangle's size must be from 0 to " +
                                     std::to_string(static_cast<int>(LevelLimits::maxFieldArea)) +
                                     " on each side");
}

void MonoLevelController::TickLate(float /*dt*/) {
    // A size of 10 and an offset of 2 on x allow -3 to 7, so a field at 8 returns to 7. The
    // vectors' y is the local z axis; the height is left alone.
    const Vec2 half = size * 0.5f;
    for (const auto& handle : forceFields) {
        MonoForceField* field = handle.Get();
        if (!field) continue;
        Transform& t = field->GetTransform();
        const Vec3 p = t.LocalPosition();
        Vec3 clamped = p;
        clamped.x = std::clamp(p.x, offset.x - half.x, offset.x + half.x);
        clamped.z = std::clamp(p.z, offset.y - half.y, offset.y + half.y);
        if (clamped != p) t.SetLocalPosition(clamped);
    }
}

}  // namespace Orrery::Source
