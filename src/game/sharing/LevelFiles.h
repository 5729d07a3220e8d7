#pragma once
// Where a level's file and its solution script are, by the level object's name: a shipped level's under
// "levels/", a shared level's (held in memory while it is proven or played) under "shared/". The key is
// the name's letters and digits in lower case ("Level 12" → "level12").

#include <string>
#include <string_view>

namespace Orrery::Source {

struct LevelFiles {
    std::string level;
    std::string solution;

    static std::string Key(std::string_view name);
    static LevelFiles Shipped(std::string_view name);
    static LevelFiles Shared(std::string_view name);
    /// The files of the level the game plays under `name`: the shared level's while the game plays one
    /// of that name (ShareHost::PlayingShared), the shipped level's otherwise.
    static LevelFiles Of(std::string_view name);
};

}  // namespace Orrery::Source
