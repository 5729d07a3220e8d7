#include "LevelFile.h"

#include "LoneLevel.h"
#include "engine/content/ContentLimits.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;

std::filesystem::path SolutionBeside(const std::filesystem::path& level) {
    std::filesystem::path solution = level;
    return solution.replace_extension(".solution.json");
}

void UseLevelFile(SimOptions& options) {
    std::string text;
    try {
        text = BoundedFile::Read(options.level, ContentLimits::maxFileBytes, "a level file");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(options.level.string() + ": /: cannot read the file: " + e.what());
    }
    LoneLevel::Put(options.assets, options.scene, "generated/" + options.level.filename().generic_string(),
                   text, options.scene, options.level.string());
    if (options.solution.empty() && std::filesystem::is_regular_file(SolutionBeside(options.level)))
        options.solution = SolutionBeside(options.level);
}

}  // namespace Orrery::Sim
