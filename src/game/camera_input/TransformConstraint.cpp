/*
 * Carries changes in one transform's local channels over to another's. Apply walks the links in
 * order: ChannelOf splits the stored number into a channel and an axis, Read fetches the watched
 * value, and its difference from prevValueFrom is scaled and added through Read and Write. Because
 * prevValueFrom is the only memory of the last pass, each change is applied once.
 */
#include "game/camera_input/TransformConstraint.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(TransformConstraint, "Orrery.Source.TransformConstraint") {
    type.Field("target", &TransformConstraint::target);
    type.Field("constraints", &TransformConstraint::constraints);
}

ORRERY_DEFINE_TYPE(TransformConstraint::Constraint, "Orrery.Source.TransformConstraint.Constraint") {
    type.Field("fromTargetValue", &Constraint::fromTargetValue);
    type.Field("toOwnerValue", &Constraint::toOwnerValue);
    type.Field("multiplier", &Constraint::multiplier);
    type.Field("prevValueFrom", &Constraint::prevValueFrom);
}

namespace {

enum class Channel { Position, Rotation, Scale, None };

// The enumeration runs in groups of three, so RotationY = 4 gives channel 4 / 3 = 1 (Rotation) and
// axis 4 % 3 = 1 (y). Outside 0 to 8 the axis is left untouched.
Channel ChannelOf(enum TransformConstraint::Type t, int& axis) {
    const int v = static_cast<int>(t);
    if (v < 0 || v > 8) return Channel::None;
    axis = v % 3;
    return static_cast<Channel>(v / 3);
}

Vec3 Read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position:
            return t.LocalPosition();
        case Channel::Rotation:
            return t.LocalEulerAngles();
        case Channel::Scale:
            return t.LocalScale();
        case Channel::None:
            break;
    }
    return Vec3(0.0f);
}

void Write(Transform& t, Channel c, Vec3 v) {
    switch (c) {
        case Channel::Position:
            t.SetLocalPosition(v);
            break;
        case Channel::Rotation:
            t.SetLocalEulerAngles(v);
            break;
        case Channel::Scale:
            t.SetLocalScale(v);
            break;
        case Channel::None:
            break;
    }
}

}  // namespace

void TransformConstraint::Apply() {
    Transform* from = target.Get();
    if (!from) return;
    Transform& own = GetTransform();
    for (Constraint& c : constraints) {
        int fromAxis = 0;
        const Channel fromChannel = ChannelOf(c.fromTargetValue, fromAxis);
        const float a = fromChannel == Channel::None ? 0.0f : Read(*from, fromChannel)[fromAxis];
        if (a == c.prevValueFrom) continue;
        const float delta = (a - c.prevValueFrom) * c.multiplier;
        // Stored before the destination is checked, so a link without a valid destination still
        // keeps up with its source. From 2 to 5 with multiplier 0.5, the delta is 1.5.
        c.prevValueFrom = a;
        int toAxis = 0;
        const Channel toChannel = ChannelOf(c.toOwnerValue, toAxis);
        if (toChannel == Channel::None) continue;
        // Read afresh for each link, so several links into the same channel add up.
        Vec3 v = Read(own, toChannel);
        v[toAxis] += delta;
        Write(own, toChannel, v);
    }
}

}  // namespace Orrery::Source
