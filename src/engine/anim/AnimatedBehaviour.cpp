/*
 * Joins a behaviour to its scene's AnimationSystem on enable and takes it out on disable or
 * destroy, while clip starts are passed to the playback with this behaviour as the target.
 */
#include "engine/anim/AnimatedBehaviour.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(AnimatedBehaviour, "Orrery.Engine.AnimatedBehaviour") {
    type.Field("speed", &AnimatedBehaviour::speed_);
    type.Field("unscaledTime", &AnimatedBehaviour::unscaledTime_);
}

void AnimatedBehaviour::OnEnable() {
    AnimationSystem::Of(GetScene()).Add(*this);
}

void AnimatedBehaviour::OnDisable() {
    Leave();
}

void AnimatedBehaviour::OnDestroy() {
    Leave();
}

// A scene where FindSystem returns no AnimationSystem is left alone, so this never needs one to
// exist.
void AnimatedBehaviour::Leave() noexcept {
    if (AnimationSystem* system = GetScene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

void AnimatedBehaviour::StartClip(const AnimationClip& clip, bool loop) {
    playback_.Start(clip, loop, *this);
}

std::string AnimatedBehaviour::Describe() const {
    return ClipPlayback::Describe(*this);
}

}  // namespace Orrery::Engine
