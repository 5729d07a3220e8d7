/*
 * Plays rumble pulses through SDL on a game controller or, failing that, a haptic device. Nothing
 * is opened at construction: each Pulse of positive length calls Open, which keeps the current
 * device or scans again, so a device plugged in while none is open is found at the next pulse. At
 * most one of controller_ and haptic_ is set. Emscripten builds get WebHaptics instead.
 */
#include "backends/sdl/haptics/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include "backends/sdl/web/WebHaptics.h"
#endif

namespace Orrery::Sdl {

using Engine::Log;

namespace {
// Shared by start and stop, so the destructor releases exactly the subsystems the constructor
// took.
constexpr Uint32 Systems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
}  // namespace

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(Systems) != 0) {
        Log::Info(std::string("haptics: none, SDL's haptic system cannot start: ") + SDL_GetError());
        return;
    }
    started_ = true;
}

SdlHaptics::~SdlHaptics() {
    Close();
    if (started_) SDL_QuitSubSystem(Systems);
}

void SdlHaptics::Close() noexcept {
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    controller_ = nullptr;
    haptic_ = nullptr;
}

bool SdlHaptics::Open() noexcept {
    if (!started_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (haptic_) return true;
    // Reached with a detached controller or with nothing open; the old handle is closed before
    // another is stored.
    Close();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller)) {
            controller_ = controller;
            const char* name = SDL_GameControllerName(controller);
            name_ = std::string("SDL rumble on ") + (name ? name : "a game controller");
            return true;
        }
        if (controller) SDL_GameControllerClose(controller);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic && SDL_HapticRumbleInit(haptic) == 0) {
            haptic_ = haptic;
            const char* name = SDL_HapticName(i);
            name_ = std::string("SDL haptic ") + (name ? name : "device");
            return true;
        }
        if (haptic) SDL_HapticClose(haptic);
    }
    name_ = "SDL, no vibration";
    return false;
}

bool SdlHaptics::Available() const noexcept {
    // Opens nothing: a joystick without rumble counts too, so Pulse may still find no device.
    return started_ && (controller_ || haptic_ || SDL_NumHaptics() > 0 || SDL_NumJoysticks() > 0);
}

void SdlHaptics::Pulse(float strength, int milliseconds) noexcept {
    if (milliseconds <= 0 || !Open()) return;
    const float level = std::clamp(strength, 0.0f, 1.0f);
    const auto ms = static_cast<Uint32>(milliseconds);
    if (controller_) {
        // Scales to the motors' 16-bit range: 0.5 gives 32767, the fraction dropped.
        const auto motor = static_cast<Uint16>(level * 0xFFFF);
        SDL_GameControllerRumble(controller_, motor, motor, ms);
    } else if (haptic_) {
        SDL_HapticRumblePlay(haptic_, level, ms);
    }
}

std::unique_ptr<Engine::IHaptics> OpenHaptics() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<Web::WebHaptics>();
#else
    return std::make_unique<SdlHaptics>();
#endif
}

}  // namespace Orrery::Sdl
