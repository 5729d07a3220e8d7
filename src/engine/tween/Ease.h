#pragma once
// Easing functions of the tweening library: the shape of a tween's progress over its duration.

#include "engine/core/Reflection.h"

namespace Orrery::Engine {

/// How a tween's progress runs from 0 to 1. "In" eases start slowly, "Out" eases end slowly, "InOut" both;
/// Back eases overshoot, Bounce eases bounce off their end value.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease a tween gets unless it asks for another.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// The eased progress at time fraction `t`; `t` is clamped into [0, 1] (NaN counts as 0), and the result
/// is exactly 0 at 0 and exactly 1 at 1. Back eases leave [0, 1] in between.
float Evaluate(Ease ease, float t) noexcept;

}  // namespace Orrery::Engine

// Content names are the enumerator names: "OutQuad", "InOutSine", ...
#define ORRERY_EASE_ENTRY(Name) \
    { #Name, static_cast < int>(::Orrery::Engine::Ease::Name) }
ORRERY_ENUM_NAMES(Orrery::Engine::Ease, ORRERY_EASE_ENTRY(Linear), ORRERY_EASE_ENTRY(InQuad),
                  ORRERY_EASE_ENTRY(OutQuad), ORRERY_EASE_ENTRY(InOutQuad), ORRERY_EASE_ENTRY(InCubic),
                  ORRERY_EASE_ENTRY(OutCubic), ORRERY_EASE_ENTRY(InOutCubic), ORRERY_EASE_ENTRY(InSine),
                  ORRERY_EASE_ENTRY(OutSine), ORRERY_EASE_ENTRY(InOutSine), ORRERY_EASE_ENTRY(InBack),
                  ORRERY_EASE_ENTRY(OutBack), ORRERY_EASE_ENTRY(InOutBack), ORRERY_EASE_ENTRY(InBounce),
                  ORRERY_EASE_ENTRY(OutBounce), ORRERY_EASE_ENTRY(InOutBounce))
#undef ORRERY_EASE_ENTRY
