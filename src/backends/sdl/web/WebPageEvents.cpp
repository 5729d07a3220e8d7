#include "backends/sdl/web/WebPageEvents.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/Log.h"

namespace Orrery::Sdl::Web {

namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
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
