#pragma once
// Watches which force field the player holds, frame by frame, as the player controller sees it: tells
// when one is picked up and when it is let go (a field dropped and another picked in one frame is both).

#include "engine/core/Object.h"

namespace Orrery::Engine {
class Scene;
}

namespace Orrery::Source {

class MonoForceField;
class MonoPlayerController;

class HeldFieldWatch {
  public:
    struct Change {
        bool pickedUp = false;
        bool letGo = false;
    };
    /// Call once a frame. The scene's player controller is looked up until there is one, then kept.
    Change Update(Engine::Scene& scene);

  private:
    Engine::Handle<MonoPlayerController> player_;
    Engine::Handle<MonoForceField> held_;
};

}  // namespace Orrery::Source
