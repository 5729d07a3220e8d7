#pragma once
// The scoring rule: every ball a receiver counts adds `pointsPerBall` to the running score, and filling
// a receiver (completing its section) adds `pointsPerSection` once more. The game layer still clears the
// score at every restart; the HUD's counter rolls to each new value.
//
//   {"type": "MonoScoreRule", "pointsPerBall": 10, "pointsPerSection": 50}

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/framework/CachedBehaviour.h"

namespace Orrery::Source {

class MonoBallReceiver;

class MonoScoreRule : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoScoreRule, Engine::CachedBehaviour)

    std::int32_t pointsPerBall = 10;
    std::int32_t pointsPerSection = 50;

    void HandleBallCounted(MonoBallReceiver& receiver);

  protected:
    void HandleEnable() override;
    void HandleDisable() override;

  private:
    /// The receiver whose completion was paid last, so that further balls in it earn no second bonus.
    Engine::Handle<MonoBallReceiver> paidReceiver;
};

}  // namespace Orrery::Source
