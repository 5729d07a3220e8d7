#pragma once
// Base of the components that play clips on their object's subtree (AnimationPlayer, Animator): the
// playback, its speed, and registration with the scene's AnimationSystem while enabled. A disabled
// behaviour keeps its clip and time but is not advanced.

#include <string>

#include "engine/anim/ClipPlayback.h"
#include "engine/core/TickList.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class AnimatedBehaviour : public Behaviour {
    ORRERY_TYPE(AnimatedBehaviour, Behaviour)

    /// Multiplies the scaled frame time; 1 by default, 0 holds the pose, negative plays backwards.
    float Speed() const noexcept { return speed_; }
    void SetSpeed(float speed) noexcept { speed_ = speed; }
    /// True: advanced by real (unscaled) frame time, so it plays on while the game is paused.
    bool UnscaledTime() const noexcept { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) noexcept { unscaledTime_ = unscaled; }

    /// A clip is running (a non-looping one stops once sampled at its end).
    bool IsPlaying() const noexcept { return playback_.IsPlaying(); }
    /// See ClipPlayback::NormalizedTime.
    float NormalizedTime() const noexcept { return playback_.NormalizedTime(); }
    /// Stops where it stands.
    void Stop() noexcept { playback_.Stop(); }
    const ClipPlayback& Playback() const noexcept { return playback_; }

  protected:
    AnimatedBehaviour() = default;

    /// Derived behaviours call these first when they override them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts `clip` from its beginning on this object's subtree.
    void StartClip(const AnimationClip& clip, bool loop);
    /// "AnimationPlayer on \"Level 1/Trampoline\"", for messages.
    std::string Describe() const;

  private:
    friend class AnimationSystem;
    void Advance(float dt, float unscaledDt) {
        playback_.Advance((unscaledTime_ ? unscaledDt : dt) * speed_);
    }
    void Leave() noexcept;

    float speed_ = 1.0f;
    bool unscaledTime_ = false;
    ClipPlayback playback_;
    TickSlot slot_;
};

}  // namespace Orrery::Engine
