#include "game/core/GameBoot.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFolderLock.h"
#include "engine/storage/SaveStore.h"
#include "game/core/LayerDefault.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SaveGuard.h"
#include "game/services/SaveLog.h"
#include "game/ui/localization/LocalizationCheck.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

/// The lock this process holds on its save folder, for as long as it runs.
std::optional<SaveFolderLock>& HeldLock() {
    static std::optional<SaveFolderLock> _lock;
    return _lock;
}

/// Takes the save folder's lock, or, when another instance of the game holds it, plays this run with
/// saving off: two instances saving into one folder would overwrite each other's progress. False when
/// the folder belongs to another instance.
bool HoldSaveFolder(const std::filesystem::path& saveDir) {
    std::optional<SaveFolderLock>& held = HeldLock();
    held.reset();
    try {
        held = SaveFolderLock::TryAcquire(saveDir);
    } catch (const StorageError& error) {
        // No lock file (an unwritable folder, say): saving fails softly anyway, with its own notice.
        SaveLog::Error(std::string(error.what()) + "; going on without it");
        return true;
    }
    if (held) return true;
    const std::string reason = saveDir.string() +
                               ": another instance of the game is using this save folder; this one plays "
                               "without saving its progress and writes nothing there (not even its analytics "
                               "events)";
    SaveGuard::TurnSavingOff(reason);
    return false;
}

}  // namespace

void GameBoot::Start(App& app, const GameBootOptions& options) {
    if (!std::filesystem::is_directory(options.assets))
        throw ContentError(options.assets.string() + ": the assets folder does not exist");
    AssetDatabase::SetRoot(options.assets);
    LocalizationCheck::CheckTables();
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene(options.scene);
    std::error_code error;
    std::filesystem::create_directories(options.saveDir, error);
    // Without a save folder the game still plays; every save then fails softly (see SaveGuard).
    if (error)
        SaveLog::Error(options.saveDir.string() + ": cannot create the save folder: " + error.message() +
                       "; progress will not be saved");
    SaveStore::SetSaveDirectory(options.saveDir);
    SaveGuard::Reset();
    // An instance that does not hold the folder (or starts with saving off: a browser tab while another
    // tab saves) leaves every file there to the one that does.
    bool holds = false;
    if (options.savingOff.empty())
        holds = HoldSaveFolder(options.saveDir);
    else
        SaveGuard::TurnSavingOff(options.savingOff);
    if (holds)
        Analytics::SetService(std::make_unique<JsonLinesAnalytics>(options.saveDir / "events.jsonl"));
    else
        Analytics::SetService(nullptr);
    auto layer = std::make_unique<LayerDefault>(*loaded.scene);
    app.Start(std::move(loaded.scene), std::move(layer), loaded.dataAssets);
}

}  // namespace Orrery::Source
