#pragma once
// The layer's object pool: makes copies of template objects and takes them back. Pool number 0
// destroys what it is given (the game never keeps released objects around).

#include "engine/core/Math.h"

namespace Orrery::Engine {

class Scene;
class SceneObject;
class Transform;
class Template;

class ObjectPool {
  public:
    explicit ObjectPool(Scene& scene) : scene_(&scene) {}

    /// A copy of `source` at a world position and rotation (an all-zero rotation means none).
    SceneObject& Spawn(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent = nullptr);
    SceneObject& Spawn(const Template& source, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// Hands an object back; pool 0 destroys it at the end of the frame.
    void Release(SceneObject& object, int poolNumber = 0);

  private:
    Scene* scene_;
};

}  // namespace Orrery::Engine
