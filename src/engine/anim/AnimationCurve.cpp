/*
 * Stores keys sorted by time, with finite and distinct times, and interpolates between them. The
 * constructor, AddKey and MoveKey uphold that order, and Evaluate depends on it for its binary
 * search and for dividing by the gap between two keys. The static factories build their curves
 * through the same constructor.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) noexcept {
    return a.time < b.time;
}

void CheckTime(float time) {
    if (!std::isfinite(time))
        throw EngineError("AnimationCurve: key time " + std::to_string(time) + " is not finite");
}

}  // namespace

// Times are checked before sorting because a NaN would break the ordering the sort relies on.
// After it, equal times are neighbours, so one adjacent_find pass catches every duplicate.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (const Keyframe& k : keys_)
        CheckTime(k.time);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
    const auto twin = std::adjacent_find(
        keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    if (twin != keys_.end())
        throw EngineError("AnimationCurve: two keys at time " + std::to_string(twin->time));
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (keys_.empty()) return 0.0f;
    // `!(time > ...)` also sends NaN to the first key
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after `time`; there is one, and one before it.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // Must precede the Hermite sum, where an infinite tangent would yield infinity or NaN. At the
    // right key's own time the search has already moved on, so the step jumps exactly there.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    // Tangents are slopes per unit of time, so they are scaled by dt to match u, which runs from 0
    // to 1. With flat keys (0, 0) and (2, 10), time 0.5 gives u = 0.25, h01 = 0.15625 and the
    // value 1.5625.
    const float u = (time - k0.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

void AnimationCurve::CheckIndex(int index) const {
    if (index < 0 || index >= Length())
        throw EngineError("AnimationCurve: key index " + std::to_string(index) + " out of range (" +
                          std::to_string(Length()) + " keys)");
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index);
    return keys_[static_cast<std::size_t>(index)];
}

int AnimationCurve::AddKey(Keyframe key) {
    CheckTime(key.time);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    if (at != keys_.end() && at->time == key.time) return -1;
    // insert first: it may reallocate, and begin() must be read after that
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    CheckIndex(index);
    CheckTime(key.time);
    const auto self = keys_.begin() + index;
    // The clash test comes before the erase, so a refused move loses nothing; finding the key
    // itself is no clash. Moving index 0 of keys at 0, 1 and 2 to time 1.5 returns 1.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    if (at != keys_.end() && at != self && at->time == key.time) return -1;
    keys_.erase(self);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

// For keys (0, 0), (1, 3) and (4, 4) the first slope is 3 and the middle one (4 - 0) / (4 - 0) =
// 1. Times must be distinct, and a lone key returns early because it would divide zero by zero.
float AnimationCurve::SmoothTangent(std::span<const Keyframe> keys, std::size_t index) noexcept {
    if (keys.size() < 2 || index >= keys.size()) return 0.0f;
    const Keyframe& before = keys[index == 0 ? 0 : index - 1];
    const Keyframe& after = keys[index + 1 == keys.size() ? index : index + 1];
    return (after.value - before.value) / (after.time - before.time);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below and be refused by the constructor as twin keys.
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0, 0.0f, 0.0f}};
    // Giving both keys the segment's own slope makes the cubic a straight line: (0, 1) to (0.5, 0)
    // has slope -2.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe{t0, v0, 0.0f, 0.0f}};
    return AnimationCurve{Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return EaseInOut(t0, v, t1, v);
}

}  // namespace Orrery::Engine
