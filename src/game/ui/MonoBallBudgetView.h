#pragma once
// The HUD's count of the balls the player may still lose on a level that has a MonoBallBudget, through a
// localized format ("Balls you can lose: {0}"); `view` is shown only on such a level.
//
//   {"type": "MonoBallBudgetView", "view": "./Budget", "label": "./Budget/Text#RichTextLabel",
//    "localizationKey": "balls_to_lose"}

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoBallBudgetView : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoBallBudgetView, Engine::CachedBehaviour)

    Engine::Handle<Engine::SceneObject> view;
    Engine::Handle<Engine::RichTextLabel> label;
    /// A format with the balls that may still be lost as {0}.
    std::string localizationKey = "balls_to_lose";

    void Tick(float dt) override;

  private:
    int shownRemaining = -1;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
