#pragma once
// Shows its children (a tutorial arrow, say) while the game is in play, until the player's first
// successful drag of a force field:
// the first time a dragged field is let go somewhere else than where it was picked, the object is
// switched off, and the preferences store remembers it ("TutorialDragDone"), so later launches never
// show it again.

#include <string_view>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/camera_input/FieldDragWatch.h"

namespace Orrery::Source {

class MonoTutorialUntilDrag : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoTutorialUntilDrag, Engine::CachedBehaviour)

    static constexpr std::string_view SaveKeyTutorialDragDone = "TutorialDragDone";

    void Tick(float dt) override;

  protected:
    /// Switches the object off at once when the drag was learnt in an earlier launch.
    void Setup() override;

  private:
    FieldDragWatch drags;
};

}  // namespace Orrery::Source
