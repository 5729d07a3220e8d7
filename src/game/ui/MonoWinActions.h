#pragma once
// The win panel's ways on besides its continue button (which still goes to the main menu): "Next level"
// starts the next level and opens its intro card at once, and "Try again", shown only when the win earned
// fewer than three stars against the level's par, starts the same level again the same way. Both go
// through LevelEntry; a scene without an intro card begins play straight away.
//
//   {"type": "MonoWinActions", "buttonNext": "./Card/ButtonNextLevel#Button",
//    "buttonTryAgain": "./Card/ButtonTryAgain#Button"}
// Try-again comes last on the card, so that hiding it leaves no gap.

#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/Button.h"

namespace Orrery::Source {

class MonoWinActions : public Engine::CachedBehaviour, public Engine::ITick, public Engine::IContentCheck {
    ORRERY_TYPE(MonoWinActions, Engine::CachedBehaviour)

    Engine::Handle<Engine::Button> buttonNext;
    /// Hidden after a three-star win (and for a level without a par).
    Engine::Handle<Engine::Button> buttonTryAgain;

    void HandleButtonNextClick();
    void HandleButtonTryAgainClick();
    /// Shows or hides the try-again button for the last result.
    void Tick(float dt) override;
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Setup() override;

  private:
    /// The new level's intro card, or play at once without one.
    void Begin();
};

}  // namespace Orrery::Source
