/*
 * Connects the game to the JavaScript that stores its saves: calls go out through the orrery_saves
 * functions, and answers come back through the exported ones. These pass them to a single listener
 * shared by the whole program, which MountSaves replaces.
 */
#include "backends/sdl/web/WebSaves.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

extern "C" {
// WebSaves.js
void orrery_saves_mount(const char* folder);
void orrery_saves_sync();
}

namespace {

Orrery::Sdl::Web::SavesListener& Listener() {
    static Orrery::Sdl::Web::SavesListener _listener;
    return _listener;
}

Orrery::Sdl::Web::SavesMode ModeOf(int mode) {
    using Orrery::Sdl::Web::SavesMode;
    // Any number other than the two named here counts as Writing.
    return mode == static_cast<int>(SavesMode::NoStorage)     ? SavesMode::NoStorage
           : mode == static_cast<int>(SavesMode::AnotherPage) ? SavesMode::AnotherPage
                                                              : SavesMode::Writing;
}

}  // namespace

// What WebSaves.js tells (through ccall).
extern "C" {

EMSCRIPTEN_KEEPALIVE void OrrerySavesReady(int mode, const char* why) {
    // Emptied before it is called, so a second report finds nothing to run and the game cannot be
    // started twice.
    if (Listener().ready) std::exchange(Listener().ready, nullptr)(ModeOf(mode), why);
}

EMSCRIPTEN_KEEPALIVE void OrrerySavesMode(int mode, const char* why) {
    if (ModeOf(mode) == Orrery::Sdl::Web::SavesMode::Writing)
        Orrery::Engine::Log::Info("saves: this page saves the progress now");
    if (Listener().modeChanged) Listener().modeChanged(ModeOf(mode), why);
}

EMSCRIPTEN_KEEPALIVE void OrrerySavesStored(const char* error) {
    if (*error == '\0') Orrery::Engine::Log::Info("saves: synced to IndexedDB");
    if (Listener().stored) Listener().stored(error);
}
}

namespace Orrery::Sdl::Web {

void MountSaves(const std::string& folder, SavesListener listener) {
    // Set before mounting begins, so that even an immediate answer finds its listener.
    Listener() = std::move(listener);
    orrery_saves_mount(folder.c_str());
}

void SyncSaves() {
    orrery_saves_sync();
}

}  // namespace Orrery::Sdl::Web
