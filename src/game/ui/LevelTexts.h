#pragma once
// What the screens say about one level of the game layer (0-based index): its title ("Level 3"), the
// name and set the level catalogue gives it, the line on what is new in it, and its par, in the current
// language. A level the catalogue does not list, or a scene without a catalogue, has an empty name, set
// and line; a level without a MonoLevelPar has no par.

#include <string>

namespace Orrery::Source {

class MonoLevelPar;

class LevelTexts {
  public:
    LevelTexts() = delete;

    static std::string Title(int levelIndex);
    static std::string Name(int levelIndex);
    static std::string SetName(int levelIndex);
    static std::string New(int levelIndex);
    /// The par of the level, or nullptr.
    static const MonoLevelPar* Par(int levelIndex);
};

}  // namespace Orrery::Source
