#pragma once
// Reading clip channels from content. Include this, next to engine/core/FieldTraits.h, where a
// ChannelTarget or AnimationChannel field is registered. A target is read from a property name
// ("Transform.localPosition.y"); a channel needs "property" and "curve", and its "path" must be relative.

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurveTraits.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Engine {

template <>
struct FieldTraits<ChannelTarget> {
    static void Read(ChannelTarget& target, const nlohmann::json& j, ReadContext& ctx);
    static void Clone(ChannelTarget& d, const ChannelTarget& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "animatable property name"; }
};

template <>
struct FieldTraits<AnimationChannel> {
    static void Read(AnimationChannel& channel, const nlohmann::json& j, ReadContext& ctx);
    static void Clone(AnimationChannel& d, const AnimationChannel& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "animation channel"; }
};

}  // namespace Orrery::Engine
