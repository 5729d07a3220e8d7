#pragma once
// The par time of a level, on the level's root object next to its MonoLevelController: a win within it
// earns three stars, within twice it two, any later win one. A level without it shows no stars.

#include "engine/content/ContentCheck.h"
#include "engine/scene/Component.h"

namespace Orrery::Source {

class MonoLevelPar : public Engine::Behaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoLevelPar, Engine::Behaviour)

    /// Seconds of play (from the start button to the win) that earn three stars; above 0.
    float parSeconds = 0.0f;

    /// Stars for a win after `seconds` of play: 3 within the par, 2 within twice it, else 1.
    int StarsFor(double seconds) const noexcept;
    void CheckContent(Engine::ContentCheck& check) const override;
};

}  // namespace Orrery::Source
