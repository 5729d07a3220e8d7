#pragma once
// The win panel's result: the level's number and the time taken on one label, the stars earned against
// the level's par on another (none for a level without a par), and, where the panel has them, the par,
// the run's score and how it is made, and a badge shown when the time is the level's new best. Refreshed for
// every new result of MonoLevelResult, every change of the score and when the language changes.

#include <string>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RichTextLabel.h"

namespace Orrery::Source {

class MonoWinResult : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoWinResult, Engine::CachedBehaviour)

    /// "Level {0} · {1} s".
    Engine::Handle<Engine::RichTextLabel> textResult;
    Engine::Handle<Engine::RichTextLabel> textStars;
    /// "Par {0} s"; empty for a level without a par.
    Engine::Handle<Engine::RichTextLabel> textPar;
    /// "Score {0}".
    Engine::Handle<Engine::RichTextLabel> textScore;
    /// How the score is made, from the scene's MonoScoreRule ("{0} a ball home, {1} a section").
    Engine::Handle<Engine::RichTextLabel> textScoreRule;
    /// Shown for a new best time only.
    Engine::Handle<Engine::SceneObject> newBest;

    void Tick(float dt) override;

    /// Stars as text: `stars` filled and the rest of three empty; empty for 0.
    static std::string StarsText(int stars);
    /// Seconds with one decimal ("12.4").
    static std::string SecondsText(float seconds);

  private:
    int shownResult = -1;
    int shownScore = -1;
    std::string shownLanguage;
};

}  // namespace Orrery::Source
