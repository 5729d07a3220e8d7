/*
 * Reads an AnimationCurve from JSON, either as a list of keys or as a four-number preset. Each
 * reader returns an optional and reports problems through a shared ErrorCounter; comparing its
 * count before and after tells whether the part was read whole. Reading goes on after an error
 * where it can, so one pass reports several, but the target curve is assigned only when its form
 * was read without any. Every Push on the context is matched by a Pop, which keeps error locations
 * right.
 */
#include "engine/anim/AnimationCurveTraits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

// Counts the errors reported through it, so a reader knows whether what it built is whole.
class ErrorCounter {
  public:
    explicit ErrorCounter(ReadContext& ctx) : ctx_(ctx) {}
    // Readers must report here and not on the context directly, or the before-and-after counts
    // would miss the error.
    void Error(const std::string& message) {
        ctx_.Error(message);
        ++count_;
    }
    void TypeError(const char* expected, const Json& j) {
        Error(std::string("expected ") + expected + ", found " + Detail::JsonKind(j));
    }
    ReadContext& Context() { return ctx_; }
    int Count() const noexcept { return count_; }

  private:
    ReadContext& ctx_;
    int count_ = 0;
};

// Shortest text that reads back as `v` ("0.5", not "0.500000").
std::string FloatText(float v) {
    // to_chars writes no terminating null, so the string is built from the buffer's start and the
    // returned end pointer.
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// A key as authored; a missing tangent is filled in with the smooth one once all keys are known.
struct AuthoredKey {
    Keyframe key;
    // Cleared when the author gives the tangent, so that an explicit 0 is told apart from none.
    bool autoIn = true, autoOut = true;
};

std::optional<float> ReadNumber(const Json& j, ErrorCounter& errors) {
    if (!j.is_number()) {
        errors.TypeError("a number", j);
        return std::nullopt;
    }
    const float v = j.get<float>();
    // A number such as 1e39 is valid JSON but too large for a float.
    if (!std::isfinite(v)) {
        errors.Error("number " + j.dump() + " is out of range");
        return std::nullopt;
    }
    return v;
}

// A tangent is a number or "step" (an infinite slope: hold the value until the next key).
std::optional<float> ReadTangent(const Json& j, ErrorCounter& errors) {
    // The only way to an infinite tangent, since ReadNumber refuses non-finite values.
    if (j.is_string() && j.get<std::string>() == "step") return std::numeric_limits<float>::infinity();
    if (j.is_number()) return ReadNumber(j, errors);
    errors.TypeError("a tangent (a number or \"step\")", j);
    return std::nullopt;
}

std::optional<AuthoredKey> ReadKeyObject(const Json& j, ErrorCounter& errors) {
    const int before = errors.Count();
    AuthoredKey k;
    bool hasTime = false, hasValue = false;
    ReadContext& ctx = errors.Context();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.Push(it.key());
        if (it.key() == "time") {
            // The comma joins both assignments under the if, so hasTime is set only when the
            // number was read.
            if (const auto v = ReadNumber(*it, errors)) k.key.time = *v, hasTime = true;
        } else if (it.key() == "value") {
            if (const auto v = ReadNumber(*it, errors)) k.key.value = *v, hasValue = true;
        } else if (it.key() == "in") {
            if (const auto v = ReadTangent(*it, errors)) k.key.inTangent = *v, k.autoIn = false;
        } else if (it.key() == "out") {
            if (const auto v = ReadTangent(*it, errors)) k.key.outTangent = *v, k.autoOut = false;
        } else {
            errors.Error("unknown key member \"" + it.key() + "\" (known: time, value, in, out)");
        }
        ctx.Pop();
    }
    // Skipped when a member already failed: {"time": "a", "value": 1} gets the type error alone,
    // not a second complaint about a missing time.
    if (errors.Count() == before && !(hasTime && hasValue))
        errors.Error("a key needs \"time\" and \"value\"");
    return errors.Count() == before ? std::optional<AuthoredKey>(k) : std::nullopt;
}

std::optional<AuthoredKey> ReadKey(const Json& j, ErrorCounter& errors) {
    if (j.is_object()) return ReadKeyObject(j, errors);
    // Anything but exactly two numbers falls through to the error below, which names both accepted
    // forms.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        const auto time = ReadNumber(j[0], errors);
        const auto value = ReadNumber(j[1], errors);
        if (time && value) return AuthoredKey{Keyframe{*time, *value, 0.0f, 0.0f}};
        return std::nullopt;
    }
    errors.TypeError("a key [time, value] or {\"time\": ..., \"value\": ...}", j);
    return std::nullopt;
}

std::optional<AnimationCurve> ReadKeys(const Json& j, ErrorCounter& errors) {
    if (!j.is_array()) {
        errors.TypeError("an array of keys", j);
        return std::nullopt;
    }
    if (j.empty()) {
        errors.Error("a curve needs at least one key");
        return std::nullopt;
    }
    const int before = errors.Count();
    ReadContext& ctx = errors.Context();
    std::vector<AuthoredKey> authored;
    authored.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.Push(i);
        if (auto k = ReadKey(j[i], errors)) {
            // Compares with the last key that could be read. Equal times are refused too; the
            // AnimationCurve constructor would throw on them, while here they become an ordinary
            // content error.
            if (!authored.empty() && !(k->key.time > authored.back().key.time))
                errors.Error("key times must increase: " + FloatText(k->key.time) + " follows " +
                             FloatText(authored.back().key.time));
            authored.push_back(*k);
        }
        ctx.Pop();
    }
    if (errors.Count() != before) return std::nullopt;

    std::vector<Keyframe> keys;
    keys.reserve(authored.size());
    for (const AuthoredKey& a : authored)
        keys.push_back(a.key);
    // Runs once all keys are in place, as a smooth tangent needs the next key too. Writing
    // tangents along the way is harmless because SmoothTangent reads only times and values. Keys
    // [0, 1], [0.25, 0.6], [0.5, 1] get the tangents -1.6, 0 and 1.6.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float smooth = AnimationCurve::SmoothTangent(keys, i);
        if (authored[i].autoIn) keys[i].inTangent = smooth;
        if (authored[i].autoOut) keys[i].outTangent = smooth;
    }
    return AnimationCurve(std::move(keys));
}

std::optional<AnimationCurve> ReadPreset(const Json& j, AnimationCurve (*make)(float, float, float, float),
                                         ErrorCounter& errors) {
    if (!j.is_array() || j.size() != 4) {
        errors.TypeError("an array [t0, v0, t1, v1]", j);
        return std::nullopt;
    }
    const int before = errors.Count();
    float f[4] = {};
    // Goes through all four numbers even after a bad one, so each is reported under its own index.
    for (std::size_t i = 0; i < 4; ++i) {
        errors.Context().Push(i);
        if (const auto v = ReadNumber(j[i], errors)) f[i] = *v;
        errors.Context().Pop();
    }
    if (errors.Count() != before) return std::nullopt;
    // Stricter than the factories, which accept equal times and return a single key. [0, 1, 0.5,
    // 0] passes because 0.5 is after 0.
    if (!(f[2] > f[0])) {
        errors.Error("the end time " + FloatText(f[2]) + " must be after the start time " + FloatText(f[0]));
        return std::nullopt;
    }
    return make(f[0], f[1], f[2], f[3]);
}

}  // namespace

void FieldTraits<AnimationCurve>::Read(AnimationCurve& curve, const Json& j, ReadContext& ctx) {
    static constexpr const char* forms =
        "a curve {\"keys\": [...]}, {\"linear\": [...]} or {\"easeInOut\": [...]}";
    ErrorCounter errors(ctx);
    if (!j.is_object()) return errors.TypeError(forms, j);
    // With exactly one member ensured, begin() below is valid and is the whole content.
    if (j.size() != 1) {
        errors.Error("a curve has exactly one of \"keys\", \"linear\" or \"easeInOut\", found " +
                     std::to_string(j.size()) + " members");
        return;
    }
    const auto member = j.begin();
    std::optional<AnimationCurve> read;
    ctx.Push(member.key());
    if (member.key() == "keys")
        read = ReadKeys(*member, errors);
    else if (member.key() == "linear")
        read = ReadPreset(*member, &AnimationCurve::Linear, errors);
    else if (member.key() == "easeInOut")
        read = ReadPreset(*member, &AnimationCurve::EaseInOut, errors);
    else
        errors.Error("unknown curve form \"" + member.key() + "\" (known: keys, linear, easeInOut)");
    ctx.Pop();
    // After any error the curve keeps the value it had before the call.
    if (read) curve = std::move(*read);
}

}  // namespace Orrery::Engine
