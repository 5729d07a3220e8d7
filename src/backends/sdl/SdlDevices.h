#pragma once
// The SDL backend's devices in one bundle for App: the window with its GL ES 3 context (SdlPlatform), the
// GL renderer drawing in it, SDL_mixer's output (or the silent headless device when no sound output opens),
// text measured with the renderer's fonts, and haptics (SDL's, or the page's vibrate in the browser).
//
//   Sdl::SdlDevices sdl = Sdl::MakeDevices(options);
//   Sdl::SdlPlatform& platform = sdl.platform;   // screenshots, the overlay, the renderer
//   Engine::App app(std::move(sdl.devices));

#include "backends/sdl/platform/SdlPlatform.h"
#include "engine/app/Devices.h"

namespace Orrery::Sdl {

/// The bundle and a typed view of its platform, valid while the bundle's devices live (in the App they
/// were handed to).
struct SdlDevices {
    Engine::Devices devices;
    SdlPlatform& platform;
};

/// Opens the window, the renderer and the sound output. Throws what SdlPlatform's constructor throws; a
/// sound output that does not open is only a warning.
SdlDevices MakeDevices(SdlPlatformOptions options = {});

}  // namespace Orrery::Sdl
