#pragma once
// The scene's camera rig: knows the live virtual cameras and, once per frame after the late updates,
// lets every live camera brain move its camera to the winning one. Created on first use.

#include <span>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class VirtualCamera;
class CameraBrain;

class CameraRigSystem final : public SceneSystem {
  public:
    explicit CameraRigSystem(Scene& scene);

    /// Ahead of the other after-late-update systems (animators, UI layout), which may read the camera.
    int Order() const noexcept override { return -100; }
    void Run(FramePhase phase, float dt) override;

    /// The live virtual camera with the highest priority (on a tie, the one that went live last), or
    /// nullptr when none is live.
    VirtualCamera* Winner() const noexcept;
    /// Live virtual cameras in the order they went live (transient).
    std::span<VirtualCamera* const> LiveCameras() const noexcept { return cameras_; }

  private:
    friend class VirtualCamera;
    friend class CameraBrain;
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera) noexcept;
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain) noexcept;

    // Members leave in their OnDisable, so no pointer here outlives its target.
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
};

}  // namespace Orrery::Engine
