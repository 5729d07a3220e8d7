#include "game/ui/MonoParClock.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelPar.h"
#include "game/core/MonoLevelResult.h"
#include "game/ui/LevelTexts.h"
#include "game/ui/MonoWinResult.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoParClock, "Orrery.Source.MonoParClock") {
    type.Field("label", &MonoParClock::label);
}

void MonoParClock::Tick(float /*dt*/) {
    RichTextLabel* text = label.Get();
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    if (!text || !layer || !result) return;
    const float seconds = result->PlaySeconds();
    // Tenths as shown: the stars change with the shown time, never a tenth before or after it.
    const int tenths = static_cast<int>(std::floor(seconds * 10.0f));
    const int level = layer->CurLevelIndex();
    const std::string& language = LocalizationManager::Language();
    if (tenths == shownTenths && level == shownLevel && language == shownLanguage) return;
    shownTenths = tenths;
    shownLevel = level;
    shownLanguage = language;
    const float shown = static_cast<float>(tenths) / 10.0f;
    const std::string time = MonoWinResult::SecondsText(shown);
    const MonoLevelPar* par = LevelTexts::Par(level);
    text->SetText(par ? MonoWinResult::StarsText(par->StarsFor(shown)) + " " +
                            LocalizationManager::Localize("hud_par_time", {time, par->parSeconds})
                      : LocalizationManager::Localize("hud_time", {time}));
}

}  // namespace Orrery::Source
