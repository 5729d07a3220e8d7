/*
 * Writes the figures of the last finished level to whichever labels are set. Tick polls the result
 * count, the score and the language, and returns early while all three equal the values last
 * shown. When one differs, it records them and rewrites everything, using StarsText and
 * SecondsText for the parts that need building.
 */
#include "game/ui/MonoWinResult.h"

#include <cstdio>

#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "game/core/DataGameMain.h"
#include "game/core/MonoLevelPar.h"
#include "game/core/MonoLevelResult.h"
#include "game/core/MonoScoreRule.h"
#include "game/ui/LevelTexts.h"
#include "game/ui/localization/LocalizationManager.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoWinResult, "Orrery.Source.MonoWinResult") {
    type.Field("textResult", &MonoWinResult::textResult);
    type.Field("textStars", &MonoWinResult::textStars);
    type.Field("textPar", &MonoWinResult::textPar);
    type.Field("textScore", &MonoWinResult::textScore);
    type.Field("textScoreRule", &MonoWinResult::textScoreRule);
    type.Field("newBest", &MonoWinResult::newBest);
}

std::string MonoWinResult::StarsText(int stars) {
    // Without this, 0 would give three empty stars. For 2 the loop below gives two filled and one
    // empty.
    if (stars <= 0) return {};
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += i < stars ? "\u2605" : "\u2606";
    return text;
}

std::string MonoWinResult::SecondsText(float seconds) {
    char buffer[32];
    // Rounds to one decimal, so 12.34 becomes "12.3"; snprintf cuts an oversized number to the
    // buffer instead of running past it.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(seconds));
    return buffer;
}

void MonoWinResult::Tick(float /*dt*/) {
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    // Until a level has been finished the labels and the badge stay as they were authored.
    if (!result || result->ResultCount() == 0) return;
    const std::string& language = LocalizationManager::Language();
    const DataGameMain* data = DataGameMain::DefaultOrNull();
    const int score = data ? data->Scores() : 0;
    // A new result is known by the count, not by its figures, so a repeat with the same time still
    // refreshes. shownResult starts at -1, which lets the first result through.
    if (result->ResultCount() == shownResult && language == shownLanguage && score == shownScore) return;
    shownResult = result->ResultCount();
    shownLanguage = language;
    shownScore = score;
    const int level = result->LastLevelIndex();
    // The level index counts from 0, so index 0 is shown as level 1.
    if (RichTextLabel* text = textResult.Get())
        text->SetText(
            LocalizationManager::Localize("win_result", {level + 1, SecondsText(result->LastSeconds())}));
    if (RichTextLabel* text = textStars.Get()) text->SetText(StarsText(result->LastStars()));
    if (RichTextLabel* text = textPar.Get()) {
        const MonoLevelPar* par = LevelTexts::Par(level);
        // The empty text clears the par left from an earlier level.
        text->SetText(par ? LocalizationManager::Localize("win_par", {par->parSeconds}) : std::string());
    }
    if (RichTextLabel* text = textScore.Get())
        text->SetText(LocalizationManager::Localize("win_score", {score}));
    if (RichTextLabel* text = textScoreRule.Get()) {
        // Looked up after the early return, so the scene is searched only on a refresh and not on
        // every tick.
        const MonoScoreRule* rule = GetScene().FindObjectOfType<MonoScoreRule>();
        text->SetText(
            rule ? LocalizationManager::Localize("score_rule", {rule->pointsPerBall, rule->pointsPerSection})
                 : std::string());
    }
    // Set both ways, so a later result that is no best hides the badge again.
    if (SceneObject* badge = newBest.Get()) badge->SetActive(result->LastNewBest());
}

}  // namespace Orrery::Source
