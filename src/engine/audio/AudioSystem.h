#pragma once
// Keeps the audio device in step with the frame loop: once per frame, after the late updates, the device
// is given the frame's real time, so sounds end after their clip's duration whatever the time scale.
// Created by the first audio source of a scene. Allocation-free.

#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class AudioSystem final : public SceneSystem {
  public:
    explicit AudioSystem(Scene& scene) : SceneSystem(scene) {}

    /// After the other late systems (animators, UI), so the sounds they start begin with this frame.
    int Order() const noexcept override { return 1000; }
    void Run(FramePhase phase, float dt) override;
};

}  // namespace Orrery::Engine
