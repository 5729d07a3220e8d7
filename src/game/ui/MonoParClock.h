#pragma once
// The HUD's clock against the level's par: the stars the run would earn if it ended now and the play
// time beside the par ("★★★ 6.2 / 8 s"), to the tenth of a second. Once a hint was shown in the level
// (LevelProgress::HintShown, until its next win) at most two stars, as the win will give. A level
// without a par shows the time alone.
//
//   {"type": "MonoParClock", "label": "./Clock/Value#RichTextLabel"}

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoLevelPar;

class MonoParClock : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoParClock, Engine::CachedBehaviour)

    Engine::Handle<Engine::RichTextLabel> label;

    /// Rewrites the label when the tenths, the stars, the level or the language changed.
    void Tick(float dt) override;

  private:
    /// Works out the line's text around the time for the level's par in the current language.
    void Frame(const MonoLevelPar* par);

    std::string beforeTime, afterTime, shown;
    int shownTenths = -1;
    int shownStars = -1;
    bool hinted = false;
    int shownLevel = -1;
    const MonoLevelPar* shownPar = nullptr;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
