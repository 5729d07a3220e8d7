/*
 * Checks a component that passes changes of one transform's channels on to another's. Each link
 * remembers the last value it read from the target; on a tick it adds the difference, times a
 * multiplier, to the owner's channel and stores the new value. The tests set the transforms, run a
 * frame and compare, so the stored start value given to Link decides what the first tick does.
 */
#include "game/camera_input/TransformConstraint.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using Orrery::Source::TransformConstraint;
using Type = enum TransformConstraint::Type;

namespace {

class ConstraintTest : public Orrery::Testing::EngineFixture {
  protected:
    ConstraintTest() {
        // The layer has to be running before Frames can tick the constraint.
        StartLayer();
        target = &GetScene().CreateObject("Target").GetTransform();
        owner = &GetScene().CreateObject("Owner").GetTransform();
        constraint = &owner->Owner().AddComponent<TransformConstraint>();
        constraint->target = target;
    }
    // `prev` is what the first tick compares with: equal to the target's value it causes no
    // movement, otherwise the difference is applied at once.
    void Link(Type from, Type to, float multiplier, float prev) {
        TransformConstraint::Constraint c;
        c.fromTargetValue = from;
        c.toOwnerValue = to;
        c.multiplier = multiplier;
        c.prevValueFrom = prev;
        constraint->constraints.push_back(c);
    }
    Transform* target;
    Transform* owner;
    TransformConstraint* constraint;
};

TEST_F(ConstraintTest, CopiesChangesWithAMultiplier) {
    target->SetLocalPosition({1, 0, 0});
    Link(Type::PositionX, Type::PositionY, 2.0f, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(owner->LocalPosition().y, 0.0f) << "stored value equals the start: no change";
    // A change of 0.5 times the multiplier 2 adds 1 to the owner's y.
    target->SetLocalPosition({1.5f, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(owner->LocalPosition().y, 1.0f);
    owner->SetLocalPosition({0, 5, 0});  // moved by other means: stays
    Frames(2);
    EXPECT_FLOAT_EQ(owner->LocalPosition().y, 5.0f);
}

TEST_F(ConstraintTest, EulerWrapIsPassedOnAsALargeChange) {
    target->SetLocalEulerAngles({0, 359, 0});
    Link(Type::RotationY, Type::RotationY, 0.5f, 359.0f);
    owner->SetLocalEulerAngles({0, 200, 0});
    // The angle is compared as a plain number: 1 - 359 = -358, and half of that is -179, although
    // the real turn is 2 degrees.
    target->SetLocalEulerAngles({0, 1, 0});
    Frames(1);
    EXPECT_NEAR(owner->LocalEulerAngles().y, 21.0f, 1e-2f);  // 200 - 179
}

TEST_F(ConstraintTest, TwoLinksAddUpAndNoTargetDoesNothing) {
    Link(Type::ScaleX, Type::PositionZ, 1.0f, 1.0f);
    Link(Type::ScaleY, Type::PositionZ, 1.0f, 1.0f);
    // The links add 2 - 1 = 1 and 3 - 1 = 2 to the same channel, which makes 3.
    target->SetLocalScale({2, 3, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(owner->LocalPosition().z, 3.0f);

    constraint->target = nullptr;
    target->SetLocalScale({5, 5, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(owner->LocalPosition().z, 3.0f);
    // Without a target the stored value is not refreshed either, so it still holds the 2 read
    // before.
    EXPECT_FLOAT_EQ(constraint->constraints[0].prevValueFrom, 2.0f);

    // an out-of-range channel reads 0 and writes nothing, but keeps the value it saw
    constraint->target = target;
    // The change from 7 to 0 has no channel to go to; what can be seen is the stored value turning
    // 0.
    Link(static_cast<Type>(42), static_cast<Type>(-1), 1.0f, 7.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(constraint->constraints[2].prevValueFrom, 0.0f);
}

}  // namespace
