#pragma once
// The playing of one clip on an object's subtree: the clip's channels bound to the components they drive,
// and the clip time. Shared by AnimationPlayer and Animator.
//
// Time runs by the step it is given (scaled frame time × speed). A looping clip wraps around; a
// non-looping one is sampled exactly at its end when it gets there and then stops, keeping that pose.
// Negative steps play backwards, and a non-looping clip then stops at its start. While playing, every
// step writes every bound value, so the clip wins over other writers of the same values.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {

class AnimatableProperty;
class Component;
class SceneObject;

class ClipPlayback {
  public:
    /// Binds `clip` to the objects below `player`'s object and starts it at time 0; nothing is written
    /// before the first Advance. Throws EngineError, naming the player, the clip, the path and the
    /// property, when a channel's object or component is missing; the playback is then stopped. Restarting
    /// a clip of the same shape allocates nothing.
    void Start(const AnimationClip& clip, bool loop, const Component& player);
    /// Stops where it stands; the values keep their last pose.
    void Stop() noexcept { playing_ = false; }

    /// Moves the clip time by `step` seconds and writes the values at the new time. Values whose
    /// component has been destroyed are skipped; a clip asset that is gone stops the playback. Allocates
    /// nothing.
    void Advance(float step);

    bool IsPlaying() const noexcept { return playing_; }
    /// Seconds into the clip, in [0, length].
    float Time() const noexcept { return static_cast<float>(time_); }
    /// Time over length: in [0, 1) while a looping clip runs, 1 at the end of a non-looping one. A clip
    /// of length 0 reports 0 until it has been sampled, then 1.
    float NormalizedTime() const noexcept;
    /// The clip started last (nullptr if none, or if it is gone).
    const AnimationClip* Clip() const noexcept { return clip_.Get(); }
    bool Looping() const noexcept { return loop_; }

    /// "Level 1/Trampoline/Spring": names from the scene root, for messages.
    static std::string PathOf(const SceneObject& object);
    /// "AnimationPlayer on \"Level 1/Trampoline\"", for messages.
    static std::string Describe(const Component& player);

  private:
    struct Group {
        Handle<Component> component;
        const AnimatableProperty* property = nullptr;
        Vec4 base{0.0f};
        Vec4 value{0.0f};
        Component* live = nullptr;  // within one Advance only
    };
    struct Lane {
        std::uint32_t group;
        std::int32_t lane;
        std::uint32_t channel;
    };

    void Sample(float time);

    Handle<AnimationClip> clip_;
    std::vector<Group> groups_;
    std::vector<Lane> lanes_;
    double time_ = 0.0;
    float length_ = 0.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool ended_ = false;
};

}  // namespace Orrery::Engine
