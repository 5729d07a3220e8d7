#pragma once
// Tells which files changed on disk, for tools that follow content as it is edited (live reload).
// Polled from the main loop at a frame boundary: a poll that finds nothing changed allocates nothing.
// Linux has an inotify watcher, other desktops a stat-polling one, and the web build none.

#include <filesystem>
#include <memory>
#include <vector>

namespace Orrery::Engine {

class IFileWatcher {
  public:
    virtual ~IFileWatcher() = default;

    /// Starts watching `file`, which need not exist yet (its creation counts as a change). Watching
    /// a file again changes nothing.
    virtual void Watch(const std::filesystem::path& file) = 0;
    /// Appends to `changed` every watched file written, replaced, created or removed since the last
    /// poll, each once, in the order they were first watched.
    virtual void Poll(std::vector<std::filesystem::path>& changed) = 0;

    /// The watcher of this platform: inotify on Linux (stat polling when inotify cannot start), stat
    /// polling on other desktops, nullptr on the web.
    static std::unique_ptr<IFileWatcher> ForPlatform();
};

}  // namespace Orrery::Engine
