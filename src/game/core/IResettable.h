#pragma once
// Level objects that put themselves back at a restart of the game layer (ResetOnRestart, on the
// objects of the level that was active) and when a level is won (ResetOnGameEnd, on every one in the
// scene's active objects).

namespace Orrery::Source {

class IResettable {
  public:
    virtual ~IResettable() = default;
    virtual void ResetOnRestart() = 0;
    virtual void ResetOnGameEnd() = 0;
};

}  // namespace Orrery::Source
