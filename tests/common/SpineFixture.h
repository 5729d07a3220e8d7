#pragma once
// The game started from a scene file (tests/fixtures/spine by default): five small levels, the second
// with three sections, a minimal UI of five panels, saves in a temporary folder and analytics recorded.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/core/Delegate.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"

namespace Orrery::Testing {

class SpineFixture : public EngineFixture {
  protected:
    SpineFixture();
    ~SpineFixture() override;

    /// Loads the scene and starts the game; `beforeStart` may prepare the save folder first.
    void StartGame(const std::function<void()>& beforeStart = {});
    Source::LayerDefault& Layer() { return Source::LayerDefault::Default(); }
    Source::MonoLevelController& Level(int index);
    /// Completes every remaining section of the current level.
    void WinCurrentLevel();
    /// Switches every spawner off, so only the test's own balls roll.
    void StopSpawners();
    /// A ball of the template at `at` with `velocity`, bound to the layer.
    Source::ActorBall& SpawnBall(Engine::Vec3 at, Engine::Vec3 velocity);
    /// Analytics events in order, as "level_started 2".
    std::vector<std::string> analytics;
    TempDirectory saves;
    std::string assets;

  private:
    // What fills `analytics`; unsubscribed with the fixture, so a later test's events never reach it.
    Engine::Event<std::string_view, int>::Handler record_;
};

}  // namespace Orrery::Testing
