/*
 * Advances a scene's registered behaviours in one phase of the frame, giving each both the scaled
 * and the unscaled step.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimatedBehaviour.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

AnimationSystem& AnimationSystem::Of(Scene& scene) {
    return scene.System<AnimationSystem>();
}

void AnimationSystem::Add(AnimatedBehaviour& behaviour) {
    behaviours_.Add(&behaviour, behaviour.slot_);
}

void AnimationSystem::Remove(AnimatedBehaviour& behaviour) noexcept {
    behaviours_.Remove(behaviour.slot_);
}

void AnimationSystem::Run(FramePhase phase, float dt) {
    // Without this filter, a call for another phase would advance the clips again in the same
    // frame.
    if (phase != FramePhase::AfterLateUpdate) return;
    const float unscaled = Time::UnscaledDeltaTime();
    behaviours_.ForEach([dt, unscaled](AnimatedBehaviour& b) { b.Advance(dt, unscaled); });
}

}  // namespace Orrery::Engine
