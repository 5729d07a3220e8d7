// A failure inside a frame callback records the object and callback; a dead handle names its type.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TickFailure.h"

using namespace Orrery::Engine;

namespace {

/// Throws from the callback named in `failIn`.
class Thrower : public CachedBehaviour, public ITick {
    // The members below have no access label, yet the tests reach them from outside, so this macro
    // has to leave access public.
    ORRERY_TYPE(Thrower, CachedBehaviour)
    Thrower() { ReceiveUpdates(true, true); }
    // Stays empty until a test sets it, and an empty string matches none of the callback names, so
    // a fresh thrower runs quietly.
    std::string failIn;
    Handle<Transform> target;

    void Tick(float) override { FailIf("Tick"); }

  protected:
    void Start() override { FailIf("Start"); }
    void Update(float) override { FailIf("Update"); }
    void LateUpdate(float) override { FailIf("LateUpdate"); }

  private:
    void FailIf(const char* callback) {
        // Compares text rather than pointers, so a test parameter matches even if it is a
        // different literal from the one passed here.
        if (failIn == callback) throw std::runtime_error("boom");
    }
};

}  // namespace

ORRERY_DEFINE_TYPE(Thrower, "Orrery.Tests.Thrower") {
    // This name is what the handle's error quotes as field "target", so renaming it changes the
    // messages expected below.
    type.Field("target", &Thrower::target);
}

namespace {

class TickFailureTest : public Orrery::Testing::EngineFixture,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(TickFailureTest, NamesTheObjectPathTheComponentAndTheCallback) {
    Layer& layer = StartLayer();
    SceneObject& level = GetScene().CreateObject("Level");
    SceneObject& ball = GetScene().CreateObject("Ball", &level.GetTransform());
    auto& thrower = ball.AddComponent<Thrower>();
    thrower.Bind(layer);
    // Set after AddComponent and Bind, so the "Start" case relies on Start running within the
    // frame below and not during either call.
    thrower.failIn = GetParam();
    try {
        Frames(1);
        FAIL() << "the failure was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "boom") << "the exception goes on unchanged";
        // For the parameter "Update" the whole text is "Level/Ball (Orrery.Tests.Thrower):
        // Update": parent path, registered type name, then callback.
        EXPECT_EQ(TickFailurePlace(), std::string("Level/Ball (Orrery.Tests.Thrower): ") + GetParam());
    }
    try {
        // Has the same exception type as the frame failure, so an empty place shows that the
        // earlier one was not left behind.
        throw std::runtime_error("elsewhere");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(TickFailurePlace(), "") << "a later exception from outside a frame has no place";
    }
}

// The callback names double as test name suffixes, which GoogleTest requires to be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Callbacks, TickFailureTest,
                         ::testing::Values("Start", "Update", "LateUpdate", "Tick"),
                         [](const ::testing::TestParamInfo<const char*>& c) { return std::string(c.param); });

class HandleTest : public Orrery::Testing::EngineFixture {};

/// The message of the EngineError thrown by `deref`, or "" when nothing was thrown.
template <class F>
std::string ErrorOf(F deref) {
    // An exception of another type passes through and fails the test, so it cannot be mistaken for
    // the "" of a clean dereference.
    try {
        deref();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

TEST_F(HandleTest, DereferencingAnEmptyHandleThrowsNamingTheType) {
    StartLayer();
    SceneObject& object = GetScene().CreateObject("Ball");
    Handle<Thrower> dead(object.AddComponent<Thrower>());
    // Proves the handle works while its target lives, so the later failure comes from the
    // destruction.
    EXPECT_EQ(ErrorOf([&] { dead->failIn = "x"; }), "");
    GetScene().DestroyImmediate(object);

    const Handle<Thrower> never;
    // The message holds the C++ type name, not the registered "Orrery.Tests.Thrower", so moving
    // the class to another namespace changes this text.
    EXPECT_EQ(ErrorOf([&] { never->failIn = "x"; }),
              "Handle<(anonymous namespace)::Thrower>: dereferenced but never set");
    EXPECT_EQ(ErrorOf([&] { (*dead).failIn = "x"; }),
              "Handle<(anonymous namespace)::Thrower>: dereferenced after its target was destroyed");
}

TEST_F(HandleTest, DereferencingAComponentsEmptyFieldNamesTheFieldAndItsObject) {
    StartLayer();
    SceneObject& ball = GetScene().CreateObject("Ball");
    auto& thrower = ball.AddComponent<Thrower>();
    EXPECT_EQ(
        ErrorOf([&] { thrower.target->SetPosition({}); }),
        "Handle<Orrery::Engine::Transform>: field \"target\" of Ball (Orrery.Tests.Thrower) dereferenced "
        "but never set");
    SceneObject& goal = GetScene().CreateObject("Goal");
    thrower.target = goal.GetTransform();
    // Taken while the goal is alive, so field and copy share one target and differ only in whether
    // the error can name a field.
    const Handle<Transform> copy = thrower.target;
    GetScene().DestroyImmediate(goal);
    EXPECT_EQ(
        ErrorOf([&] { thrower.target->SetPosition({}); }),
        "Handle<Orrery::Engine::Transform>: field \"target\" of Ball (Orrery.Tests.Thrower) dereferenced "
        "after its target was destroyed");
    EXPECT_EQ(ErrorOf([&] { copy->SetPosition({}); }),
              "Handle<Orrery::Engine::Transform>: dereferenced after its target was destroyed")
        << "a handle outside any reflected field names only its type";
}

}  // namespace
