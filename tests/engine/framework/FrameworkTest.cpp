/*
 * Checks the order in which the framework calls behaviours and services, and how it counts time.
 * Probes and services append "name:event" lines to one shared log, which is compared as a whole,
 * so a missing, extra or misplaced call shows up. A behaviour takes part only once it is bound to
 * a layer, either by Bind or when the app starts a scene. Tests clear the log after their
 * preparations to look at a single stretch. The rest read Time's step counter, watched values,
 * entity ids and pooled copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/Actor.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Entities.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

// One list for all objects, because the tests check the order between objects and not only within
// one.
std::vector<std::string> log;

class Probe : public CachedBehaviour, public ITick, public ITickLate {
    ORRERY_TYPE(Probe, CachedBehaviour)
    void Tick(float) override {
        // Logged before the hook runs, so whatever the hook causes stands after this entry.
        log.push_back(Owner().Name() + ":Tick");
        // Calling an empty std::function throws, and most probes have no hook.
        if (onTick) onTick();
    }
    void TickLate(float) override { log.push_back(Owner().Name() + ":TickLate"); }
    // Lets a test run code in the middle of a tick pass.
    std::function<void()> onTick;

  protected:
    void Setup() override { log.push_back(Owner().Name() + ":Setup"); }
    void HandleEnable() override {
        log.push_back(Owner().Name() + ":HandleEnable");
        // The override only adds a log entry; the base must still run, or the probe would skip
        // CachedBehaviour's own part of being enabled.
        CachedBehaviour::HandleEnable();
    }
    void HandleDisable() override {
        log.push_back(Owner().Name() + ":HandleDisable");
        CachedBehaviour::HandleDisable();
    }
};

// Logs under a name given at creation, as it sits on the layer and not on a scene object. Unlike
// Probe it also hears fixed steps.
class Service : public Processor, public ITick, public ITickFixed {
    ORRERY_TYPE(Service, Processor)
    explicit Service(std::string n) : name(std::move(n)) {}
    void Tick(float) override { log.push_back(name + ":Tick"); }
    void TickFixed(float) override { log.push_back(name + ":TickFixed"); }
    void Dispose() override { log.push_back(name + ":Dispose"); }
    std::string name;
};

class Body : public Actor {
    ORRERY_TYPE(Body, Actor)
};

}  // namespace

ORRERY_DEFINE_TYPE(Probe, "Orrery.Tests.Probe") {}
ORRERY_DEFINE_TYPE(Service, "Orrery.Tests.Service") {}
ORRERY_DEFINE_TYPE(Body, "Orrery.Tests.Body") {}

namespace {

class FrameworkTest : public Orrery::Testing::EngineFixture {
  protected:
    // The log outlives a test. The base class is constructed first, so entries made during its
    // construction are dropped too.
    FrameworkTest() { log.clear(); }
};

TEST_F(FrameworkTest, BindingRunsSetupOnceAndFollowsActivationOfAncestors) {
    Layer& layer = StartLayer();
    SceneObject& parent = GetScene().CreateObject("P");
    SceneObject& child = GetScene().CreateObject("C", &parent.GetTransform());
    auto& probe = child.AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "nothing happens before binding";

    probe.Bind(layer);
    // The second Bind must change nothing: the log holds one Setup and one HandleEnable.
    probe.Bind(layer);
    EXPECT_EQ(log, (std::vector<std::string>{"C:Setup", "C:HandleEnable"}));
    log.clear();
    // Only the parent is switched, yet the child's probe hears it. The third entry comes from
    // disabling the probe itself.
    parent.SetActive(false);
    parent.SetActive(true);
    probe.SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"C:HandleDisable", "C:HandleEnable", "C:HandleDisable"}));
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "a disabled behaviour is not ticked";

    // Binding an inactive behaviour sets it up but does not enable it.
    SceneObject& other = GetScene().CreateObject("D");
    other.SetActive(false);
    other.AddComponent<Probe>().Bind(layer);
    EXPECT_EQ(log, (std::vector<std::string>{"D:Setup"}));
}

TEST_F(FrameworkTest, SceneStartBindsActiveBehavioursAfterTheLayerSetup) {
    class CountingLayer : public Layer {
      public:
        using Layer::Layer;
        void Setup() override { log.push_back("Layer:Setup"); }
    };
    auto scene = std::make_unique<Scene>();
    scene->CreateObject("A").AddComponent<Probe>();
    SceneObject& hidden = scene->CreateObject("B");
    hidden.AddComponent<Probe>();
    // Start passes over an inactive behaviour completely, without even a Setup, whereas an
    // explicit Bind does set it up.
    hidden.SetActive(false);
    // The layer has to be made before `scene` is moved from. The move hands over only the pointer,
    // so the Scene stays at its address.
    auto layer = std::make_unique<CountingLayer>(*scene);
    app.Start(std::move(scene), std::move(layer));
    EXPECT_EQ(log, (std::vector<std::string>{"Layer:Setup", "A:Setup", "A:HandleEnable"}));
}

TEST_F(FrameworkTest, RegistrationChangesDuringAPassHaveADefinedOutcome) {
    Layer& layer = StartLayer();
    // Probes are ticked in the order they are made and bound here: A, B, C.
    auto make = [&](const char* name) -> Probe& {
        auto& p = GetScene().CreateObject(name).AddComponent<Probe>();
        p.Bind(layer);
        return p;
    };
    Probe& a = make("A");
    Probe& b = make("B");
    Probe& c = make("C");
    Probe* added = nullptr;
    // A removes C (not yet ticked) and adds D (first ticked next pass); B removes itself.
    a.onTick = [&] {
        // Runs again in the second frame, when C is already gone; removing it twice has no effect.
        layer.Engine().Remove(c);
        // A ticks in both frames, and D must be made only once.
        if (!added) {
            added = &GetScene().CreateObject("D").AddComponent<Probe>();
            added->Bind(layer);
        }
    };
    // B's Tick entry is written before this hook, so it still appears, but no B:TickLate follows.
    b.onTick = [&] { layer.Engine().Remove(b); };
    log.clear();
    Frames(1);
    // B left every list, D joined them: its first tick is the late pass of this frame
    EXPECT_EQ(log, (std::vector<std::string>{"A:Tick", "D:Setup", "D:HandleEnable", "B:Tick", "A:TickLate",
                                             "D:TickLate"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Tick", "D:Tick", "A:TickLate", "D:TickLate"}));
}

TEST_F(FrameworkTest, ServicesTickAfterTheEngineInCreationOrderAndDisposeNewestFirst) {
    Layer& layer = StartLayer();
    layer.Add<Service>("S1");
    layer.Add<Service>("S2");
    // Bound after both services were added and still ticked before them, so the order does not
    // come from registration.
    GetScene().CreateObject("A").AddComponent<Probe>().Bind(layer);
    EXPECT_EQ(layer.Get<Service>()->name, "S1");
    EXPECT_EQ(layer.Get<Service>()->GetLayer(), &layer);
    log.clear();
    // A frame of 0.02 s holds exactly one fixed step, and it runs before the ordinary ticks.
    Frames(1, 0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"S1:TickFixed", "S2:TickFixed", "A:Tick", "S1:Tick", "S2:Tick",
                                             "A:TickLate"}));
    log.clear();
    // Services are disposed in reverse order while the scene's behaviours are still enabled; A is
    // disabled last.
    app.Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"S2:Dispose", "S1:Dispose", "A:HandleDisable"}));
}

TEST_F(FrameworkTest, FixedStepsFollowTheAccumulatorWithACap) {
    Layer& layer = StartLayer();
    layer.Add<Service>("S");
    struct Case {
        double frame;
        int frames;
        std::int64_t steps;
    };
    // The count is the total time over 0.02 s, rounded down, unless the cap cuts in. Seven frames
    // of 0.01 s make 0.07 s, so 3 steps with 0.01 s left over; 0.25 s would make 12 and is cut to
    // 8.
    const Case cases[] = {
        {0.02, 5, 5},        // one step per 0.02 s frame
        {1.0 / 60.0, 6, 5},  // 0.1 s of 60 Hz frames: five steps
        {0.01, 7, 3},        // half-step frames: a step every other frame
        {0.25, 1, 8},        // a long frame is capped at eight steps
        {1.0, 1, 8},         // and the frame itself at 1/3 s
    };
    for (const Case& c : cases) {
        app.Start(std::make_unique<Scene>(), nullptr);
        // Clears the step count and the time carried over; otherwise each case would add to the
        // one before.
        Time::Reset();
        Frames(c.frames, c.frame);
        EXPECT_EQ(Time::Main().fixedStepCount, c.steps) << "frame " << c.frame << " x" << c.frames;
    }
    Time::Reset();
    // Steps are fed by scaled time. At a scale of 1 these ten frames would make ten steps, while
    // the unscaled delta goes on as usual.
    Time::SetTimeScale(0.0f);
    Frames(10, 0.02);
    EXPECT_EQ(Time::Main().fixedStepCount, 0) << "no steps while time stands still";
    EXPECT_FLOAT_EQ(Time::Main().unscaledDeltaTime, 0.02f);
}

TEST_F(FrameworkTest, RealignedFixedStepsCountFromTheNextFrameWhateverCameBefore) {
    // 60 Hz frames against 50 Hz steps: how many steps the next frames take depends on the time
    // carried over, unless the steps are realigned; then any history gives the same steps.
    std::vector<std::int64_t> stepsAfter;
    // Each count leaves another remainder: none, about 0.0167 s, 0.0133 s after one step, and
    // 0.0067 s after three.
    for (int before : {0, 1, 2, 4}) {
        app.Start(std::make_unique<Scene>(), nullptr);
        Time::Reset();
        Frames(before, 1.0 / 60.0);
        Time::RealignFixedSteps();
        // Steps made before the realignment differ from run to run, so only those after it are
        // compared.
        const std::int64_t start = Time::Main().fixedStepCount;
        std::vector<std::int64_t> perFrame;
        for (int i = 0; i < 6; ++i) {
            Frames(1, 1.0 / 60.0);
            perFrame.push_back(Time::Main().fixedStepCount - start);
        }
        // Counting from zero, one frame (0.0167 s) is short of a step, two (0.0333 s) give one,
        // three (0.05 s) give two, and so on.
        EXPECT_EQ(perFrame, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5})) << before << " frames before";
        EXPECT_FALSE(Time::Main().realignFixedSteps) << "a realignment is spent by one frame";
    }
}

TEST_F(FrameworkTest, ValueObserverReportsChangesOnly) {
    Layer& layer = StartLayer();
    int value = 1;
    std::vector<int> seen;
    layer.Observer().Watch([&] { return value; }, [&](int v) { seen.push_back(v); });
    Frames(1);
    value = 3;
    Frames(1);
    Frames(1);
    // Returning to the first value is a change as well: the comparison is with the value last
    // seen. The initial 1 is never reported.
    value = 1;
    Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
}

TEST_F(FrameworkTest, ActorsTakeAnEntityAtBindingAndGiveItBack) {
    Layer& layer = StartLayer();
    // Taken after the layer has started, so entities alive by then do not disturb the final
    // comparison.
    const std::size_t before = Entities::AliveCount();
    SceneObject& o = GetScene().CreateObject("A");
    auto& body = o.AddComponent<Body>();
    EXPECT_EQ(body.Entity(), -1);
    body.Bind(layer);
    const int id = body.Entity();
    EXPECT_TRUE(Entities::Alive(id));
    // The object is gone after the next frame, which leaves `o` and `body` dangling; only the
    // handle may be asked then.
    Handle<SceneObject> h(o);
    body.ReleaseEntity();
    EXPECT_FALSE(Entities::Alive(id));
    Frames(1);
    EXPECT_FALSE(h.Alive());
    EXPECT_EQ(Entities::AliveCount(), before);
}

TEST_F(FrameworkTest, PoolSpawnsBoundableCopies) {
    Layer& layer = StartLayer();
    // The prototype lives in a scene of its own, apart from the one that receives the copy.
    Scene templates(Scene::Kind::Template);
    SceneObject& proto = templates.CreateObject("Ball");
    proto.AddComponent<Probe>();
    SceneObject& copy = layer.Pool().Spawn(proto, Vec3(1, 2, 3), Quat(0, 0, 0, 0));
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 2, 3));
    // The copy brings its own Probe, which is bound like one added by hand.
    copy.GetComponent<Probe>()->Bind(layer);
    Handle<SceneObject> h(copy);
    layer.Pool().Release(copy, 0);
    Frames(1);
    EXPECT_FALSE(h.Alive());
}

}  // namespace
