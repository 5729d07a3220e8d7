#pragma once
// The root of a generated level played in the game (the daily level, an endless level): added when the
// level is built (GuestLevel), never authored. It holds what the generator made besides the level's
// objects (its solution, its difficulty), its title, and takes the level's wins (IGuestLevel) for
// whoever plays it, so that they never count as the game's own levels' progress.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/IGuestLevel.h"
#include "game/levelgen/LevelRating.h"

namespace Orrery::Source {

class MonoGeneratedLevel : public Engine::Component, public IGuestLevel {
    ORRERY_TYPE(MonoGeneratedLevel, Engine::Component)

    /// The solution script's text (the headless runner's autoplay plays it).
    std::string solutionText;
    LevelRating rating;
    /// The title: a localization key and the text that fills its "{0}".
    std::string titleKey = "daily_level";
    std::string titleArgument;
    /// Called with each win.
    std::function<void(float seconds, int stars)> onWin;

    void RecordWin(float seconds, int stars) override {
        if (onWin) onWin(seconds, stars);
    }
    std::string Title() const override;
};

}  // namespace Orrery::Source
