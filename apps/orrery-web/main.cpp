// orrery (web): the game in a browser page, WebGL 2 through SDL's Emscripten driver, touch as the
// finger. The browser owns the loop: each animation frame runs one frame of the app (the same frame
// order and fixed step as on the desktop); nothing waits. Saves live in IndexedDB (see WebSaves.h) and
// are read in before the game starts. The page's small hooks (WebHooks.cpp) let it and its tests see
// the game's state.

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "WebGame.h"
#include "backends/sdl/web/WebSaves.h"
#include "engine/core/Log.h"

using namespace Orrery;

namespace {

std::unique_ptr<Web::WebGame> game;

void Fail(const char* what, const std::exception& e) {
    Engine::Log::Error(std::string(what) + e.what());
    emscripten_cancel_main_loop();
    EM_ASM(
        {
            if (Module.orreryFailed) Module.orreryFailed(UTF8ToString($0));
        },
        e.what());
}

void Frame() {
    try {
        game->Frame();
    } catch (const std::exception& e) {
        Fail("orrery: the game failed: ", e);
    }
}

void Start(bool /*savesLoaded*/) {
    try {
        // ?arena=N: N balls rolling in an arena, for frame-rate figures
        const int arena = EM_ASM_INT(
            { return parseInt(new URLSearchParams(location.search).get("arena") || "0", 10) || 0; });
        game = std::make_unique<Web::WebGame>(Web::WebGame::SaveFolder, arena);
    } catch (const std::exception& e) {
        Fail("orrery: ", e);
        return;
    }
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

namespace Orrery::Web {
WebGame* Current() noexcept {
    return game.get();
}
}  // namespace Orrery::Web

int main() {
    Sdl::Web::MountSaves(Web::WebGame::SaveFolder, Start);
    return 0;
}
