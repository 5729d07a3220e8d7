#pragma once
// Particle feedback for what happens to balls: a burst in the receiver's colour when a ball is
// received, a larger one when that ball completes the section, a swirl at both ends of a teleport, a
// puff under a trampoline's launch, and a small puff where a ball is lost in a hole or to a collision.
// It moves one authored emitter per kind of event to where the event happens and bursts it there;
// emitters without a reference stay silent, and so do all of them while the player reduces motion
// (AccessSettings). It only listens: the game plays the same with or without it.

#include "engine/core/Math.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/render/ParticleEmitter.h"

namespace Orrery::Source {

class MonoFeedbackEffects : public Engine::CachedBehaviour {
    ORRERY_TYPE(MonoFeedbackEffects, Engine::CachedBehaviour)

    Engine::Handle<Engine::ParticleEmitter> ballReceived;
    Engine::Handle<Engine::ParticleEmitter> sectionComplete;
    Engine::Handle<Engine::ParticleEmitter> teleportSwirl;
    Engine::Handle<Engine::ParticleEmitter> trampolineLaunch;
    Engine::Handle<Engine::ParticleEmitter> ballLost;

  protected:
    void Setup() override;

  private:
    /// Bursts `emitter` at `position`, its particles starting in `color` and fading out.
    static void Burst(Engine::ParticleEmitter* emitter, Engine::Vec3 position, const Engine::Color* color);
};

}  // namespace Orrery::Source
