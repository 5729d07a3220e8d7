#pragma once
// A level that keeps its own record of wins (a generated level: the daily level, an endless one), on a
// component of its root object. Its wins go there instead of the levels' progress (LevelProgress), which
// counts the game's own levels only.

namespace Orrery::Source {

class ILevelRecord {
  public:
    virtual ~ILevelRecord() = default;
    /// The level was won in `seconds` of play, earning `stars` (0 without a par).
    virtual void RecordWin(float seconds, int stars) = 0;
};

}  // namespace Orrery::Source
