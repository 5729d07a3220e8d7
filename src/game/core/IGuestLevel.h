#pragma once
// A level played beside the game's own (a generated level: the daily level, an endless one), on a
// component of its root object. It keeps its own record of wins, instead of the levels' progress
// (LevelProgress), which counts the game's own levels only, and has a title of its own where the game's
// levels show their number.

#include <string>

namespace Orrery::Source {

class IGuestLevel {
  public:
    virtual ~IGuestLevel() = default;
    /// The level was won in `seconds` of play, earning `stars` (0 without a par).
    virtual void RecordWin(float seconds, int stars) = 0;
    /// What the level is called, in the language shown ("Daily level", "Endless 3").
    virtual std::string Title() const = 0;
};

}  // namespace Orrery::Source
