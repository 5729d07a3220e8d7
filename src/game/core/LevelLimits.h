#pragma once
// Bounds on what a level may hold, so that no level that passes the content checks can exhaust the
// memory or swamp the physics (docs/levels.md says why each is what it is).

namespace Orrery::Source {

struct LevelLimits {
    /// Spawners in one section, active or not. The shipped sections have one; a few more allow a crossfire.
    static constexpr int maxSpawnersPerSection = 4;
    /// Balls alive at once in the whole game; a spawner whose turn comes at this count skips that launch.
    /// The shipped levels never have more than a few dozen; 200 balls, even all touching, are a small
    /// fraction of a frame for the physics and a few megabytes of contacts.
    static constexpr int maxBallsAlive = 200;
    /// Largest extent of a level's force-field rectangle, in world units (a section is 10 × 18).
    static constexpr float maxFieldArea = 10000.0f;
};

}  // namespace Orrery::Source
