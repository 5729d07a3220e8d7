/*
 * Each way in settles the layer's won flag and current index before calling Restart, which depends
 * on them to pick the level.
 */
#include "game/core/LevelEntry.h"

#include <string>

#include "engine/core/Errors.h"
#include "game/core/LayerDefault.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

void LevelEntry::Choose(LayerDefault& layer, int levelIndex) {
    const int count = static_cast<int>(layer.levels.size());
    if (levelIndex < 0 || levelIndex >= count)
        throw EngineError("LevelEntry: there is no level " + std::to_string(levelIndex + 1) + " of " +
                          std::to_string(count));
    // A won level would make Restart advance past the chosen one; clearing the flag reports nothing.
    layer.SetPlayerWon(false);
    layer.SetCurLevelIndex(levelIndex);
    layer.Restart();
}

void LevelEntry::Next(LayerDefault& layer) {
    if (layer.PlayerWon()) {
        // The won flag stays set so that Restart does the advancing.
        layer.Restart();
        return;
    }
    const int count = static_cast<int>(layer.levels.size());
    // With three levels, index 2 wraps to 0; an empty list skips the modulo by zero and lets
    // Choose throw.
    Choose(layer, count > 0 ? (layer.CurLevelIndex() + 1) % count : 0);
}

void LevelEntry::Again(LayerDefault& layer) {
    layer.SetPlayerWon(false);
    layer.Restart();
}

}  // namespace Orrery::Source
