#include "backends/sdl/web/WebPageEvents.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/Log.h"

namespace Orrery::Sdl::Web {

namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // A hidden page gets no frames, so the game hears of it only when it is shown again; the sound
    // output, which plays from the browser's audio callbacks, is held here and now.
    EM_ASM(
        {
            var audio = Module.SDL2 && Module.SDL2.audioContext;
            if (audio) $0 ? audio.suspend() : audio.resume();
        },
        event->hidden);
    SDL_Event e{};
    e.type = event->hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    if (SDL_PushEvent(&e) < 0)
        Engine::Log::Error(std::string("page: the visibility change is lost: ") + SDL_GetError());
    return EM_FALSE;
}

}  // namespace

void ForwardPageVisibility() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

}  // namespace Orrery::Sdl::Web
