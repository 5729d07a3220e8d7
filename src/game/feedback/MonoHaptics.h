#pragma once
// Short vibrations where the device has them (engine Haptics): a tick when a force field is picked up, a
// firmer pulse when a receiver fills, and a long one on a win. Off when the player turned haptics off
// (HapticSettings). It only listens: the game plays the same without it.

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/feedback/HeldFieldWatch.h"

namespace Orrery::Source {

class MonoHaptics : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoHaptics, Engine::CachedBehaviour)

    struct Pulse {
        ORRERY_RECORD(Pulse)
        float strength = 0.5f;
        int milliseconds = 20;
    };

    Pulse fieldPickUp{0.35f, 15};
    Pulse receiverFilled{0.6f, 40};
    Pulse win{0.9f, 120};

    /// Watches for picked-up fields and the win.
    void Tick(float dt) override;

  protected:
    void Setup() override;

  private:
    static void Send(const Pulse& pulse) noexcept;

    HeldFieldWatch fields;
    bool wasWon = false;
};

}  // namespace Orrery::Source
