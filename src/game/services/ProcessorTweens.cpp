/*
 * Drives values over time: DO builds a tween from a curve and stores it, and each tick method
 * updates the tweens of its own update type through Pass. An update moves the tween's clock, sends
 * the curve's value to the setter and, at the end, kills the tween with completion. Kill only sets
 * a flag; RemoveKilled drops the flagged tweens after a pass has finished, so the list doesn't
 * shrink while Pass walks it.
 */
#include "game/services/ProcessorTweens.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorTweens, "Orrery.Source.ProcessorTweens") {}

ProcessorTweens::ProcessorTweens() {
    tweens.reserve(32);
    _default.Reset(this);
}

void ProcessorTweens::Tween::Update(float delta) {
    if (onUpdateBefore) onUpdateBefore();
    SetTimePassed(timePassed + delta);
    HandleUpdate(delta);
    if (onUpdateAfter) onUpdateAfter();
    // Exact comparison works because SetTimePassed clamps to timeEnd: at 0.95 of 1.0, a step of
    // 0.1 stores 1.0 itself.
    if (timePassed == timeEnd) Kill(true);
}

void ProcessorTweens::Tween::Kill(bool complete) {
    if (complete) {
        setter(endValue);
        if (onComplete) onComplete();
    }
    killed = true;
}

void ProcessorTweens::TweenFloat::HandleUpdate(float /*delta*/) {
    const float lastKeyTime = curve[curve.Length() - 1].time;
    // Scales tween time to curve time: with the last key at 1 and a timeEnd of 2, the curve is
    // read at 0.25 after 0.5 seconds.
    setter(std::any(curve.Evaluate(TimePassed() * (lastKeyTime / timeEnd))));
}

Handle<ProcessorTweens::Tween> ProcessorTweens::DO(const void* target, Setter setter, float timeEnd,
                                                   const AnimationCurve& curve, Action onComplete,
                                                   Action onUpdateBefore, Action onUpdateAfter) {
    ProcessorTweens* service = DefaultOrNull();
    if (!service) throw EngineError("ProcessorTweens.DO: the tween service does not exist yet");
    if (curve.Length() == 0) throw EngineError("ProcessorTweens.DO: the curve has no keys");
    auto tween = std::make_unique<TweenFloat>();
    tween->target = target;
    tween->timeEnd = timeEnd;
    tween->curve = curve;
    tween->startValue = curve.Evaluate(0.0f);
    tween->endValue = curve[curve.Length() - 1].value;
    tween->setter = std::move(setter);
    tween->onComplete = std::move(onComplete);
    tween->onUpdateBefore = std::move(onUpdateBefore);
    tween->onUpdateAfter = std::move(onUpdateAfter);
    // Taken before the move below, which leaves `tween` empty.
    Handle<Tween> handle(tween.get());
    service->tweens.push_back(std::move(tween));
    return handle;
}

void ProcessorTweens::DOKill(const void* target, bool complete) {
    ProcessorTweens* service = DefaultOrNull();
    if (!service) throw EngineError("ProcessorTweens.DOKill: the tween service does not exist yet");
    for (const auto& t : service->tweens)
        if (t->target == target) {
            t->Kill(complete);
            return;
        }
}

void ProcessorTweens::Pass(Tween::UpdateType type, float delta) {
    // Walks the live list: tweens started during the pass are updated in it too.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        // The tween itself is on the heap, so this reference survives a callback that calls DO and
        // makes the vector reallocate; iterators would not.
        Tween& t = *tweens[i];
        if (t.updateType == type) t.Update(t.unscaledDelta ? Time::FixedDeltaTime() : delta);
    }
}

void ProcessorTweens::RemoveKilled(bool fixed) {
    std::erase_if(tweens, [fixed](const std::unique_ptr<Tween>& t) {
        return t->Killed() && ((t->updateType == Tween::UpdateType::TickFixed) == fixed);
    });
}

void ProcessorTweens::Tick(float delta) {
    Pass(Tween::UpdateType::Tick, delta);
}

void ProcessorTweens::TickLate(float delta) {
    Pass(Tween::UpdateType::TickLate, delta);
    // Covers the Tick tweens as well, so one that finishes in Tick is still counted until the late
    // pass.
    RemoveKilled(false);
}

void ProcessorTweens::TickFixed(float delta) {
    Pass(Tween::UpdateType::TickFixed, delta);
    RemoveKilled(true);
}

}  // namespace Orrery::Source
