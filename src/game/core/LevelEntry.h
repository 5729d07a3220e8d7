#pragma once
// The ways into a level besides the cycle's own order, each through the game layer's Restart so that the
// layer saves the level, clears the score, resets the scene and reports the start as it does any other:
// a level chosen from the level select, the next level straight from the win panel, and the level just
// won once more.
//
// Analytics: a chosen level and the same level again report "level_restart" (a Restart that follows no
// win); the next level after a win reports "level_started", as the win panel's continue button does.

namespace Orrery::Source {

class LayerDefault;

class LevelEntry {
  public:
    LevelEntry() = delete;

    /// Plays level `levelIndex` (0-based) from its start; the cycle goes on from there. EngineError for
    /// an index outside the layer's list (nothing is changed then).
    static void Choose(LayerDefault& layer, int levelIndex);
    /// After a win, the level after it (the layer's Restart advances, wrapping after the last); otherwise
    /// the level after the current one, chosen.
    static void Next(LayerDefault& layer);
    /// The current level from its start again, also after a win (which no longer advances it).
    static void Again(LayerDefault& layer);
};

}  // namespace Orrery::Source
