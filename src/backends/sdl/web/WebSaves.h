#pragma once
// Saves in the browser: the save folder is a folder of the in-memory file system, and the browser's
// storage (IndexedDB) keeps a copy of it, read in before the game starts and written back after every
// finished save (WebSaves.js, linked as a JavaScript library, does the storing and says how). This side
// passes on what the page tells:
// - once, when the folder has been read in (or could not be: the game starts all the same), whether
//   this page saves or plays with saving off, and why;
// - whenever that changes: another tab that saved has closed and this page takes over, or this page
//   came back from the back/forward cache and found another page saving;
// - after each attempt to store the saves, whether everything saved so far is stored.

#include <functional>
#include <string>

namespace Orrery::Sdl::Web {

/// Whether this page saves.
enum class SavesMode {
    /// This page saves (it holds the saves' lock).
    Writing = 0,
    /// The browser keeps no storage for the page (no IndexedDB): saving stays off.
    NoStorage = 1,
    /// Another tab of the game saves; this one plays with saving off until that tab closes.
    AnotherPage = 2,
};

struct SavesListener {
    /// Once, when the saves folder has been read in (or could not be): the game may start. `why` says
    /// why saving is off, for the modes other than Writing.
    std::function<void(SavesMode mode, const std::string& why)> ready;
    /// Whenever the mode changes after `ready`.
    std::function<void(SavesMode mode, const std::string& why)> modeChanged;
    /// After each attempt to store the saves (and a failed first reading): `error` is empty when
    /// everything saved so far is stored.
    std::function<void(const std::string& error)> stored;
};

/// Mounts `folder` (created when missing) and starts reading it in; `listener` hears what follows.
void MountSaves(const std::string& folder, SavesListener listener);

/// Stores whatever changed in the saves folder now (changes are stored soon anyway).
void SyncSaves();

}  // namespace Orrery::Sdl::Web
