#include "game/core/GameBoot.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "game/core/LayerDefault.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SaveGuard.h"
#include "game/ui/localization/LocalizationCheck.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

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
        Log::Error(options.saveDir.string() + ": cannot create the save folder: " + error.message() +
                   "; progress will not be saved");
    SaveStore::SetSaveDirectory(options.saveDir);
    SaveGuard::Reset();
    Analytics::SetService(std::make_unique<JsonLinesAnalytics>(options.saveDir / "events.jsonl"));
    auto layer = std::make_unique<LayerDefault>(*loaded.scene);
    app.Start(std::move(loaded.scene), std::move(layer), loaded.dataAssets);
}

}  // namespace Orrery::Source
