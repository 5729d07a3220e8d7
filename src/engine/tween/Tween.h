#pragma once
// A weak handle to one tween of a scene's tweening library (TweenSystem). Copies refer to the same tween;
// once the tween has completed or been killed, every handle to it reports not active. Main thread only.

#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Orrery::Engine {

class TweenSystem;

class Tween {
  public:
    /// A handle to no tween.
    Tween() noexcept = default;

    /// True from creation until the tween completes or is killed (false for an empty handle).
    bool IsActive() const noexcept;

    /// Progress shape; the default is DefaultEase (out-quad). Throws EngineError on an inactive tween, as
    /// do the other setters.
    Tween& SetEase(Ease ease);
    /// The key for TweenSystem::Kill (compared by identity). The tween dies silently with its target.
    Tween& SetTarget(Object& target);
    /// Ties the tween to `object`'s life: once it is destroyed the tween dies silently, calling nothing.
    Tween& BindTo(Object& object);
    /// Appends a callback run after every update, once the new value has been set.
    Tween& OnUpdate(Action callback);
    /// Appends a callback run once when the tween completes, after the end value has been set. Callbacks
    /// run in the order they were added.
    Tween& OnComplete(Action callback);

    /// Ends the tween. With `complete`: the end value is set, then the completion callbacks run. Nothing
    /// happens when the tween is no longer active.
    void Kill(bool complete = false);

    /// Seconds the tween lasts; 0 for an inactive tween.
    float Duration() const noexcept;
    /// Scaled seconds the tween has run; 0 for an inactive tween.
    float Elapsed() const noexcept;

    /// Handles are equal when they refer to the same tween (active or not).
    friend bool operator==(const Tween&, const Tween&) noexcept = default;

  private:
    friend class TweenSystem;
    Tween(TweenSystem& system, std::uint32_t slot, std::uint32_t generation) noexcept;
    TweenSystem& Owner(const char* operation) const;

    Handle<TweenSystem> system_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Orrery::Engine
