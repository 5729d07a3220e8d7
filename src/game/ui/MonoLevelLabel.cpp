/*
 * Polls the current level and language every Tick and rewrites the label only when one of them
 * differs from what it last showed. The text is a guest level's own title where there is one,
 * otherwise the localized format.
 */
#include "game/ui/MonoLevelLabel.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "game/core/IGuestLevel.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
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
    if (!layer || !text) return;
    const int level = layer->CurLevelIndex();
    const std::string& language = LocalizationManager::Language();
    // shownLevel starts at -1, so the first Tick with a level of 0 or above gets past this and
    // writes the label.
    if (level == shownLevel && language == shownLanguage) return;
    shownLevel = level;
    shownLanguage = language;
    // A level played beside the game's own goes by its own title.
    const MonoLevelController* ctrl = level >= 0 && level < static_cast<int>(layer->levels.size())
                                          ? layer->levels[static_cast<std::size_t>(level)].levelCtrl.Get()
                                          : nullptr;
    if (const IGuestLevel* guest = ctrl ? ctrl->Owner().GetComponent<IGuestLevel>() : nullptr) {
        text->SetText(guest->Title());
        return;
    }
    // The index is 0-based and players count from 1, so level 0 is shown as 1. An index outside
    // the list also ends here, having no controller to ask.
    text->SetText(LocalizationManager::Localize(localizationKey, {level + 1}));
}

}  // namespace Orrery::Source
