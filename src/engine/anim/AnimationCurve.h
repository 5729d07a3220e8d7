#pragma once
// A float-to-float curve made of keys joined by cubic Hermite segments: the curves content authors draw
// for arcs, fades and tween profiles.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace Orrery::Engine {

/// One key of a curve. Tangents are slopes (value per unit of time); an infinite tangent makes the
/// segment it touches a step that holds the left key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
  public:
    /// An empty curve; it evaluates to 0.
    AnimationCurve() = default;
    /// A curve of `keys` in any order. Throws EngineError for a non-finite time or two keys at one time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    /// The value at `time`: Hermite interpolation between the keys around it, the first key's value before
    /// the first key (and for a NaN time), the last key's value after the last one, 0 without keys.
    /// Allocates nothing.
    float Evaluate(float time) const noexcept;

    /// The keys, sorted by time. Transient: adding, moving or removing keys invalidates the view.
    std::span<const Keyframe> Keys() const noexcept { return keys_; }
    /// Number of keys.
    int Length() const noexcept { return static_cast<int>(keys_.size()); }
    /// The key at `index` in time order; throws EngineError for an index outside [0, Length()).
    const Keyframe& operator[](int index) const;

    /// Inserts `key` in time order and returns its index, or returns -1 and changes nothing when a key
    /// already sits at that time. Throws EngineError for a non-finite time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    /// Replaces the key at `index` with `key` and returns its new index, or returns -1 and changes nothing
    /// when another key already sits at `key.time`. Throws EngineError for a bad index or a non-finite time.
    int MoveKey(int index, Keyframe key);
    /// Removes the key at `index`; throws EngineError for a bad index.
    void RemoveKey(int index);

    /// The "auto" tangent of key `index` of `keys` (sorted by time): the slope between its neighbours,
    /// or for an end key the slope of its one segment; 0 for a lone key.
    static float SmoothTangent(std::span<const Keyframe> keys, std::size_t index) noexcept;

    /// A straight line from (t0, v0) to (t1, v1); a single key at (t0, v0) when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1), flat at both ends; a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value `v` from t0 to t1; a single key when t0 == t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

  private:
    void CheckIndex(int index) const;

    std::vector<Keyframe> keys_;
};

}  // namespace Orrery::Engine
