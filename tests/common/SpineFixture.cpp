/*
 * Boots the game from a scene file for a test and takes it down again. Construction points the
 * save store at a private folder, clears the analytics service and swipe state, and subscribes a
 * recorder that turns each event into text. StartGame then loads the scene and hands it to the app
 * with a new layer. The remaining helpers work on that layer, so StartGame has to run before them.
 */
#include "common/SpineFixture.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Template.h"
#include "engine/storage/SaveStore.h"
#include "game/camera_input/MonoCamera.h"
#include "game/level/MonoSpawner.h"
#include "game/services/AnalyticsService.h"
#include "game/ui/MonoPanel.h"

namespace Orrery::Testing {

using namespace Orrery::Engine;
using namespace Orrery::Source;

SpineFixture::SpineFixture() : assets(std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/spine") {
    SaveStore::SetSaveDirectory(saves.Path());
    Analytics::SetService(nullptr);
    record_ = [this](std::string_view event, int level) {
        analytics.push_back(std::string(event) + " " + std::to_string(level));
    };
    Analytics::OnEvent() += record_;
    MonoCamera::ResetSwipe();
}

SpineFixture::~SpineFixture() {
    // Recording ends before the app stops, so events raised while stopping are not added; assets
    // go last, once the app no longer runs.
    Analytics::OnEvent() -= record_;
    app.Stop();
    AssetDatabase::UnloadAll();
}

void SpineFixture::StartGame(const std::function<void()>& beforeStart) {
    // The root must be set before the hook and the scene load, which names its file relative to
    // it.
    AssetDatabase::SetRoot(assets);
    if (beforeStart) beforeStart();
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("scenes/game.json");
    // The layer is built from the scene by reference, so this has to precede the move that empties
    // loaded.scene.
    auto layer = std::make_unique<LayerDefault>(*loaded.scene);
    app.Start(std::move(loaded.scene), std::move(layer), loaded.dataAssets);
}

MonoLevelController& SpineFixture::Level(int index) {
    // A negative index becomes a huge size_t, so at() throws for it as for one past the end.
    return *Layer().levels.at(static_cast<std::size_t>(index)).levelCtrl;
}

void SpineFixture::WinCurrentLevel() {
    MonoLevelController& level = *MonoLevelController::Current();
    const bool wasPlaying = Layer().Playing();
    // Forcing the playing state makes the loop complete at least one section; it ends when
    // completing a section clears that state.
    Layer().SetPlaying(true);
    while (Layer().Playing())
        level.CompleteCurrentSection();
    (void)wasPlaying;
}

void SpineFixture::StopSpawners() {
    std::vector<MonoSpawner*> spawners;
    for (const auto& level : Layer().levels)
        level.levelCtrl->Owner().GetComponentsInChildren(spawners, true);
    for (MonoSpawner* s : spawners)
        s->SetEnabled(false);
}

ActorBall& SpineFixture::SpawnBall(Vec3 at, Vec3 velocity) {
    Template& t = AssetDatabase::Load<Template>("templates/ball.json");
    SceneObject& copy = Layer().Pool().Spawn(t, at, Math::LookRotation(velocity));
    ActorBall& ball = *copy.GetComponent<ActorBall>();
    ball.Bind(Layer());
    ball.velocity = velocity;
    return ball;
}

}  // namespace Orrery::Testing
