/*
 * Passes spawning and releasing straight to the scene, so each Spawn makes a fresh copy and the
 * pool itself holds no objects. A template is spawned by copying its root object.
 */
#include "engine/framework/ObjectPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace Orrery::Engine {

SceneObject& ObjectPool::Spawn(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent) {
    return scene_->Instantiate(source, position, rotation, parent);
}

SceneObject& ObjectPool::Spawn(const Template& source, Vec3 position, Quat rotation, Transform* parent) {
    return Spawn(source.Root(), position, rotation, parent);
}

void ObjectPool::Release(SceneObject& object, int /*poolNumber*/) {
    // Every pool number destroys: released objects are never reused.
    scene_->Destroy(object);
}

}  // namespace Orrery::Engine
