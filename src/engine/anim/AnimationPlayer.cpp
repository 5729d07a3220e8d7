/*
 * Decides which clip to start and hands it to StartClip with the clip's own loop flag. Enabling
 * and PlayDefault both find their clip through DefaultClip, but only PlayDefault treats finding
 * none as an error.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(AnimationPlayer, "Orrery.Engine.AnimationPlayer") {
    type.Field("clips", &AnimationPlayer::clips_);
    type.Field("defaultClip", &AnimationPlayer::defaultClip_);
    type.Field("playAutomatically", &AnimationPlayer::playAutomatically_);
}

void AnimationPlayer::Play(const AnimationClip& clip) {
    StartClip(clip, clip.Loop());
}

void AnimationPlayer::PlayDefault() {
    AnimationClip* clip = DefaultClip();
    if (!clip) throw EngineError(Describe() + ": no default clip to play");
    Play(*clip);
}

AnimationClip* AnimationPlayer::DefaultClip() const noexcept {
    if (AnimationClip* clip = defaultClip_.Get()) return clip;
    // Handles that resolve to nothing are skipped, so a list of a missing clip and then B gives B.
    for (const Handle<AnimationClip>& h : clips_)
        if (AnimationClip* clip = h.Get()) return clip;
    return nullptr;
}

void AnimationPlayer::OnEnable() {
    AnimatedBehaviour::OnEnable();
    if (playAutomatically_)
        if (AnimationClip* clip = DefaultClip()) Play(*clip);
}

}  // namespace Orrery::Engine
