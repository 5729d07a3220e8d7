#include "LevelFile.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/JsonFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using nlohmann::json;

std::string ReadContentFile(const std::filesystem::path& file) {
    try {
        return BoundedFile::Read(file, ContentLimits::maxFileBytes, "a content file");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(file.string() + ": /: cannot read the file: " + e.what());
    }
}

std::filesystem::path SolutionBeside(const std::filesystem::path& level) {
    std::filesystem::path solution = level;
    return solution.replace_extension(".solution.json");
}

void UseLevelFile(SimOptions& options) {
    const std::string shown = options.level.string();
    const std::string text = ReadContentFile(options.level);
    const json level = JsonFile::Read(text, shown);
    if (!level.is_object() || !level.contains("name") || !level["name"].is_string())
        throw ContentError(shown + ": /: a level file is one object with a name");
    const std::string name = level["name"].get<std::string>();
    const std::string path = "generated/" + options.level.filename().generic_string();

    json scene = JsonFile::Read(ReadContentFile(options.assets / options.scene), options.scene);
    bool levels = false, cycle = false;
    for (json& object : scene["objects"]) {
        if (object.value("name", "") == "Levels") {
            object["children"] = json::array({{{"include", path}, {"name", name}, {"active", true}}});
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
    if (!levels || !cycle)
        throw ContentError(options.scene +
                           ": /: --level needs a scene with a \"Levels\" object and a LayerLevels");
    AssetDatabase::PutText(path, text);
    AssetDatabase::PutText(options.scene, scene.dump(1));
    if (options.solution.empty() && std::filesystem::is_regular_file(SolutionBeside(options.level)))
        options.solution = SolutionBeside(options.level);
}

}  // namespace Orrery::Sim
