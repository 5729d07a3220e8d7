/*
 * Connects the win panel's two buttons to the choice of level and the start of play. Each click
 * handler first has LevelEntry set the level on the game layer and then calls Begin, which opens
 * the intro card or starts play. Separately, Tick polls the last result to decide whether the
 * try-again button is visible.
 */
#include "game/ui/MonoWinActions.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/MonoLevelResult.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoWinActions, "Orrery.Source.MonoWinActions") {
    type.Field("buttonNext", &MonoWinActions::buttonNext);
    type.Field("buttonTryAgain", &MonoWinActions::buttonTryAgain);
}

void MonoWinActions::Setup() {
    if (Button* b = buttonNext.Get())
        b->OnClick() += Action::Member<&MonoWinActions::HandleButtonNextClick>(this);
    if (Button* b = buttonTryAgain.Get())
        b->OnClick() += Action::Member<&MonoWinActions::HandleButtonTryAgainClick>(this);
    // Settles the try-again button's visibility at once instead of leaving it as authored until
    // the next tick.
    Tick(0.0f);
}

void MonoWinActions::CheckContent(ContentCheck& check) const {
    // Only this button is required; Setup and Tick both pass over a missing try-again button.
    if (!buttonNext.Get()) check.FieldError("buttonNext", "the next-level button is not set");
}

void MonoWinActions::Tick(float /*dt*/) {
    Button* again = buttonTryAgain.Get();
    if (!again) return;
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    // No result yet counts as 0 stars, which hides the button just as 3 does; only 1 or 2 show it.
    const int stars = result && result->ResultCount() > 0 ? result->LastStars() : 0;
    const bool show = stars > 0 && stars < 3;
    if (again->Owner().ActiveSelf() != show) again->Owner().SetActive(show);
}

void MonoWinActions::HandleButtonNextClick() {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    // Thrown before anything changes, so Begin cannot open play for a level that was never set.
    if (!layer) throw EngineError(ToString() + ": there is no game layer");
    LevelEntry::Next(*layer);
    Begin();
}

void MonoWinActions::HandleButtonTryAgainClick() {
    LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) throw EngineError(ToString() + ": there is no game layer");
    LevelEntry::Again(*layer);
    Begin();
}

void MonoWinActions::Begin() {
    if (MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull()) {
        // The fallback runs the start menu's own click handler, as if its start button had been
        // pressed; with neither object in the scene, Begin does nothing.
        intro->Show();
    } else if (MonoPanelStartMenu* start = GetScene().FindObjectOfType<MonoPanelStartMenu>()) {
        start->HandleButtonStartClick();
    }
}

}  // namespace Orrery::Source
