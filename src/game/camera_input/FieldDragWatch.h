#pragma once
// Watches the player's drags of force fields, frame by frame: tells when a field that was picked is let
// go somewhere else than where it was picked (less than half a unit away is a touch, not a drag).

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {
class Scene;
}

namespace Orrery::Source {

class MonoForceField;
class MonoPlayerController;

class FieldDragWatch {
  public:
    /// Call once a frame; returns the field let go this frame after a real drag, or nullptr.
    MonoForceField* Update(Engine::Scene& scene);

  private:
    Engine::Handle<MonoPlayerController> player_;
    Engine::Handle<MonoForceField> dragged_;
    Engine::Vec3 pickedAt_{0.0f};
};

}  // namespace Orrery::Source
