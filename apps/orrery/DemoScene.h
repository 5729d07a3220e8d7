#pragma once
// The desktop app's stand-in scene until the game scene loads: a walled floor, balls rolling down it
// from a spawner to a receiver, a force field with its push arrow, a flag sprite and the sky. Built in
// code, with a HUD (level, score, progress bar, a button that pauses the rolling); it shows that every part
// of the drawing pipeline works.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Orrery::Engine {
class Scene;
}

namespace Orrery::Desktop {

struct DemoOptions {
    /// Balls rolling on the floor.
    int balls = 7;
    /// Image for the flag (relative to the assets folder); empty: a plain coloured flag.
    std::string flagTexture;
};

/// The assets the demo's renderers draw with. Keep it alive while the scene draws (renderers hold
/// assets weakly).
class DemoScene {
  public:
    /// Builds the demo into `scene`.
    DemoScene(Engine::Scene& scene, const DemoOptions& options = {});

    /// Names of objects tests look for.
    static constexpr const char* FloorName = "Floor";
    static constexpr const char* BallTag = "Ball";

  private:
    void BuildHud(Engine::Scene& scene);
    Engine::Material& NewMaterial(Engine::Color color, bool transparent = false);

    std::vector<std::unique_ptr<Engine::Material>> materials_;
    std::unique_ptr<Engine::Sprite> flag_;
};

}  // namespace Orrery::Desktop
