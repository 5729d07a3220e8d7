/*
 * Polls the latest level result on each tick and rewrites the two labels when the result count or
 * the language differs from what was last shown. The static helpers turn the numbers into text.
 */
#include "game/ui/MonoWinResult.h"

#include <cstdio>

#include "engine/core/FieldTraits.h"
#include "game/core/MonoLevelResult.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoWinResult, "Orrery.Source.MonoWinResult") {
    type.Field("textResult", &MonoWinResult::textResult);
    type.Field("textStars", &MonoWinResult::textStars);
}

std::string MonoWinResult::StarsText(int stars) {
    if (stars <= 0) return {};
    std::string text;
    // Two stars give two filled and one outlined; more than three still give three filled.
    for (int i = 0; i < 3; ++i)
        text += i < stars ? "\u2605" : "\u2606";
    return text;
}

std::string MonoWinResult::SecondsText(float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(seconds));
    return buffer;
}

void MonoWinResult::Tick(float /*dt*/) {
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    if (!result || result->ResultCount() == 0) return;
    const std::string& language = LocalizationManager::Language();
    // Comparing the count rather than the values lets a replay with an identical result refresh
    // too. The initial -1 matches no count, so the first result gets through.
    if (result->ResultCount() == shownResult && language == shownLanguage) return;
    shownResult = result->ResultCount();
    // Stored before the lookup below. If that lookup loads the tables and changes the language,
    // the next tick sees the difference and writes the labels again.
    shownLanguage = language;
    if (RichTextLabel* text = textResult.Get())
        text->SetText(LocalizationManager::Localize(
            "win_result", {result->LastLevelIndex() + 1, SecondsText(result->LastSeconds())}));
    if (RichTextLabel* text = textStars.Get()) text->SetText(StarsText(result->LastStars()));
}

}  // namespace Orrery::Source
