#pragma once
// The game's own small tween engine: feeds a setter with the values of an animation curve, stretched
// to a duration, every frame, every late frame or every physics step, then hands it the curve's last
// key value and runs the completion callback. Tweens are keyed by a target used only for killing.

#include <any>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Processor.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class ProcessorTweens : public Engine::Processor,
                        public Engine::ITick,
                        public Engine::ITickLate,
                        public Engine::ITickFixed {
    ORRERY_TYPE(ProcessorTweens, Engine::Processor)

    using Setter = Engine::Delegate<void(const std::any&)>;

    class Tween : public Engine::Object {
      public:
        enum class UpdateType : std::int32_t { Tick = 0, TickLate = 1, TickFixed = 2 };

        /// Key for DOKill, compared by identity; never dereferenced.
        const void* target = nullptr;
        UpdateType updateType = UpdateType::Tick;
        /// Steps by the fixed-step length instead of the pass's time step.
        bool unscaledDelta = false;
        float timeEnd = 0.0f;
        std::any startValue;
        std::any endValue;
        Setter setter;
        Engine::Action onComplete;
        Engine::Action onUpdateBefore;
        Engine::Action onUpdateAfter;

        float TimePassed() const noexcept { return timePassed; }
        /// Stores at most timeEnd.
        void SetTimePassed(float value) noexcept { timePassed = value > timeEnd ? timeEnd : value; }
        bool Killed() const noexcept { return killed; }

        /// One update by `delta`; completes the tween when it reaches its end.
        void Update(float delta);
        /// With `complete`: hands the setter the end value, then runs onComplete. Always marks killed.
        void Kill(bool complete);

      protected:
        virtual void HandleUpdate(float /*delta*/) {}

      private:
        float timePassed = 0.0f;
        bool killed = false;
    };

    class TweenFloat final : public Tween {
      public:
        Engine::AnimationCurve curve;

      protected:
        void HandleUpdate(float delta) override;
    };

    ProcessorTweens();
    static ProcessorTweens& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorTweens* DefaultOrNull() noexcept { return _default.Get(); }

    /// A float tween over `timeEnd` seconds along `curve` (which needs at least one key), updated per
    /// frame. Nothing reaches the setter before the first update.
    static Engine::Handle<Tween> DO(const void* target, Setter setter, float timeEnd,
                                    const Engine::AnimationCurve& curve, Engine::Action onComplete = {},
                                    Engine::Action onUpdateBefore = {}, Engine::Action onUpdateAfter = {});
    /// Kills the first tween (in creation order) whose target is `target`.
    static void DOKill(const void* target, bool complete);

    void Tick(float delta) override;
    void TickLate(float delta) override;
    void TickFixed(float delta) override;

    /// Running and killed-but-not-yet-removed tweens, in creation order.
    std::size_t Count() const noexcept { return tweens.size(); }

  private:
    void Pass(Tween::UpdateType type, float delta);
    void RemoveKilled(bool fixed);

    std::vector<std::unique_ptr<Tween>> tweens;
    static inline Engine::Handle<ProcessorTweens> _default;
};

}  // namespace Orrery::Source
