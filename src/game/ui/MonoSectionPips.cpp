/*
 * Polls the current level every tick and redraws the pips when the section or the section count
 * differs from the last drawn pair. That pair guards the label and the view, while shownPips
 * separately guards the OnShown event. Enabling resets only the pair, so the label is redrawn but
 * unchanged pips are not reported twice.
 */
#include "game/ui/MonoSectionPips.h"

#include "engine/core/FieldTraits.h"
#include "game/core/MonoLevelController.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoSectionPips, "Orrery.Source.MonoSectionPips") {
    type.Field("view", &MonoSectionPips::view);
    type.Field("label", &MonoSectionPips::label);
}

std::string MonoSectionPips::PipsText(int current, int count) {
    if (count < 2) return {};
    std::string text;
    // With current 1 and count 3, dots 0 and 1 are filled and dot 2 is hollow.
    for (int i = 0; i < count; ++i)
        text += i <= current ? "\u25cf" : "\u25cb";
    return text;
}

Event<const std::string&>& MonoSectionPips::OnShown() noexcept {
    static Event<const std::string&> event;
    return event;
}

void MonoSectionPips::HandleEnable() {
    CachedBehaviour::HandleEnable();
    // No section count is -1, so the Tick below cannot take the pair for unchanged.
    shownCurrent = shownCount = -1;
    Tick(0.0f);
}

void MonoSectionPips::Tick(float /*dt*/) {
    RichTextLabel* text = label.Get();
    const MonoLevelController* level = MonoLevelController::Current();
    if (!text || !level) return;
    const int count = static_cast<int>(level->sections.size());
    const int current = level->curSectionIndex;
    if (current == shownCurrent && count == shownCount) return;
    shownCurrent = current;
    shownCount = count;
    std::string pips = PipsText(current, count);
    text->SetText(pips);
    SceneObject* shown = view.Get();
    (shown ? *shown : text->Owner()).SetActive(!pips.empty());
    // An empty optional differs from an empty string, so a first level without pips is still
    // reported.
    if (shownPips == pips) return;
    shownPips = std::move(pips);
    OnShown().Invoke(*shownPips);
}

}  // namespace Orrery::Source
