#pragma once
// A label that shows the current level's 1-based number through a localized format ("Level {0}"),
// refreshed when the level or the language changes. The HUD and the main menu carry one.
//
//   {"type": "MonoLevelLabel", "label": ".#RichTextLabel", "localizationKey": "level_n"}

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoLevelLabel : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoLevelLabel, Engine::CachedBehaviour)

    Engine::Handle<Engine::RichTextLabel> label;
    /// A format with the level number as {0}.
    std::string localizationKey = "level_n";

    void Tick(float dt) override;

  private:
    int shownLevel = -1;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
