/*
 * Turns the browser's page lifecycle events into SDL background and foreground events. The
 * JavaScript listeners funnel through tell, which drops repeats, holds or resumes the audio
 * context and calls OrreryPageHidden, which queues the SDL event for the application's event loop.
 */
#include "backends/sdl/web/WebPageEvents.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"

namespace {

// clang-format off
EM_JS(void, OrreryListenToPage, (), {
    var audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
    var hidden = null;
    var tell = function(hide) {
        // Several events can report one change, such as visibilitychange and pagehide; only the
        // first gets through. The initial null equals neither state, so the first report always
        // passes.
        if (hide === hidden) return;
        hidden = hide;
        // A hidden page runs no frames: the sound output is held here and now.
        var context = audio();
        if (context && context.state !== "closed") hide ? context.suspend() : context.resume();
        _OrreryPageHidden(hide ? 1 : 0);
    };
    var shown = function() { if (document.visibilityState === "visible") tell(false); };
    document.addEventListener("visibilitychange", function() {
        document.visibilityState === "hidden" ? tell(true) : tell(false);
    });
    addEventListener("pagehide", function() { tell(true); });
    addEventListener("pageshow", function(e) { if (e.persisted) shown(); });
    document.addEventListener("freeze", function() { tell(true); });
    document.addEventListener("resume", shown);
    ["touchend", "pointerup", "click", "keydown", "mousedown", "touchstart"].forEach(function(type) {
        // Listening in the capture phase hears the gesture even if an element further down stops
        // its propagation. A hidden page stays silent.
        addEventListener(type, function() {
            var context = audio();
            if (context && context.state !== "running" && context.state !== "closed" && !hidden) context.resume();
        }, { capture: true, passive: true });
    });
});
// clang-format on

}  // namespace

// C linkage gives the script the plain name it calls, and KEEPALIVE stops the linker from dropping
// a function no C++ code uses.
extern "C" EMSCRIPTEN_KEEPALIVE void OrreryPageHidden(int hidden) {
    SDL_Event e{};
    e.type = hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    if (SDL_PushEvent(&e) < 0)
        Orrery::Engine::Log::Error(std::string("page: the page's ") + (hidden ? "hiding" : "showing") +
                                   " is lost: " + SDL_GetError());
}

namespace Orrery::Sdl::Web {

void ForwardPageLifecycle() {
    OrreryListenToPage();
}

}  // namespace Orrery::Sdl::Web
