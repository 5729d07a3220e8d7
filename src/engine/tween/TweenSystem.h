#pragma once
// The tweening library of one scene: float and integer tweens through a getter and a setter, and uniform
// scale tweens of transforms. The frame loop advances every tween once per frame, on scaled time, in
// FramePhase::AfterUpdate.
//
//   TweenSystem::Of(GetScene()).ScaleTo(GetTransform(), 0.0f, 0.25f)
//       .SetTarget(*this)
//       .OnComplete([this] { ... });
//
// One update of a tween, with the frame's scaled step dt:
//   1. the first update reads the start value through the getter (a tween killed before its first
//      update never reads);
//   2. the elapsed time grows by dt, up to the duration;
//   3. the setter receives start + (end - start) × ease(elapsed / duration), exactly the end value at
//      the end (integers are rounded to the nearest, halves away from zero);
//   4. the update callbacks run;
//   5. at the end of the duration the tween completes: it stops being active, then its completion
//      callbacks run. A duration of 0 completes at the first update.
// A tween whose target, bound object, transform or getter/setter owner has been destroyed dies at its
// next update (or kill) without calling anything. Tweens made during the pass, by callbacks, get their
// first update in the next frame's pass.
//
// An exception from a getter, setter or callback ends that tween (no further callbacks) and leaves the
// pass: it reaches the frame loop, and the tweens not yet visited in that pass are updated from the next
// frame on. Tween records are pooled: updates, completions and new tweens reusing a record allocate
// nothing once the pool and the callback lists have grown to their working size.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"
#include "engine/scene/SceneSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Orrery::Engine {

class Scene;
class Transform;

class TweenSystem final : public SceneSystem, public Object {
  public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    /// The tweening library of `scene`, created on first use; lives as long as the scene.
    static TweenSystem& Of(Scene& scene);

    /// Tweens a float from its value at the first update to `endValue` over `duration` scaled seconds.
    /// Throws EngineError for an empty getter or setter or a negative or non-finite duration.
    Tween FloatTo(Delegate<float()> getter, Delegate<void(float)> setter, float endValue, float duration);
    /// The same for an integer; intermediate values are rounded to the nearest integer.
    Tween IntTo(Delegate<int()> getter, Delegate<void(int)> setter, int endValue, float duration);
    /// Tweens `transform`'s local scale to the uniform scale `endScale`. The transform is the tween's
    /// target (until SetTarget names another) and its bound object.
    Tween ScaleTo(Transform& transform, float endScale, float duration);

    /// Kills every active tween whose target is `target`, in creation order, completing each when
    /// `complete` (end value, then completion callbacks). Tweens that completion callbacks start are not
    /// affected. Returns the number killed.
    int Kill(Object& target, bool complete = false);
    /// Active tweens (started or waiting for their first update).
    std::size_t ActiveCount() const noexcept { return records_.Count(); }

    int Order() const noexcept override { return 0; }
    void Run(FramePhase phase, float dt) override;
    /// Drops every tween without calling anything.
    void OnSceneTeardown() override;

    std::string ToString() const override { return "TweenSystem"; }

  private:
    friend class Tween;

    enum class Kind : std::uint8_t { Float, Int, Scale };

    struct Record {
        std::uint32_t slot = 0;
        /// The first update has read the start value.
        bool started = false;
        Kind kind = Kind::Float;
        Ease ease = DefaultEase;
        float duration = 0.0f;
        double elapsed = 0.0;
        Handle<Object> target, bound;
        Delegate<float()> getFloat;
        Delegate<void(float)> setFloat;
        Delegate<int()> getInt;
        Delegate<void(int)> setInt;
        Handle<Transform> transform;
        float startFloat = 0.0f, endFloat = 0.0f;
        int startInt = 0, endInt = 0;
        Vec3 startScale{1.0f};
        std::vector<Action> onUpdate, onComplete;
    };

    Record& Acquire(Kind kind, float duration, Tween& handle);
    /// The record of `handle` if that tween is still active.
    Record* Find(const Tween& handle) noexcept;
    const Record* Find(const Tween& handle) const noexcept;
    bool Alive(const Record& r) const noexcept;
    void Step(Record& r, float dt);
    void Apply(Record& r, float progress, bool end);
    void Finish(Record& r, bool complete);
    void Retire(Record& r) noexcept;
    void Recycle() noexcept;
    void Compact() noexcept;

    /// A tween in creation order; stale once its record has moved on to another generation.
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    bool IsLive(const Entry& e) const noexcept;

    // Records are heap-allocated once and reused, so a record stays put while its callbacks run (and
    // start tweens that grow the table). A tween that ends is retired at once, so its handles go stale,
    // and its slot is freed in Recycle, where none of its callbacks is running.
    SlotTable<std::unique_ptr<Record>> records_;
    std::vector<std::uint32_t> dead_;  // retired records whose callbacks are not released yet
    std::vector<Entry> order_;
};

}  // namespace Orrery::Engine
