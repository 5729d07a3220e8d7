#pragma once
// Starting the game in an application: where assets and saves live, the analytics sink, and the game
// scene with its game layer. Shared by the desktop game and the headless runner.

#include <filesystem>
#include <string>

namespace Orrery::Engine {
class App;
}

namespace Orrery::Source {

struct GameBootOptions {
    /// The assets folder.
    std::filesystem::path assets = "assets";
    /// Where saves and "events.jsonl" go (created if missing).
    std::filesystem::path saveDir;
    /// The scene file, relative to the assets folder.
    std::string scene = "scenes/game.json";
    /// When not empty, the run starts with saving off for this reason (the save folder is read, nothing
    /// is written; see SaveGuard::TurnSavingOff) instead of taking the save folder's lock: for a host
    /// that knows saving cannot work or belongs to another instance (a browser without storage,
    /// another tab of the game).
    std::string savingOff;
};

class GameBoot {
  public:
    GameBoot() = delete;
    /// Loads the scene and starts it in `app`. Content problems raise a ContentError listing every one;
    /// the save folder is only touched once the content has loaded, and a save folder that cannot be
    /// created is logged, not fatal (the game plays without saving).
    static void Start(Engine::App& app, const GameBootOptions& options);
};

}  // namespace Orrery::Source
