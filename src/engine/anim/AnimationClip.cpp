/*
 * Registers the content fields of clips and channels, works out a clip's length and reads channels
 * from JSON. Property names become targets through AnimatableProperties::Resolve: AddChannel uses
 * the throwing form for code, the JSON reader the form that reports into the ReadContext.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimatableProperties.h"
#include "engine/anim/AnimationClipTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(AnimationChannel, "Orrery.Engine.AnimationChannel") {
    type.Field("path", &AnimationChannel::path);
    type.Field("property", &AnimationChannel::target);
    type.Field("curve", &AnimationChannel::curve);
}

ORRERY_DEFINE_TYPE(AnimationClip, "Orrery.Engine.AnimationClip") {
    type.Field("length", &AnimationClip::length_);
    type.Field("loop", &AnimationClip::loop_);
    type.Field("channels", &AnimationClip::channels_);
}

float AnimationClip::Length() const noexcept {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const AnimationChannel& c : channels_)
        if (c.curve.Length() > 0) end = std::max(end, c.curve.Keys().back().time);
    return end;
}

// Resolve runs before push_back, so an unknown property throws with the channel list unchanged.
void AnimationClip::AddChannel(std::string path, std::string_view property, AnimationCurve curve) {
    channels_.push_back({std::move(path), AnimatableProperties::Resolve(property), std::move(curve)});
}

std::string AnimationClip::DisplayName() const {
    return Path().empty() ? std::string("(unnamed clip)") : Path();
}

// ---- content --------------------------------------------------------------------------------

void FieldTraits<ChannelTarget>::Read(ChannelTarget& target, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_string())
        return Detail::TypeError(ctx, "a property name such as \"Transform.localPosition.y\"", j);
    std::string error;
    if (auto resolved = AnimatableProperties::Resolve(j.get<std::string>(), error))
        target = *resolved;
    else
        ctx.Error(error);
}

void FieldTraits<AnimationChannel>::Read(AnimationChannel& channel, const nlohmann::json& j,
                                         ReadContext& ctx) {
    if (!j.is_object()) return Detail::TypeError(ctx, "a channel {\"path\", \"property\", \"curve\"}", j);
    Detail::ReadFields(AnimationChannel::StaticType(), &channel, j, ctx);
    // Tests the JSON itself rather than the fields read, so a member that is present but malformed
    // is not also reported as absent.
    for (const char* required : {"property", "curve"})
        if (!j.contains(required)) ctx.Error(std::string("a channel needs \"") + required + "\"");
    const std::string& path = channel.path;
    // Rejects "/Body", "Body/" and "Body//Spring". The empty path is valid and must be ruled out
    // before front() and back().
    if (!path.empty() &&
        (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)) {
        ctx.Push("path");
        ctx.Error("\"" + path +
                  "\" is not a path of object names below the animated object (\"Body/Spring\")");
        ctx.Pop();
    }
}

}  // namespace Orrery::Engine
