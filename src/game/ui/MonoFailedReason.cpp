/*
 * Watches the failure count on each tick and writes the last failure's reason into the label when
 * the count or the language has changed.
 */
#include "game/ui/MonoFailedReason.h"

#include "engine/core/FieldTraits.h"
#include "game/core/LevelFailure.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoFailedReason, "Orrery.Source.MonoFailedReason") {
    type.Field("label", &MonoFailedReason::label);
}

void MonoFailedReason::Tick(float /*dt*/) {
    RichTextLabel* text = label.Get();
    const int failure = LevelFailure::FailureCount();
    const std::string& language = LocalizationManager::Language();
    // Comparing the count, not the reason, also catches a second failure with the same key but
    // another number.
    if (!text || failure == 0 || (failure == shownFailure && language == shownLanguage)) return;
    shownFailure = failure;
    shownLanguage = language;
    text->SetText(LocalizationManager::Localize(LevelFailure::ReasonKey(), {LevelFailure::ReasonValue()}));
}

}  // namespace Orrery::Source
