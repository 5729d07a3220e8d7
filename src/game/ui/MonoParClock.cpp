#include "game/ui/MonoParClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/FieldTraits.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/core/MonoLevelPar.h"
#include "game/core/MonoLevelResult.h"
#include "game/hint/MonoHintGhost.h"
#include "game/ui/LevelTexts.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoParClock, "Orrery.Source.MonoParClock") {
    type.Field("label", &MonoParClock::label);
}

namespace {
// Stands for the time in a localized line, so that the line is worked out once and the time written
// into it at every tenth without a new string.
constexpr std::string_view TimeMark = "\x1f";
}  // namespace

void MonoParClock::Frame(const MonoLevelPar* par) {
    const std::string line = par ? LocalizationManager::Localize("hud_par_time", {TimeMark, par->parSeconds})
                                 : LocalizationManager::Localize("hud_time", {TimeMark});
    const std::size_t mark = line.find(TimeMark);
    beforeTime = line.substr(0, mark);
    afterTime = mark == std::string::npos ? std::string() : line.substr(mark + TimeMark.size());
    shown.reserve(64);
}

void MonoParClock::Tick(float /*dt*/) {
    RichTextLabel* text = label.Get();
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    if (!text || !layer || !result) return;
    const float seconds = result->PlaySeconds();
    // A hair over, so that a time summed from frame steps (39.9999 tenths) shows the tenth it has reached.
    const int tenths = static_cast<int>(std::floor(seconds * 10.0f + 1e-3f));
    const int level = layer->CurLevelIndex();
    const MonoLevelPar* par = LevelTexts::Par(level);
    const std::string& language = LocalizationManager::Language();
    const bool framed = level == shownLevel && par == shownPar && language == shownLanguage;
    // Whether a hint was shown, read from the save for a new level or run (the time went back) and
    // followed from the ghost in between: the save is not read every frame.
    if (!framed || tenths < shownTenths) hinted = LevelProgress::HintShown(level);
    if (const MonoHintGhost* ghost = MonoHintGhost::DefaultOrNull(); ghost && ghost->Playing()) hinted = true;
    // The stars of the time itself, as the win will rate it (capped after a hint), not of the tenth shown.
    int stars = par ? par->StarsFor(seconds) : 0;
    if (hinted) stars = std::min(stars, LevelProgress::MaxStarsAfterHint);
    if (framed && tenths == shownTenths && stars == shownStars) return;
    if (!framed) {
        Frame(par);
        shownLevel = level;
        shownPar = par;
        shownLanguage = language;
    }
    shownTenths = tenths;
    shownStars = stars;
    // Written into one kept string: the clock changes ten times a second and allocates nothing.
    shown.clear();
    for (int i = 0; par && i < 3; ++i)
        shown += i < stars ? "\u2605" : "\u2606";
    if (par) shown += ' ';
    shown += beforeTime;
    char time[16];
    const int written = std::snprintf(time, sizeof time, "%d.%d", tenths / 10, tenths % 10);
    shown.append(time, static_cast<std::size_t>(std::max(written, 0)));
    shown += afterTime;
    text->SetText(shown);
}

}  // namespace Orrery::Source
