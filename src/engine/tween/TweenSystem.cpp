/*
 * Runs a scene's tweens out of a pool of reusable records. The creating methods take a record
 * through Acquire, which lists it in order_; Run walks that list and hands each live entry to
 * Step, which advances the tween and sets its value through Apply. A tween ends in two stages:
 * Retire makes it inactive at once, and Recycle later releases its callbacks and frees the slot.
 * Keeping the stages apart lets a callback kill its own tween or start others while the record is
 * still being read.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

namespace {

// Float frame steps that add up to the duration complete the tween in that frame, not the next.
constexpr double Slack = 1e-6;

void CheckDuration(float duration, const char* operation) {
    // The isfinite test also refuses NaN, which the comparison alone would let through. Zero is
    // allowed.
    if (!std::isfinite(duration) || duration < 0.0f)
        throw EngineError(std::string("TweenSystem::") + operation +
                          ": the duration must be finite and not negative, got " + std::to_string(duration));
}

int RoundToInt(double value) noexcept {
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined; both limits are exact in a double. For example, 2.5 gives 3 and -2.5 gives -3.
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(std::round(value), lo, hi));
}

}  // namespace

TweenSystem::TweenSystem(Scene& scene) : SceneSystem(scene) {
    records_.Reserve(64);
    dead_.reserve(64);
    order_.reserve(128);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Scene& scene) {
    return scene.System<TweenSystem>();
}

// ---- creation -------------------------------------------------------------------------------

TweenSystem::Record& TweenSystem::Acquire(Kind kind, float duration, Tween& handle) {
    // Allocated before a slot is taken, so a failed allocation leaves the table as it was. A free
    // slot still holds the record of an earlier tween, which is used again.
    std::unique_ptr<Record> fresh;
    if (!records_.HasFree()) {
        fresh = std::make_unique<Record>();
        // The side lists never need more than this, so a pool at its working size allocates nothing.
        dead_.reserve(records_.Size() + 1);
        order_.reserve(2 * (std::size_t{records_.Size()} + 1));
    }
    const std::uint32_t slot = records_.Acquire();
    if (fresh) records_.At(slot) = std::move(fresh);
    Record& r = *records_.At(slot);
    // Only the plain values are set here: Recycle has already emptied the handles, delegates and
    // callback lists of a reused record.
    r.slot = slot;
    r.started = false;
    r.kind = kind;
    r.ease = DefaultEase;
    r.duration = duration;
    r.elapsed = 0.0;
    const std::uint32_t generation = records_.Generation(slot);
    order_.push_back({slot, generation});
    handle = Tween(*this, slot, generation);
    return r;
}

Tween TweenSystem::FloatTo(Delegate<float()> getter, Delegate<void(float)> setter, float endValue,
                           float duration) {
    // Both checks come before Acquire, so a refused call leaves no half-filled record in the pool.
    CheckDuration(duration, "FloatTo");
    if (!getter || !setter) throw EngineError("TweenSystem::FloatTo: a tween needs a getter and a setter");
    Tween handle;
    Record& r = Acquire(Kind::Float, duration, handle);
    r.getFloat = std::move(getter);
    r.setFloat = std::move(setter);
    r.endFloat = endValue;
    return handle;
}

Tween TweenSystem::IntTo(Delegate<int()> getter, Delegate<void(int)> setter, int endValue, float duration) {
    CheckDuration(duration, "IntTo");
    if (!getter || !setter) throw EngineError("TweenSystem::IntTo: a tween needs a getter and a setter");
    Tween handle;
    Record& r = Acquire(Kind::Int, duration, handle);
    r.getInt = std::move(getter);
    r.setInt = std::move(setter);
    r.endInt = endValue;
    return handle;
}

Tween TweenSystem::ScaleTo(Transform& transform, float endScale, float duration) {
    CheckDuration(duration, "ScaleTo");
    Tween handle;
    Record& r = Acquire(Kind::Scale, duration, handle);
    // The transform is held three times: as what is scaled, as the key for Kill and as the bound
    // object. When the key is replaced, this handle still ends the tween with the transform.
    r.transform.Reset(&transform);
    r.target.Reset(&transform);
    r.bound.Reset(&transform);
    r.endFloat = endScale;
    return handle;
}

// ---- lookup ---------------------------------------------------------------------------------

TweenSystem::Record* TweenSystem::Find(const Tween& handle) noexcept {
    return const_cast<Record*>(std::as_const(*this).Find(handle));
}

const TweenSystem::Record* TweenSystem::Find(const Tween& handle) const noexcept {
    const std::unique_ptr<Record>* r = records_.Find(handle.slot_, handle.generation_);
    return r ? r->get() : nullptr;
}

bool TweenSystem::Alive(const Record& r) const noexcept {
    // A handle that was never set imposes no condition; one that was set and has lost its object
    // ends the tween.
    if (!r.target.Unset() && !r.target.Alive()) return false;
    if (!r.bound.Unset() && !r.bound.Alive()) return false;
    switch (r.kind) {
        case Kind::Float:
            return r.getFloat.TargetAlive() && r.setFloat.TargetAlive();
        case Kind::Int:
            return r.getInt.TargetAlive() && r.setInt.TargetAlive();
        case Kind::Scale:
            return r.transform.Alive();
    }
    return false;
}

// ---- updates --------------------------------------------------------------------------------

bool TweenSystem::IsLive(const Entry& e) const noexcept {
    // A slot taken over by a newer tween has another generation, so the older entry no longer
    // matches.
    return records_.Find(e.slot, e.generation) != nullptr;
}

void TweenSystem::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::AfterUpdate) return;
    // Frees the records killed since the last pass, or left behind by a pass that an exception cut
    // short.
    Recycle();
    // Stale entries are dropped before the walk, not when a tween ends: Run and Kill go through
    // order_ by index, and erasing from inside a callback would shift entries under them.
    Compact();
    // Tweens added during the walk lie beyond `count`: their first update comes with the next pass.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback that starts a tween appends to order_ and may move its
        // storage.
        const Entry e = order_[i];
        if (!IsLive(e)) continue;
        Step(*records_.At(e.slot), dt);
        // Between two steps no callback is running, so the records that died can be reused at once.
        Recycle();
    }
}

void TweenSystem::Step(Record& r, float dt) {
    const std::uint32_t generation = records_.Generation(r.slot);
    // A callback (or the getter) that kills this tween retires it, which moves its generation on.
    const auto ended = [&] { return records_.Generation(r.slot) != generation; };
    if (!Alive(r)) return Retire(r);
    try {
        if (!r.started) {
            switch (r.kind) {
                case Kind::Float:
                    r.startFloat = r.getFloat();
                    break;
                case Kind::Int:
                    r.startInt = r.getInt();
                    break;
                case Kind::Scale:
                    r.startScale = r.transform->LocalScale();
                    break;
            }
            if (ended()) return;  // the getter killed its own tween
            r.started = true;
        }
        // With a duration of 0.25 and steps of 0.1, elapsed goes 0.1, 0.2, then stops at 0.25 and
        // the third update is the last.
        r.elapsed = std::min(r.elapsed + static_cast<double>(dt), static_cast<double>(r.duration));
        const bool end = r.elapsed + Slack >= r.duration;
        // The division is not evaluated on the last update, so a duration of 0 never divides by
        // zero: 0 + Slack >= 0 already makes it the end.
        Apply(r, end ? 1.0f : Evaluate(r.ease, static_cast<float>(r.elapsed / r.duration)), end);
        // Callbacks may kill this tween (directly or through its target); stop as soon as one does.
        for (std::size_t i = 0; i < r.onUpdate.size() && !ended(); ++i) {
            const Action callback = r.onUpdate[i];  // a copy: the list may grow while it runs
            callback();
        }
        if (!end || ended()) return;
        // Retiring first means a kill from a completion callback finds nothing active. The
        // callback list stays intact until Recycle, and the slot cannot yet go to a tween that a
        // callback starts.
        Retire(r);
        for (std::size_t i = 0; i < r.onComplete.size(); ++i) {
            const Action callback = r.onComplete[i];
            callback();
        }
    } catch (...) {
        // When a completion callback throws, the tween is already retired; a second Retire would
        // list its slot in dead_ twice.
        if (!ended()) Retire(r);
        throw;
    }
}

void TweenSystem::Apply(Record& r, float progress, bool end) {
    switch (r.kind) {
        case Kind::Float:
            r.setFloat(end ? r.endFloat : r.startFloat + (r.endFloat - r.startFloat) * progress);
            break;
        case Kind::Int: {
            // The span is taken in double since the int difference can overflow: -2000000000 to
            // 2000000000 is 4000000000. From 10 to 20 at progress 0.25 the value is 12.5, set as
            // 13.
            const double span = static_cast<double>(r.endInt) - static_cast<double>(r.startInt);
            r.setInt(end ? r.endInt : RoundToInt(r.startInt + span * progress));
            break;
        }
        case Kind::Scale: {
            const Vec3 to(r.endFloat);
            r.transform->SetLocalScale(end ? to : r.startScale + (to - r.startScale) * progress);
            break;
        }
    }
}

// ---- ending ---------------------------------------------------------------------------------

void TweenSystem::Finish(Record& r, bool complete) {
    if (!complete || !Alive(r)) return Retire(r);
    // Dead before any call, so a callback that kills again, or throws, finds nothing left to finish.
    Retire(r);
    // Passing end as true uses only the end value, so a tween that never had its first update can
    // be completed without reading its getter.
    Apply(r, 1.0f, true);
    for (std::size_t i = 0; i < r.onComplete.size(); ++i) {
        const Action callback = r.onComplete[i];
        callback();
    }
}

int TweenSystem::Kill(Object& target, bool complete) {
    const Handle<Object> key(&target);
    int killed = 0;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = order_[i];
        // Also skips a tween that an earlier completion callback in this loop has already killed,
        // so it is not counted here.
        if (!IsLive(e)) continue;
        Record& r = *records_.At(e.slot);
        if (r.target == key) {
            ++killed;
            Finish(r, complete);
        }
    }
    return killed;
}

void TweenSystem::Retire(Record& r) noexcept {
    // Moves the generation on, which turns handles and order_ entries stale, but leaves the
    // record's contents for Step and Finish to go on reading. Call it once per live record.
    records_.Retire(r.slot);
    dead_.push_back(r.slot);  // within the capacity reserved for the pool
}

void TweenSystem::Recycle() noexcept {
    // Callbacks of a dead record are released only here, where none of them is running.
    for (const std::uint32_t slot : dead_) {
        Record& r = *records_.At(slot);
        r.target.Reset();
        r.bound.Reset();
        r.transform.Reset();
        r.getFloat = nullptr;
        r.setFloat = nullptr;
        r.getInt = nullptr;
        r.setInt = nullptr;
        // Clearing keeps the capacity of the lists, so the next tween in this record can add
        // callbacks without allocating.
        r.onUpdate.clear();
        r.onComplete.clear();
        // Freed last, so Acquire can only hand out a record that has been emptied.
        records_.Free(slot);
    }
    dead_.clear();
}

void TweenSystem::Compact() noexcept {
    std::erase_if(order_, [this](const Entry& e) { return !IsLive(e); });
}

void TweenSystem::OnSceneTeardown() {
    for (const Entry& e : order_)
        if (IsLive(e)) Retire(*records_.At(e.slot));
    // Releases the callbacks, with whatever they captured, without running them.
    Recycle();
    order_.clear();
}

}  // namespace Orrery::Engine
