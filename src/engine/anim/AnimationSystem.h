#pragma once
// Advances the animation players and animators of a scene once per frame, after the late updates
// (FramePhase::AfterLateUpdate), on scaled time. Behaviours register while they are enabled.

#include <cstddef>

#include "engine/core/TickList.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class AnimatedBehaviour;

class AnimationSystem final : public SceneSystem {
  public:
    explicit AnimationSystem(Scene& scene) : SceneSystem(scene) {}

    /// The animation system of `scene`, created on first use.
    static AnimationSystem& Of(Scene& scene);

    void Add(AnimatedBehaviour& behaviour);
    void Remove(AnimatedBehaviour& behaviour) noexcept;
    /// Registered behaviours.
    std::size_t Count() const noexcept { return behaviours_.Count(); }

    /// After the camera rig, before the UI layout (which may read animated rectangles).
    int Order() const noexcept override { return 100; }
    void Run(FramePhase phase, float dt) override;

  private:
    TickList<AnimatedBehaviour> behaviours_;
};

}  // namespace Orrery::Engine
