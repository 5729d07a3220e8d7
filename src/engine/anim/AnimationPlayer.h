#pragma once
// Plays clips on its object's subtree: a list of clips, a default clip played when the player is enabled
// (unless playAutomatically is off), and Play to start any clip from its beginning. A clip repeats when
// its own loop flag is set.
//   {"type": "AnimationPlayer", "clips": ["anim/trampoline_idle.json", "anim/trampoline_enter.json"],
//    "defaultClip": "anim/trampoline_idle.json", "playAutomatically": true, "speed": 1}

#include <vector>

#include "engine/anim/AnimatedBehaviour.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {

class AnimationPlayer : public AnimatedBehaviour {
    ORRERY_TYPE(AnimationPlayer, AnimatedBehaviour)

    /// Starts `clip` from its beginning (again, if it is already playing); it need not be in Clips().
    /// Throws EngineError when a channel's object or component is missing below this object.
    void Play(const AnimationClip& clip);
    /// Plays DefaultClip(); throws EngineError naming the player when it has none.
    void PlayDefault();

    /// The authored default clip, or else the first of Clips(), or nullptr.
    AnimationClip* DefaultClip() const noexcept;
    void SetDefaultClip(AnimationClip* clip) noexcept { defaultClip_.Reset(clip); }
    const std::vector<Handle<AnimationClip>>& Clips() const noexcept { return clips_; }
    void AddClip(AnimationClip& clip) { clips_.emplace_back(&clip); }
    /// Whether enabling the player plays the default clip (true by default).
    bool PlayAutomatically() const noexcept { return playAutomatically_; }
    void SetPlayAutomatically(bool play) noexcept { playAutomatically_ = play; }
    /// The clip started last, or nullptr.
    const AnimationClip* CurrentClip() const noexcept { return Playback().Clip(); }

  protected:
    void OnEnable() override;

  private:
    std::vector<Handle<AnimationClip>> clips_;
    Handle<AnimationClip> defaultClip_;
    bool playAutomatically_ = true;
};

}  // namespace Orrery::Engine
