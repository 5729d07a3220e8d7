#pragma once
// Builds scene objects from content files (format in docs/scene-format.md):
//   scene files   {"objects": [object...], "dataAssets": ["data/game_main.json"]}
//   object files  one object: a level (included into a scene) or a template (the ball)
// Objects are built with the scene's build batch open, every reference is set once the whole tree,
// includes too, is built, and only then do the components wake (Awake, OnEnable). Every problem found
// is reported, not only the first: one ContentError, one "file: /json/pointer: message" line each; a
// load that fails leaves nothing behind in the scene.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/DataAsset.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

class AssetSource;
struct IncludeOrigin;

class SceneLoader {
  public:
    struct LoadedScene {
        std::unique_ptr<Scene> scene;
        /// The scene's data assets in file order, to plug in when the scene starts; owned by the asset
        /// database.
        std::vector<DataAsset*> dataAssets;
    };

    /// Loads the scene file at asset path `path` into a new live scene named after the file. Reports
    /// progress through SceneLoading::Report (files and objects done over the total), ending with 1.
    static LoadedScene LoadScene(std::string_view path);
    /// The same into an existing scene, whose roots gain the file's objects; returns the data assets.
    static std::vector<DataAsset*> LoadInto(Scene& scene, std::string_view path);
    /// Builds the object file at `path` (a level, say) into `scene` under `parent` (nullptr: a root).
    static SceneObject& LoadObject(Scene& scene, std::string_view path, Transform* parent = nullptr);
    /// The same from `text` held in memory (a generated or shared level), as if it were the file at asset
    /// path `path`: problems name that file, and its includes and assets come from the assets folder.
    static SceneObject& LoadObjectText(Scene& scene, std::string_view path, std::string_view text,
                                       Transform* parent = nullptr);
    /// Builds an include again (IncludeOrigins) from its files as they are now, under `parent`, with the
    /// include's overrides; the new object is left inactive, so nothing of it wakes until it is activated.
    /// A load that fails throws every problem and leaves nothing behind, like LoadObject. `uses`, when
    /// given, receives every file and asset path the build noted, also when it fails.
    static SceneObject& LoadInclude(Scene& scene, const IncludeOrigin& origin, Transform* parent = nullptr,
                                    std::vector<std::string>* uses = nullptr);
    /// The asset loader of templates: the object file built into the template's own scene.
    static std::unique_ptr<Asset> LoadTemplate(const AssetSource& source);
};

}  // namespace Orrery::Engine
