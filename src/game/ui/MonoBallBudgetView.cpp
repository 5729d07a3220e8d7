/*
 * Looks up the current level's ball budget on each tick, shows or hides the view to match, and
 * rewrites the label when the count or the language differs from what was last written.
 */
#include "game/ui/MonoBallBudgetView.h"

#include "engine/core/FieldTraits.h"
#include "game/core/MonoBallBudget.h"
#include "game/core/MonoLevelController.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoBallBudgetView, "Orrery.Source.MonoBallBudgetView") {
    type.Field("view", &MonoBallBudgetView::view);
    type.Field("label", &MonoBallBudgetView::label);
    type.Field("localizationKey", &MonoBallBudgetView::localizationKey);
}

void MonoBallBudgetView::Tick(float /*dt*/) {
    const MonoLevelController* level = MonoLevelController::Current();
    const MonoBallBudget* budget = level ? level->Owner().GetComponent<MonoBallBudget>() : nullptr;
    if (SceneObject* shown = view.Get(); shown && shown->ActiveSelf() != (budget != nullptr))
        shown->SetActive(budget != nullptr);
    RichTextLabel* text = label.Get();
    if (!budget || !text) return;
    const int remaining = budget->Remaining();
    const std::string& language = LocalizationManager::Language();
    // The remembered pair outlives a level change: if the next level also has 3 left, the label
    // already reads 3 and needs no new text. The language is compared too, since the same count
    // then needs other words.
    if (remaining == shownRemaining && language == shownLanguage) return;
    shownRemaining = remaining;
    shownLanguage = language;
    text->SetText(LocalizationManager::Localize(localizationKey, {remaining}));
}

}  // namespace Orrery::Source
