#pragma once
// Lays floor between the sections of the current level, so that the camera's move from one section to
// the next passes over floor instead of empty sky: a box on the "Floor" layer, in the first section's
// floor material, from each section's floor to the next one's, as deep as the two together. Balls pass
// through the "Floor" layer, and force fields stay inside the level's rectangle, so nothing plays on
// it. Made once for each level, as children of its root named "Bridge <k>" (k the section before it).
// One per game scene.

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class MonoLevelController;

class MonoSectionBridges : public Engine::CachedBehaviour, public Engine::ITickLate {
    ORRERY_TYPE(MonoSectionBridges, Engine::CachedBehaviour)

    /// How far below the floors' top the bridges' top lies (world units), so that they never show
    /// through a floor where they meet it.
    float drop = 0.02f;

    void TickLate(float dt) override;
    /// Lays the bridges of `level` unless it has them already.
    void Lay(MonoLevelController& level) const;

  private:
    const void* level_ = nullptr;
};

}  // namespace Orrery::Source
