#pragma once
// Saves in the browser: a folder of the in-memory file system backed by IndexedDB (IDBFS). Mounting
// fills it from IndexedDB before the game reads a save; afterwards every completed write (the atomic
// write-then-rename ends in a rename) and every deletion inside the folder schedules a sync back, one
// at a time, again when more changed meanwhile; hiding the page syncs too. A failed sync is logged
// and play goes on.

#include <string>

namespace Orrery::Sdl::Web {

/// Mounts `folder` (created when missing) and starts reading it from IndexedDB; `ready` runs once that
/// finished, with false when it failed (the folder is then empty, and written back all the same).
void MountSaves(const std::string& folder, void (*ready)(bool loaded));

/// Syncs whatever changed in the saves folder now (pending changes are synced anyway).
void SyncSaves();

}  // namespace Orrery::Sdl::Web
