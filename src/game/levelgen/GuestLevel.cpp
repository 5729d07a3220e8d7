/*
 * Builds a generated level into the scene and lists it in the layer, then takes it out again. The
 * MonoGeneratedLevel on a level's root is the mark that tells it from the game's own: Add attaches
 * it, and lookup and removal test for it. Indices are positions in the layer's list, so one
 * returned by Add goes stale when an earlier entry is erased.
 */
#include "game/levelgen/GuestLevel.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/levelgen/MonoGeneratedLevel.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

int GuestLevel::Add(LayerDefault& layer, const GeneratedLevel& level, std::string_view path) {
    Scene& scene = layer.GetScene();
    SceneObject* holder = scene.Find("Levels");
    if (!holder) throw EngineError("GuestLevel: the scene has no \"Levels\" object");
    SceneObject& root = SceneLoader::LoadObjectText(scene, path, level.levelText, &holder->GetTransform());
    root.SetActive(false);
    MonoLevelController* ctrl = root.GetComponent<MonoLevelController>();
    // The root already stands in the scene by now, so it is destroyed before the throw; otherwise
    // a failed Add would leave it under "Levels".
    if (!ctrl) {
        scene.DestroyImmediate(root);
        throw ContentError(std::string(path) + ": /: a level needs a MonoLevelController on its root object");
    }
    auto& generated = root.AddComponent<MonoGeneratedLevel>();
    generated.solutionText = level.solutionText;
    generated.rating = level.rating;
    LayerDefault::Level entry;
    entry.skybox.Reset(&Resources::Load<Material>(level.sky));
    entry.levelCtrl.Reset(ctrl);
    layer.levels.push_back(entry);
    return static_cast<int>(layer.levels.size()) - 1;
}

// An index out of range or an emptied place also gives nullptr.
MonoGeneratedLevel* GuestLevel::At(LayerDefault& layer, int index) {
    if (index < 0 || index >= static_cast<int>(layer.levels.size())) return nullptr;
    const MonoLevelController* ctrl = layer.levels[static_cast<std::size_t>(index)].levelCtrl.Get();
    return ctrl ? ctrl->Owner().GetComponent<MonoGeneratedLevel>() : nullptr;
}

namespace {
/// The entry of a generated level (or of its emptied place) at `index`; EngineError for a level of the
/// game's own.
LayerDefault::Level& GuestEntry(LayerDefault& layer, int index) {
    const bool inside = index >= 0 && index < static_cast<int>(layer.levels.size());
    LayerDefault::Level* entry = inside ? &layer.levels[static_cast<std::size_t>(index)] : nullptr;
    // An entry without a controller passes, so a retired place can still be removed. The message
    // counts levels from 1.
    if (!entry || (entry->levelCtrl.Get() && !GuestLevel::At(layer, index)))
        throw EngineError("GuestLevel: level " + std::to_string(index + 1) + " is not generated");
    return *entry;
}
}  // namespace

void GuestLevel::Remove(LayerDefault& layer, int index) {
    // Retire throws on a bad index before anything changes, so the erase below has a valid
    // position.
    Retire(layer, index);
    layer.levels.erase(layer.levels.begin() + index);
}

void GuestLevel::Retire(LayerDefault& layer, int index) {
    LayerDefault::Level& entry = GuestEntry(layer, index);
    // A place that is already empty has nothing to destroy, so Remove also works after Retire.
    if (MonoLevelController* ctrl = entry.levelCtrl.Get()) layer.GetScene().Destroy(ctrl->Owner());
    entry.levelCtrl.Reset();
}

}  // namespace Orrery::Source
