#pragma once
// orrery-sim --level FILE: a level file on disk (a generated level, say) played as the game's only
// level. The scene is the game's own with its levels replaced by that one: held in memory under the
// scene's own path, the level under "generated/<file name>", so that every mode (autoplay, --check,
// --par, --solve, --rate, and their child runs) plays it as level 1 and problems name the level's file.

#include "LoneLevel.h"
#include "SimOptions.h"

namespace Orrery::Sim {

/// Puts the level and the scene made around it in memory. When `options.solution` is empty and the
/// level has a solution beside it (FILE's name with ".solution.json" for ".json"), autoplay plays that.
/// A ContentError naming the file when it cannot be read or is not a level object.
void UseLevelFile(SimOptions& options);

/// The solution file beside a level file: "a/gen.json" → "a/gen.solution.json".
std::filesystem::path SolutionBeside(const std::filesystem::path& level);

}  // namespace Orrery::Sim
