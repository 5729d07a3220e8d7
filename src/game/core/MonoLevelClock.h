#pragma once
// Starts every run of a level on a fresh clock. When the UI enters play (the start button, a restart
// straight into play), the physics steps are realigned with the frames, so the balls of a level move on
// the same steps however long the game ran before it: a level plays the same whether it was reached
// from the one before, from the level select or from a saved game.

#include "engine/framework/CachedBehaviour.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Source {

class MonoLevelClock : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoLevelClock, Engine::CachedBehaviour)

    void HandleStateChanged(MonoUI::State state);

  protected:
    void HandleEnable() override;
    void HandleDisable() override;
};

}  // namespace Orrery::Source
