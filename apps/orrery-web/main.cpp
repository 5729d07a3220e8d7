// orrery (web): the game in a browser page, WebGL 2 through SDL's Emscripten driver, touch as the
// finger. The browser owns the loop: each animation frame runs one frame of the app (the same frame
// order and fixed step as on the desktop); nothing waits. Saves live in IndexedDB (see WebSaves.h) and
// are read in before the game starts; when the page cannot save (no storage, another tab saves) or
// storing fails, the game plays on with its "progress can't be saved" notice, as the desktop game does
// for a second instance. The page's small hooks (WebHooks.cpp) let it and its tests see the game's
// state.

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "WebGame.h"
#include "backends/sdl/web/WebSaves.h"
#include "engine/core/Log.h"
#include "game/services/SaveGuard.h"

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

void Start(Sdl::Web::SavesMode mode, const std::string& why) {
    try {
        game = std::make_unique<Web::WebGame>(Web::WebGame::SaveFolder,
                                              mode == Sdl::Web::SavesMode::Writing ? std::string() : why);
    } catch (const std::exception& e) {
        Fail("orrery: ", e);
        return;
    }
    emscripten_set_main_loop(Frame, 0, 0);
}

// What the saves' storing tells, for the save notice; nothing before the game has started.
Sdl::Web::SavesListener SavesToGame() {
    Sdl::Web::SavesListener listener;
    listener.ready = Start;
    listener.modeChanged = [](Sdl::Web::SavesMode mode, const std::string& why) {
        if (!game) return;
        if (mode == Sdl::Web::SavesMode::Writing)
            Source::SaveGuard::TurnSavingOn();
        else
            Source::SaveGuard::TurnSavingOff(why);
    };
    listener.stored = [](const std::string& error) {
        if (!game) return;
        if (error.empty())
            Source::SaveGuard::ReportStorageSuccess();
        else
            Source::SaveGuard::ReportStorageFailure("the browser did not store the saves: " + error);
    };
    return listener;
}

}  // namespace

namespace Orrery::Web {
WebGame* Current() noexcept {
    return game.get();
}
}  // namespace Orrery::Web

int main() {
    Sdl::Web::MountSaves(Web::WebGame::SaveFolder, SavesToGame());
    return 0;
}
