#pragma once
// Scene-wide drawing settings: the sky drawn behind everything by cameras that clear to the sky.
// One per scene: scene.System<RenderSettings>().

#include "engine/core/ChangeStamp.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class RenderSettings final : public SceneSystem {
  public:
    explicit RenderSettings(Scene& scene) : SceneSystem(scene) {}

    /// The sky material, or nullptr for none (cameras that clear to the sky then use their background
    /// colour). A Sky-shaded material draws its gradient; any other material its colour.
    Material* Skybox() const noexcept { return skybox_.Get(); }
    /// Held weakly: assets outlive scenes, and a material that is gone reads as none.
    void SetSkybox(Material* material) noexcept {
        if (skybox_.Get() != material) {
            skybox_.Reset(material);
            ChangeStamp::Next();
        }
    }

  private:
    Handle<Material> skybox_;
};

}  // namespace Orrery::Engine
