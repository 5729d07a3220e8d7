/*
 * Keeps a folder of the in-memory file system in step with IndexedDB. MountSaves stores the
 * callback and starts the JavaScript side, which mounts the folder, wraps FS.rename and FS.unlink
 * and begins the first read. The results come back through the two exported C functions, one for
 * that read and one for each later write.
 */
#include "backends/sdl/web/WebSaves.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace {

void (*readyCallback)(bool) = nullptr;

// clang-format off
EM_JS(void, OrreryMountSaves, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    try { FS.mkdir(folder); } catch (e) {}
    FS.mount(IDBFS, {}, folder);
    var saves = { folder: folder, busy: false, again: false };
    Module.orrerySaves = saves;
    var inside = function(path) { return path === folder || path.indexOf(folder + "/") === 0; };
    saves.sync = function() {
        // A request during a running sync only sets a flag, so several of them lead to one further
        // sync, started once the current one has finished.
        if (saves.busy) { saves.again = true; return; }
        saves.busy = true;
        FS.syncfs(false, function(error) {
            saves.busy = false;
            if (error) _OrrerySavesSynced(0); else _OrrerySavesSynced(1);
            if (saves.again) { saves.again = false; saves.sync(); }
        });
    };
    // Every finished save ends in a rename into the folder (write-then-rename), a deletion in an
    // unlink; the system calls reach these through FS (absolute paths), so wrapping them sees each one.
    var rename = FS.rename;
    FS.rename = function(from, to) {
        // The original call goes first: if it throws, nothing is synced and the error reaches the
        // caller.
        rename(from, to);
        if (inside(to)) saves.sync();
    };
    var unlink = FS.unlink;
    FS.unlink = function(path) {
        unlink(path);
        if (inside(path)) saves.sync();
    };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") saves.sync();
    });
    FS.syncfs(true, function(error) { _OrrerySavesLoaded(error ? 0 : 1); });
});

// Does nothing until the mount has set Module.orrerySaves.
EM_JS(void, OrrerySyncSavesNow, (), {
    if (Module.orrerySaves) Module.orrerySaves.sync();
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void OrrerySavesLoaded(int ok) {
    if (!ok)
        Orrery::Engine::Log::Error("saves: reading the saves from IndexedDB failed; starting without them");
    if (auto* ready = readyCallback) {
        // Cleared before the call, so the callback runs once per mount.
        readyCallback = nullptr;
        ready(ok != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void OrrerySavesSynced(int ok) {
    if (ok)
        Orrery::Engine::Log::Info("saves: synced to IndexedDB");
    else
        Orrery::Engine::Log::Error("saves: writing the saves to IndexedDB failed; play goes on");
}
}

namespace Orrery::Sdl::Web {

void MountSaves(const std::string& folder, void (*ready)(bool loaded)) {
    readyCallback = ready;
    OrreryMountSaves(folder.c_str());
}

void SyncSaves() {
    OrrerySyncSavesNow();
}

}  // namespace Orrery::Sdl::Web
