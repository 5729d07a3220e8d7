/*
 * Maps a tween's time fraction to eased progress. Evaluate settles both ends first, then picks one
 * formula by ease; the Out forms work on the time left, and the InOut forms join two halves that
 * meet at 0.5. The bounce eases all derive from the one OutBounce curve, mirrored or halved.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Orrery::Engine {

namespace {

// Overshoot of the Back eases (about 10 %).
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
constexpr float BackC3 = BackC1 + 1.0f;

// Each branch shifts t to the middle of its hop and adds the hop's lowest value. Neighbouring hops
// meet at 1: at t = 1/2.75 the first gives 1, and the second gives 0.25 + 0.75.
float OutBounce(float t) noexcept {
    // four parabolic hops, each lower than the last
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) noexcept {
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;         // time left
    const float w = 2.0f * t - 2.0f;  // second half of an InOut, running from -1 to 0
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // At t = 0.75, w is -0.5 and the result is 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - w * w / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f + w * w * w / 2.0f;
        case Ease::InSine:
            return 1.0f - std::cos(t * Math::Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Math::Pi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * Math::Pi)) / 2.0f;
        case Ease::InBack:
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack:
            return 1.0f - BackC3 * u * u * u + BackC1 * u * u;
        case Ease::InOutBack: {
            const float v = 2.0f * t;
            return t < 0.5f ? v * v * ((BackC2 + 1.0f) * v - BackC2) / 2.0f
                            : (w * w * ((BackC2 + 1.0f) * w + BackC2) + 2.0f) / 2.0f;
        }
        case Ease::InBounce:
            // OutBounce run backwards in time and flipped, so the small hops come first.
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;  // a value outside the enumeration: no easing
}

}  // namespace Orrery::Engine
