#pragma once
// Per-scene engine systems (physics world, tweening, animation, camera rig, UI events and layout) that
// the frame loop drives at fixed points of the frame. A system is created on first use and lives as
// long as its scene.

namespace Orrery::Engine {

class Scene;

enum class FramePhase {
    /// After behaviour starts, before the per-frame ticks: UI pointer events, so that the frame's ticks
    /// already see what the pointer did.
    BeforeUpdate,
    /// Inside each physics step, after the fixed-step ticks: apply moves, step, deliver contacts.
    PhysicsStep,
    /// After the per-frame ticks and routines (the tweening library advances here).
    AfterUpdate,
    /// After the late ticks: camera rig, animators, UI layout.
    AfterLateUpdate,
};

class SceneSystem {
  public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    /// Systems run in ascending order within a phase.
    virtual int Order() const noexcept { return 0; }
    virtual void Run(FramePhase /*phase*/, float /*dt*/) {}
    /// Called before the scene's objects are destroyed at teardown.
    virtual void OnSceneTeardown() {}

    Scene& GetScene() const noexcept { return scene_; }

  private:
    Scene& scene_;
};

}  // namespace Orrery::Engine
