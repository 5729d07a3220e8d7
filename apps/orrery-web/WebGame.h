#pragma once
// The game as the page runs it: the SDL devices on the page's canvas, SDL_mixer sound (the browser
// lets it sound after the first tap), the game started on the saves folder, and one frame per call.
// A hidden page pauses the game with its pause panel, as losing focus does on the desktop. It logs
// the UI state and the level as they change, so the page's console tells where play stands.

#include <memory>
#include <string>

#include "backends/sdl/platform/SdlPlatform.h"
#include "engine/app/App.h"
#include "game/core/GameBoot.h"

namespace Orrery::Web {

class WebGame {
  public:
    /// The IndexedDB-backed folder of the saves and preferences.
    static constexpr const char* SaveFolder = "/saves";
    /// Where the packed assets are.
    static constexpr const char* Assets = "/assets";

    /// The game's own start: its scene on the saves folder, with saving off for the reason `savingOff`
    /// when it is not empty.
    static Source::GameBootOptions OwnBoot(const std::string& savingOff);

    /// Starts the game as `boot` says (OwnBoot, or a shared level's start).
    explicit WebGame(const Source::GameBootOptions& boot);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// Runs one frame of the real time since the previous one.
    void Frame();

    Sdl::SdlPlatform& Platform() noexcept { return *platform_; }
    Engine::App& GetApp() noexcept { return *app_; }
    /// The game's own frame time, smoothed (milliseconds of real time per frame).
    double FrameMilliseconds() const noexcept { return frameMilliseconds_; }
    /// The time a frame spends in the game's own code (simulation, drawing calls), smoothed; the GPU's
    /// and the browser's work are not in it.
    double BusyMilliseconds() const noexcept { return busyMilliseconds_; }

  private:
    static Sdl::SdlPlatformOptions PlatformOptions();

    /// Owned by the app, which owns the devices.
    Sdl::SdlPlatform* platform_ = nullptr;
    std::unique_ptr<Engine::App> app_;
    double last_ = 0.0;
    double frameMilliseconds_ = 0.0;
    double busyMilliseconds_ = 0.0;
    bool firstFrameShown_ = false;
    int loggedState_ = -1;
    int loggedLevel_ = -1;
};

/// The running game, or nullptr before it starts.
WebGame* Current() noexcept;

}  // namespace Orrery::Web
