#pragma once
// The one owner of the frame loop. Per frame, with the real frame time capped and scaled:
//   1. poll input;
//   2. physics steps (fixed step, at most maxStepsPerFrame): TickFixed on the layer's update engine and
//      services, the PhysicsStep systems (apply moves, step, deliver contacts), routines waiting for a
//      physics step;
//   3. behaviour starts, BeforeUpdate systems (UI pointer events), Tick on the update engine and
//      services, engine updates, routines waiting for a frame or for seconds, AfterUpdate systems
//      (tweening);
//   4. TickLate on the update engine and services, engine late updates (transform constraints);
//   5. AfterLateUpdate systems (camera rig, animators, UI layout);
//   6. objects destroyed during the frame are destroyed;
//   7. present.
// Same inputs and the same fixed frame time give the same run.
//
// The App owns the backend's devices (Devices.h) and makes its audio device and text measurer the
// engine's for its lifetime. Frame never blocks, so a host loop that cannot block (a browser's) can call
// FrameNow once per callback; Run is the blocking loop of the desktop and headless runs.

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/Devices.h"
#include "engine/app/Platform.h"
#include "engine/framework/DataAsset.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

class App {
  public:
    /// Takes the backend's devices (every one must be present: EngineError otherwise) and installs the
    /// audio device and the text measurer until the App is destroyed. An App made while another lives
    /// (a headless run inside a program, between two of its scenes) is Current until it goes, and the
    /// other one again after it.
    explicit App(Devices devices);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The running application, or nullptr.
    static App* Current() noexcept;

    IPlatform& Platform() noexcept { return *devices_.platform; }
    ISceneRenderer& Renderer() noexcept { return *devices_.renderer; }
    IAudioDevice& AudioDevice() noexcept { return *devices_.audio; }
    /// The running scene (an empty one before Start).
    Scene& GetScene() noexcept { return *scene_; }
    Layer* GetLayer() noexcept { return layer_.get(); }

    /// Starts a scene: takes ownership, plugs the data assets in order, runs the layer's Setup, then binds
    /// every cached behaviour on active objects (tree order) to the layer.
    void Start(std::unique_ptr<Scene> scene, std::unique_ptr<Layer> layer,
               const std::vector<DataAsset*>& dataAssets = {});
    /// Disposes of the layer and its services, then destroys the scene's objects.
    void Stop();

    /// Runs one frame of `realSeconds`.
    void Frame(double realSeconds);
    /// Runs one frame as long as the real time since the previous FrameNow (0 for the first).
    void FrameNow();
    /// Runs frames until quit; a positive `fixedFrameTime` makes every frame that long (headless runs).
    void Run(double fixedFrameTime = 0.0);

    /// Called at the end of every frame (traces, scripted input).
    std::function<void()> onFrameEnd;

  private:
    void RunFixedSteps(float dt);

    // Declared first, destroyed last: the scene's sources and labels may use the devices to the end.
    Devices devices_;
    App* previousApp_ = nullptr;
    IAudioDevice* previousAudio_ = nullptr;
    const ITextMeasurer* previousText_ = nullptr;
    IHaptics* previousHaptics_ = nullptr;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Layer> layer_;
    double accumulator_ = 0.0;
    double lastSeconds_ = -1.0;
};

}  // namespace Orrery::Engine
