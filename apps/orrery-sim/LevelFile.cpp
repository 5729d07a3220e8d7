/*
 * Puts a level file into memory as the scene's one level and, unless a solution was already
 * chosen, picks up the one beside it.
 */
#include "LevelFile.h"

#include "LoneLevel.h"

namespace Orrery::Sim {

std::filesystem::path SolutionBeside(const std::filesystem::path& level) {
    std::filesystem::path solution = level;
    // Only the last extension is replaced, so "a.b.json" becomes "a.b.solution.json".
    return solution.replace_extension(".solution.json");
}

void UseLevelFile(SimOptions& options) {
    LoneLevel::Put(options.assets, options.scene, "generated/" + options.level.filename().generic_string(),
                   ReadContentFile(options.level), options.scene, options.level.string());
    if (options.solution.empty() && std::filesystem::is_regular_file(SolutionBeside(options.level)))
        options.solution = SolutionBeside(options.level);
}

}  // namespace Orrery::Sim
