#pragma once
// A level played as the game's only level: the game's scene with its levels replaced by that one, held
// in memory, so that a level file on disk (a generated level) or in a code (a shared level) plays in
// the real game with nothing written anywhere.

#include <filesystem>
#include <string>

#include "ContentFile.h"

namespace Orrery::Sim {

class LoneLevel {
  public:
    LoneLevel() = delete;

    /// Puts `levelText` in memory at asset path `levelPath` and the scene `sceneFile` of `assets`, with
    /// that level as its only level, at asset path `scenePath`. A ContentError when the level is not one
    /// object with a name (naming the level as `shownAs`, its file on disk say), or the scene has no
    /// "Levels" object and LayerLevels.
    static void Put(const std::filesystem::path& assets, const std::string& sceneFile,
                    const std::string& levelPath, const std::string& levelText, const std::string& scenePath,
                    const std::string& shownAs);
};

}  // namespace Orrery::Sim
