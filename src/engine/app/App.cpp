/*
 * Drives a scene and its layer through frames and ties the engine-wide device pointers to the
 * App's lifetime. The constructor installs its devices and remembers what they replace; the
 * destructor stops the scene and puts the old ones back. After Start, Run or a host calling
 * FrameNow feeds elapsed seconds to Frame. Frame turns them into scaled clock time, which
 * RunFixedSteps spends in whole physics steps, carrying the remainder in accumulator_ to the next
 * frame.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <string>

#include "engine/app/Physics2DRaycaster.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/FrameworkSettings.h"
#include "engine/ui/TextMetrics.h"

namespace Orrery::Engine {

namespace {
App*& CurrentApp() noexcept {
    static App* app = nullptr;
    return app;
}

// Runs in the constructor's initialiser list, before a device is installed, so a throw leaves the
// engine's pointers as they were.
Devices Checked(Devices devices) {
    const char* missing = !devices.platform   ? "a platform"
                          : !devices.renderer ? "a renderer"
                          : !devices.audio    ? "an audio device"
                          : !devices.text     ? "a text measurer"
                                              : nullptr;
    if (missing) throw EngineError(std::string("App: the backend's devices have no ") + missing);
    return devices;
}
}  // namespace

App::App(Devices devices) : devices_(Checked(std::move(devices))), scene_(std::make_unique<Scene>()) {
    previousAudio_ = Audio::SetDevice(devices_.audio.get());
    previousText_ = TextMetrics::Install(devices_.text.get());
    previousHaptics_ = Haptics::SetDevice(devices_.haptics.get());
    previousApp_ = CurrentApp();
    CurrentApp() = this;
    Time::Reset();
    Input::Reset();
    Runtime::ClearQuit();
}

App::~App() {
    Stop();
    // Whatever is left of the scene goes while its devices are still the engine's.
    scene_.reset();
    TextMetrics::Install(previousText_);
    Haptics::SetDevice(previousHaptics_);
    Audio::SetDevice(previousAudio_);
    if (CurrentApp() == this) CurrentApp() = previousApp_;
}

App* App::Current() noexcept {
    return CurrentApp();
}

void App::Start(std::unique_ptr<Scene> scene, std::unique_ptr<Layer> layer,
                const std::vector<DataAsset*>& dataAssets) {
    // The old layer and scene are torn down before their members are overwritten. `scene` must not
    // be null, as it is dereferenced below; a null layer is allowed and ends the method once the
    // assets are plugged.
    Stop();
    scene_ = std::move(scene);
    layer_ = std::move(layer);
    accumulator_ = 0.0;
    Physics2DRaycaster::AddTo(*scene_);
    Runtime::SetPlaying(true);
    for (DataAsset* asset : dataAssets)
        asset->Plug();
    if (!layer_) return;
    layer_->Setup();
    std::vector<CachedBehaviour*> behaviours;
    scene_->FindObjectsOfType(behaviours);
    for (CachedBehaviour* b : behaviours)
        b->Bind(*layer_);
}

void App::Stop() {
    if (layer_) layer_->Dispose();
    // The layer object is released only after this, so it still exists, though disposed, during
    // the teardown. The scene object stays, which keeps GetScene valid after Stop.
    if (scene_) scene_->Teardown();
    layer_.reset();
    Runtime::SetPlaying(false);
}

void App::RunFixedSteps(float dt) {
    Clock& clock = Time::Main();
    if (clock.realignFixedSteps) {
        accumulator_ = 0.0;
        clock.realignFixedSteps = false;
    }
    accumulator_ += dt;
    const double step = clock.fixedDeltaTime;
    // A little slack keeps float frame times that add up to whole steps from losing one.
    constexpr double slack = 1e-7;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The slack can
    // leave the accumulator just below zero, hence the reset at the end.
    while (accumulator_ + slack >= step && steps < clock.maxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        ++clock.fixedStepCount;
        clock.fixedTime += step;
        clock.inFixedStep = true;
        // Clears the flag when the iteration is left, even by an exception from a tick or a
        // system.
        struct Leave {
            Clock& c;
            ~Leave() { c.inFixedStep = false; }
        } leave{clock};
        if (layer_) layer_->TickFixedStep(clock.fixedDeltaTime);
        scene_->RunSystems(FramePhase::PhysicsStep, clock.fixedDeltaTime);
        scene_->Routines().ResumeFixedStep(clock.fixedStepCount);
    }
    if (accumulator_ >= step) accumulator_ = 0.0;  // the frame was too long: drop what the cap left over
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void App::Frame(double realSeconds) {
    Clock& clock = Time::Main();
    // Negative time counts as 0, and a long stall is cut before scaling: with a maximum of 0.1, a
    // 3 s frame at time scale 0.5 advances the game by 0.05.
    const float unscaled =
        static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(clock.maximumDeltaTime)));
    const float dt = unscaled * clock.timeScale;
    ++clock.frameCount;
    clock.unscaledDeltaTime = unscaled;
    clock.deltaTime = dt;
    clock.time += dt;
    clock.unscaledTime += unscaled;

    // A close request only sets the flag: this frame still runs to its end, and Run checks before
    // the next.
    if (!devices_.platform->Poll(Input::State(), Screen::State())) Runtime::Quit();
    RunFixedSteps(dt);

    scene_->RunStarts();
    scene_->RunSystems(FramePhase::BeforeUpdate, dt);
    if (layer_) layer_->TickFrame(dt);
    scene_->RunUpdates(dt);
    scene_->Routines().ResumeFrame(clock.frameCount, clock.time);
    scene_->RunSystems(FramePhase::AfterUpdate, dt);

    if (layer_) layer_->TickLateFrame(dt);
    scene_->RunLateUpdates(dt);
    scene_->RunSystems(FramePhase::AfterLateUpdate, dt);

    scene_->FlushDestroyed();
    devices_.platform->Present(*scene_, *devices_.renderer);
    if (onFrameEnd) onFrameEnd();
}

void App::FrameNow() {
    const double now = devices_.platform->Seconds();
    const double dt = lastSeconds_ < 0.0 ? 0.0 : now - lastSeconds_;
    lastSeconds_ = now;
    Frame(dt);
}

void App::Run(double fixedFrameTime) {
    // Keeps time spent before the loop out of the first measured frame.
    lastSeconds_ = devices_.platform->Seconds();
    while (!Runtime::QuitRequested()) {
        if (fixedFrameTime > 0.0)
            Frame(fixedFrameTime);
        else
            FrameNow();
        devices_.platform->WaitForNextFrame();
    }
}

}  // namespace Orrery::Engine
