/*
 * Binds a clip's channels to components and writes sampled values into them. Start resolves each
 * channel once into a lane, and lanes that drive the same property of the same component share a
 * group. Advance moves the time, then Sample fills each group's value from its lanes and writes it
 * once. Groups hold handles that are resolved again on every step, because a component may be
 * destroyed in between.
 */
#include "engine/anim/ClipPlayback.h"

#include <cmath>

#include "engine/anim/AnimatableProperty.h"
#include "engine/core/Errors.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

namespace {

// Float frame steps that add up to the clip length end the clip in that frame.
constexpr double Slack = 1e-6;

// Walks one name at a time: "A/B" finds A under the root, then B under A. An empty path gives the
// root itself.
const SceneObject* FindBelow(const SceneObject& root, std::string_view path) noexcept {
    const Transform* at = &root.GetTransform();
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        at = at->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at ? &at->Owner() : nullptr;
}

}  // namespace

std::string ClipPlayback::PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

std::string ClipPlayback::Describe(const Component& player) {
    return std::string(player.Type().ShortName()) + " on \"" + PathOf(player.Owner()) + "\"";
}

void ClipPlayback::Start(const AnimationClip& clip, bool loop, const Component& player) {
    const SceneObject& root = player.Owner();
    playing_ = false;
    ended_ = false;
    time_ = 0.0;
    clip_.Reset();
    // Clearing keeps the vectors' capacity, so binding the same number of groups and lanes again
    // needs no new storage.
    groups_.clear();
    lanes_.clear();
    const auto channels = clip.Channels();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const AnimationChannel& channel = channels[i];
        const AnimatableProperty* property = channel.target.property;
        auto fail = [&](const std::string& what) {
            groups_.clear();
            lanes_.clear();
            return EngineError(Describe(player) + ": clip \"" + clip.DisplayName() + "\", channel " +
                               std::to_string(i) + ": " + what);
        };
        if (!property) throw fail("no property");
        const SceneObject* object = FindBelow(root, channel.path);
        if (!object) throw fail("no object \"" + channel.path + "\" below \"" + PathOf(root) + "\"");
        Component* component = property->Find(*object);
        if (!component)
            throw fail("\"" + PathOf(*object) + "\" has no " + std::string(property->ComponentName()) +
                       " for \"" + channel.target.Name() + "\"");
        // Channels for lanes 0 and 1 of one property on one component make one group with two
        // lanes.
        std::uint32_t group = 0;
        while (group < groups_.size() &&
               !(groups_[group].property == property && groups_[group].component.Get() == component))
            ++group;
        if (group == groups_.size()) {
            Group g;
            g.component.Reset(component);
            g.property = property;
            if (property->KeepBase()) g.base = property->Read(*component);
            groups_.push_back(g);
        }
        lanes_.push_back({group, channel.target.lane, static_cast<std::uint32_t>(i)});
    }
    // Stored only once every channel has bound, so Clip() returns nullptr after a failed Start.
    clip_.Reset(const_cast<AnimationClip*>(&clip));
    length_ = clip.Length();
    loop_ = loop;
    playing_ = true;
}

void ClipPlayback::Advance(float step) {
    if (!playing_) return;
    time_ += step;
    const double length = length_;
    if (loop_) {
        // With length 2, time 1.5 and step 1 wrap to 0.5. fmod keeps the sign, so 0.5 and step -1
        // give -0.5, which the next line lifts to 1.5. Length 0 is kept away from fmod, which
        // would return NaN.
        time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
        if (time_ < 0.0) time_ += length;
    } else if (step >= 0.0f ? time_ + Slack >= length : time_ - Slack <= 0.0) {
        time_ = step >= 0.0f ? length : 0.0;
        playing_ = false;
        ended_ = true;
    }
    Sample(static_cast<float>(time_));
}

void ClipPlayback::Sample(float time) {
    const AnimationClip* clip = clip_.Get();
    if (!clip) {
        playing_ = false;
        return;
    }
    for (Group& g : groups_) {
        g.live = g.component.Get();
        // Lanes that no channel drives keep this starting value: the one read at Start with
        // KeepBase, otherwise the component's present one.
        if (g.live) g.value = g.property->KeepBase() ? g.base : g.property->Read(*g.live);
    }
    const auto channels = clip->Channels();
    for (const Lane& l : lanes_) {
        Group& g = groups_[l.group];
        // The channel index dates from Start, so it is checked against the clip as it is now.
        if (!g.live || l.channel >= channels.size()) continue;
        const float v = channels[l.channel].curve.Evaluate(time);
        if (l.lane == ChannelTarget::AllLanes)
            g.value = Vec4(v);
        else
            g.value[l.lane] = v;
    }
    for (Group& g : groups_) {
        if (g.live) g.property->Write(*g.live, g.value);
        g.live = nullptr;
    }
}

float ClipPlayback::NormalizedTime() const noexcept {
    if (length_ > 0.0f) return static_cast<float>(time_ / length_);
    return ended_ ? 1.0f : 0.0f;
}

}  // namespace Orrery::Engine
