/*
 * Picks the file watcher at compile time, except on Linux, where a failed inotify start falls back
 * to stat polling while the program runs.
 */
#include "engine/content/IFileWatcher.h"

#include "engine/content/PollingFileWatcher.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include "engine/content/InotifyFileWatcher.h"
#endif

namespace Orrery::Engine {

std::unique_ptr<IFileWatcher> IFileWatcher::ForPlatform() {
#if defined(__EMSCRIPTEN__)
    return nullptr;
#else
#if defined(__linux__)
    if (auto inotify = InotifyFileWatcher::Open()) return inotify;
#endif
    return std::make_unique<PollingFileWatcher>();
#endif
}

}  // namespace Orrery::Engine
