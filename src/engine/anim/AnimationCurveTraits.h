#pragma once
// Reading curves from content. Include this, next to engine/core/FieldTraits.h, in the .cpp files that
// register an AnimationCurve field. Accepted forms:
//   {"keys": [[0, 0], [0.5, 1], [1, 0]]}                    smooth ("auto") tangents
//   {"keys": [{"time": 0, "value": 0, "out": 2}, ...]}      "in" / "out" optional (auto), or "step"
//   {"linear": [t0, v0, t1, v1]}    {"easeInOut": [t0, v0, t1, v1]}
// Key times must increase.

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

template <>
struct FieldTraits<AnimationCurve> {
    /// Replaces `curve` when `j` is a well-formed curve; otherwise reports every problem and leaves it.
    static void Read(AnimationCurve& curve, const nlohmann::json& j, ReadContext& ctx);
    static void Clone(AnimationCurve& d, const AnimationCurve& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "animation curve"; }
};

}  // namespace Orrery::Engine
