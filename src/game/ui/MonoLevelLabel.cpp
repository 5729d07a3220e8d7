/*
 * Polls the level index and the language each tick and rewrites the label only when one of them
 * differs from what was last shown, so no change event is needed.
 */
#include "game/ui/MonoLevelLabel.h"

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelLabel, "Orrery.Source.MonoLevelLabel") {
    type.Field("label", &MonoLevelLabel::label);
    type.Field("localizationKey", &MonoLevelLabel::localizationKey);
}

void MonoLevelLabel::Tick(float /*dt*/) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    RichTextLabel* text = label.Get();
    // Leaving before the shown values are stored keeps the update pending until both the layer and
    // the label exist.
    if (!layer || !text) return;
    const int level = layer->CurLevelIndex();
    const std::string& language = LocalizationManager::Language();
    if (level == shownLevel && language == shownLanguage) return;
    shownLevel = level;
    shownLanguage = language;
    // The index counts from 0, so index 4 fills the format with 5.
    text->SetText(LocalizationManager::Localize(localizationKey, {level + 1}));
}

}  // namespace Orrery::Source
