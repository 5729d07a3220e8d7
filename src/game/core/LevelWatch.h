#pragma once
// Live reload of levels for designers (orrery --watch). Follows the file of every level of the game
// layer and every file and asset its build used (parts it includes, materials, clips, templates and what
// they use in turn), and the levels' skies. When one changes on disk, the levels that used it are built
// again between two frames: a level that is not being played is swapped for its new version; the level
// being played is swapped and started again where it was, on the same section, with the run flags, the
// score and the screen it had. A level whose new version has problems keeps its last good version
// running; its problems ("file: /pointer (object): message") are logged as errors and shown on the
// problem panel (scenes/ui/watch_problems.json) until a good version loads.
//
// The scene must have been loaded with IncludeOrigins recording: that is how a level's file is known.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/IFileWatcher.h"
#include "engine/core/Object.h"
#include "game/core/LayerDefault.h"

namespace Orrery::Source {

class MonoWatchProblems;

class LevelWatch {
  public:
    /// The panel's part, loaded into the scene as a root object.
    static constexpr const char* ProblemsPanelPath = "scenes/ui/watch_problems.json";

    /// Follows the levels of `layer` through `watcher` and loads the problem panel. EngineError when a
    /// level was not built from an include while origins were recorded; ContentError from the panel.
    LevelWatch(LayerDefault& layer, std::unique_ptr<Engine::IFileWatcher> watcher);
    ~LevelWatch();
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    /// Builds again what changed since the last call; call between frames. Allocates nothing when
    /// nothing changed.
    void Poll();

    /// The problems of every file whose newest version could not be loaded, level by level; empty when
    /// every level runs its newest version.
    std::vector<std::string> Problems() const;
    /// The problem panel, or nullptr once it is gone.
    MonoWatchProblems* Panel() const noexcept;

  private:
    struct Level {
        /// Asset paths the last build (good or not) used; the level's file first.
        std::vector<std::string> uses;
        std::vector<std::string> problems;
        std::vector<std::string> skyProblems;
    };

    void Rebuild(std::size_t index);
    void ReloadSky(std::size_t index);
    void WatchUses(const std::vector<std::string>& uses);
    void ShowProblems();
    std::string AssetPathOf(const std::filesystem::path& file) const;

    LayerDefault& layer_;
    std::unique_ptr<Engine::IFileWatcher> watcher_;
    std::vector<Level> levels_;
    /// Files watched and their asset paths.
    std::vector<std::pair<std::filesystem::path, std::string>> watched_;
    std::vector<std::filesystem::path> changed_;
    Engine::Handle<MonoWatchProblems> panel_;
};

}  // namespace Orrery::Source
