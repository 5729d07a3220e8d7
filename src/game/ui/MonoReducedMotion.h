#pragma once
// Applies the player's reduced motion (AccessSettings) to what moves by itself on the screen: the game
// camera's brain cuts to a new section's camera instead of blending over its authored blend time, and
// every panel of the scene plays its "Panel In" and "Panel Out" to the end at once, so panels appear and
// go without sliding or fading. Particle bursts stop where they are made (MonoFeedbackEffects). With the
// setting off, the authored blend time and animation speeds come back.
//
//   {"type": "MonoReducedMotion"}

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/framework/CachedBehaviour.h"

namespace Orrery::Source {

class MonoReducedMotion : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoReducedMotion, Engine::CachedBehaviour)

    /// The speed a panel's animator plays at with reduced motion: any clip is over within one frame.
    static constexpr float CutSpeed = 1.0e6f;

    /// Sets the camera's blend time and the panels' animation speeds for the current setting.
    void Apply();

  protected:
    /// Remembers the authored blend time and speeds, applies the setting and follows its changes.
    void Setup() override;

  private:
    struct Authored {
        Engine::Handle<Engine::Animator> animator;
        float speed = 1.0f;
    };
    std::vector<Authored> panels;
    float blendTime = 0.0f;
    bool haveBlendTime = false;
};

}  // namespace Orrery::Source
