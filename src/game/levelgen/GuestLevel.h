#pragma once
// Generated levels played beside the game's own: the level's text is built under the scene's "Levels"
// object and added at the end of the game layer's levels, where the layer's Restart and the level
// entries play it as any other; its root gets a MonoGeneratedLevel, which takes its wins. Taken away
// again when its play is over, so the game's own levels, their progress and the saved level index are
// as they were.

#include <string_view>

#include "game/levelgen/LevelGenerator.h"

namespace Orrery::Source {

class LayerDefault;
class MonoGeneratedLevel;

class GuestLevel {
  public:
    GuestLevel() = delete;

    /// Builds `level` as the file `path` ("generated/daily.json") and adds it to `layer`'s levels;
    /// returns its index there. A ContentError (every problem, naming `path`) when it cannot be built;
    /// nothing is added then. EngineError when the scene has no "Levels" object.
    static int Add(LayerDefault& layer, const GeneratedLevel& level, std::string_view path);
    /// The generated level at `index` of `layer`'s levels, or nullptr for one of the game's own.
    static MonoGeneratedLevel* At(LayerDefault& layer, int index);
    /// Takes the generated level at `index` away (objects and entry); the levels after it move down.
    static void Remove(LayerDefault& layer, int index);
    /// Takes the objects of the generated level at `index` away but keeps its place in the list (empty),
    /// so that the levels after it keep theirs while one of them is played.
    static void Retire(LayerDefault& layer, int index);
};

}  // namespace Orrery::Source
