#pragma once
// An animation clip: curves over time for values of objects in a subtree, played by an AnimationPlayer
// or an Animator on the subtree's root. Authored as an asset:
//   {"length": 0.5, "loop": false, "channels": [
//       {"path": "Spring", "property": "Transform.localScale.y", "curve": {"keys": [[0, 1], [0.25, 0.6],
//       [0.5, 1]]}},
//       {"property": "SpriteRenderer.color.a", "curve": {"linear": [0, 1, 0.5, 0]}}]}
// A channel's path names objects below the animated one ("Body/Spring"); an empty path is the animated
// object itself. Property names: AnimatableProperties.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatableProperty.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

/// One animated value of a clip.
struct AnimationChannel {
    ORRERY_RECORD(AnimationChannel)

    /// Names of objects below the animated one, separated by "/"; empty for the animated object.
    std::string path;
    /// Content key "property".
    ChannelTarget target;
    /// Value over clip time in seconds.
    AnimationCurve curve;
};

class AnimationClip : public Asset {
    ORRERY_TYPE(AnimationClip, Asset)

    /// Seconds: the authored length, or when none is authored (0 or less) the time of the last key of
    /// any channel.
    float Length() const noexcept;
    void SetLength(float seconds) noexcept { length_ = seconds; }
    /// Whether players that take the clip's own setting repeat it (the AnimationPlayer does; an Animator
    /// state has its own flag).
    bool Loop() const noexcept { return loop_; }
    void SetLoop(bool loop) noexcept { loop_ = loop; }

    std::span<const AnimationChannel> Channels() const noexcept { return channels_; }
    /// Adds a channel; throws EngineError for an unknown property name.
    void AddChannel(std::string path, std::string_view property, AnimationCurve curve);

    /// The asset path, or "(unnamed clip)" for a clip made in code; for messages.
    std::string DisplayName() const;

  private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<AnimationChannel> channels_;
};

}  // namespace Orrery::Engine
