#pragma once
// A template object (the ball, for example): a prototype subtree kept in a scene of its own, where
// nothing runs. Copies are made with Scene::Instantiate or the layer's object pool.

#include <memory>

#include "engine/core/Asset.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

class Template : public Asset {
    ORRERY_TYPE(Template, Asset)

    Template();
    ~Template() override;

    /// The template scene that holds the prototype; build the prototype's objects in it.
    Scene& Prototypes() noexcept { return *scene_; }
    /// The prototype's root object (the first root of the template scene).
    SceneObject& Root() const;

  private:
    std::unique_ptr<Scene> scene_;
};

}  // namespace Orrery::Engine
