/*
 * Builds a scene in memory that holds one given level and nothing else of the scene's own cycle.
 * Put reads the level's name, points both the "Levels" object and the LayerLevels component at it,
 * and stores the level and the changed scene as AssetDatabase texts.
 */
#include "LoneLevel.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using nlohmann::json;

void LoneLevel::Put(const std::filesystem::path& assets, const std::string& sceneFile,
                    const std::string& levelPath, const std::string& levelText, const std::string& scenePath,
                    const std::string& shownAs) {
    const json level = JsonFile::Read(levelText, shownAs);
    // The name is required because it becomes part of the controller's scene path below.
    if (!level.is_object() || !level.contains("name") || !level["name"].is_string())
        throw ContentError(shownAs + ": /: a level file is one object with a name");
    const std::string name = level["name"].get<std::string>();

    json scene = JsonFile::Read(ReadContentFile(assets / sceneFile), sceneFile);
    bool levels = false, cycle = false;
    for (json& object : scene["objects"]) {
        if (object.value("name", "") == "Levels") {
            // The innermost braces are key and value pairs, the next pair makes them one object,
            // and the array holds just that object, so the scene's former children are gone.
            object["children"] = json::array({{{"include", levelPath}, {"name", name}, {"active", true}}});
            levels = true;
        }
        if (!object.contains("components")) continue;
        for (json& component : object["components"])
            if (component.value("type", "") == "LayerLevels") {
                component["levels"] =
                    json::array({{{"skybox", "materials/sky_1.json"},
                                  {"levelCtrl", "/Levels/" + name + "#MonoLevelController"}}});
                cycle = true;
            }
    }
    // Both halves are needed: the child brings the level into the scene, the cycle entry names its
    // controller. Throwing here, ahead of the two PutText calls, means a refused scene leaves no
    // text behind.
    if (!levels || !cycle)
        throw ContentError(sceneFile +
                           ": /: a level played alone needs a scene with a \"Levels\" object and a "
                           "LayerLevels");
    AssetDatabase::PutText(levelPath, levelText);
    AssetDatabase::PutText(scenePath, scene.dump(1));
}

}  // namespace Orrery::Sim
