// orrery (web): the game in a browser page, WebGL 2 through SDL's Emscripten driver, touch as the
// finger. The browser owns the loop: each animation frame runs one frame of the app (the same frame
// order and fixed step as on the desktop); nothing waits. Saves live in IndexedDB (see WebSaves.h) and
// are read in before the game starts; when the page cannot save (no storage, another tab saves) or
// storing fails, the game plays on with its "progress can't be saved" notice, as the desktop game does
// for a second instance. The page's small hooks (WebHooks.cpp) let it and its tests see the game's
// state. A page opened from a shared level's link ("#level=CODE") proves the level first, a slice
// of its run per animation frame, and then starts the game on it (or on its own levels, saying why the
// code was refused).

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "SharedLevelStart.h"
#include "WebGame.h"
#include "WebShare.h"
#include "backends/sdl/web/WebSaves.h"
#include "engine/core/Log.h"
#include "game/services/SaveGuard.h"
#include "game/sharing/ShareCode.h"
#include "game/sharing/ShareHost.h"

using namespace Orrery;

namespace {

std::unique_ptr<Web::WebGame> game;
// The proof of a linked level, while it runs, and the start the game would have without one.
std::unique_ptr<Sim::SharedLevelStart> proving;
Source::GameBootOptions ownBoot;

// Time a frame may give the proof, in milliseconds: the page stays responsive meanwhile.
constexpr double ProofSliceMs = 10.0;

void Fail(const char* what, const std::exception& e) {
    Engine::Log::Error(std::string(what) + e.what());
    emscripten_cancel_main_loop();
    EM_ASM(
        {
            if (Module.orreryFailed) Module.orreryFailed(UTF8ToString($0));
        },
        e.what());
}

void ShowProgress(double progress) {
    EM_ASM(
        {
            var message = document.getElementById("message");
            if (!message) return;
            message.style.display = $0 < 0 ? "none" : "block";
            message.textContent = "Checking the shared level… " + Math.round($0 * 100) + " %";
        },
        progress);
}

// A slice of the proof; once it is done, the game starts on what it says.
void ProveFrame() {
    const double until = emscripten_get_now() + ProofSliceMs;
    while (!proving->Run(10) && emscripten_get_now() < until) {
    }
    if (!proving->Done()) {
        ShowProgress(proving->Progress());
        return;
    }
    const Source::GameBootOptions boot = proving->Boot(ownBoot);
    if (!proving->Proven()) Web::ForgetPageCode();
    proving.reset();
    ShowProgress(-1.0);
    game = std::make_unique<Web::WebGame>(boot);
}

void Frame() {
    try {
        if (proving)
            ProveFrame();
        else
            game->Frame();
    } catch (const std::exception& e) {
        Fail("orrery: the game failed: ", e);
    }
}

void Start(Sdl::Web::SavesMode mode, const std::string& why) {
    Source::ShareHost::Set(std::make_unique<Web::WebShareHost>());
    ownBoot = Web::WebGame::OwnBoot(mode == Sdl::Web::SavesMode::Writing ? std::string() : why);
    try {
        const std::string code(Source::ShareCode::FromFragment(Web::PageFragment()));
        if (code.empty())
            game = std::make_unique<Web::WebGame>(ownBoot);
        else
            proving = std::make_unique<Sim::SharedLevelStart>(Web::WebGame::Assets, code);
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
        if (!game) {
            // while a linked level is proven: the game starts as the saves now say
            ownBoot.savingOff = mode == Sdl::Web::SavesMode::Writing ? std::string() : why;
            return;
        }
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
