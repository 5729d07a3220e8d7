/*
 * Checks the life of scene objects: activation, start and update order, destruction, the transform
 * tree, lookups and copying. Recorder is a behaviour that appends its object's name and the hook
 * to one shared event list, and most tests compare that list with the exact sequence they expect.
 * They clear it just before the step under test so that setup calls do not count. Frames drives
 * the engine through whole frames, while FlushDestroyed carries out pending destruction without
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

// Outlives the individual tests, so the fixture empties it before each one.
std::vector<std::string> events;

/// Records its lifecycle hooks as "<object>:<hook>".
class Recorder : public Behaviour {
    ORRERY_TYPE(Recorder, Behaviour)
    Recorder() { ReceiveUpdates(true, true); }
    // The two handles exist for the copying test: one is pointed inside the copied tree and the
    // other outside it.
    Handle<Recorder> other;
    Handle<Transform> target;
    int value = 0;

  protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Update(float) override { Log("Update"); }
    void LateUpdate(float) override { Log("LateUpdate"); }

  private:
    // Reads the owner's name, so the owner must still be reachable in the last hook, OnDestroy.
    void Log(const char* hook) { events.push_back(Owner().Name() + ":" + hook); }
};

}  // namespace

// Registers the three fields under the type's public name, which also appears in ToString. The
// copying test expects these fields to arrive in the copy.
ORRERY_DEFINE_TYPE(Recorder, "Orrery.Tests.Recorder") {
    type.Field("other", &Recorder::other);
    type.Field("target", &Recorder::target);
    type.Field("value", &Recorder::value);
}

namespace {

class SceneTest : public Orrery::Testing::EngineFixture {
  protected:
    SceneTest() { events.clear(); }
    Scene& S() { return GetScene(); }
};

TEST_F(SceneTest, ActivationRunsParentsFirstAndDeactivationChildrenFirst) {
    SceneObject& a = S().CreateObject("A");
    SceneObject& b = S().CreateObject("B", &a.GetTransform());
    SceneObject& c = S().CreateObject("C", &b.GetTransform());
    // Switched off before the components are added, so they wake at once but are not enabled.
    a.SetActive(false);
    a.AddComponent<Recorder>();
    b.AddComponent<Recorder>();
    c.AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"A:Awake", "B:Awake", "C:Awake"}));
    EXPECT_FALSE(c.ActiveInHierarchy());

    events.clear();
    a.SetActive(true);
    // Awake does not run again on activation; it has already happened.
    EXPECT_EQ(events, (std::vector<std::string>{"A:OnEnable", "B:OnEnable", "C:OnEnable"}));
    events.clear();
    a.SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"C:OnDisable", "B:OnDisable", "A:OnDisable"}));

    // An inactive child stays inactive when its parent comes back, and wakes on its own activation.
    b.SetActive(false);
    // B was switched off while A was already inactive, so this clears the list ready for A's
    // return alone.
    events.clear();
    a.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"A:OnEnable"}));
    // C's own flag is still on, but its inactive parent keeps it out.
    EXPECT_FALSE(c.ActiveInHierarchy());
}

TEST_F(SceneTest, StartRunsOnceBeforeTheFirstUpdate) {
    SceneObject& a = S().CreateObject("A");
    auto& r = a.AddComponent<Recorder>();
    Frames(2);
    // Awake and OnEnable run when the component is added, Start at the beginning of the first
    // frame. The second frame brings only the two updates.
    EXPECT_EQ(events, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                "A:LateUpdate", "A:Update", "A:LateUpdate"}));
    events.clear();
    r.SetEnabled(false);
    // Both hooks run at the moment of the call, and enabling again does not repeat Start.
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"A:OnDisable", "A:OnEnable", "A:Update", "A:LateUpdate"}));
}

TEST_F(SceneTest, BehaviourDestroyedOrDisabledBeforeItsFirstFrame) {
    // Destroyed at once before it ever started: the frame must not reach it.
    S().DestroyImmediate(S().CreateObject("Gone").AddComponent<Recorder>().Owner());
    SceneObject& later = S().CreateObject("Later");
    auto& r = later.AddComponent<Recorder>();
    r.SetEnabled(false);
    // A disabled behaviour passes this frame without Start or updates; Start waits for the first
    // frame in which it is enabled.
    Frames(1);
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Gone:Awake", "Gone:OnEnable", "Gone:OnDisable", "Gone:OnDestroy",
                                        "Later:Awake", "Later:OnEnable", "Later:OnDisable", "Later:OnEnable",
                                        "Later:Start", "Later:Update", "Later:LateUpdate"}));
}

TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesGoEmpty) {
    SceneObject& a = S().CreateObject("A");
    SceneObject& b = S().CreateObject("B", &a.GetTransform());
    // Handles are watched instead of references because they can be asked whether their target
    // still exists.
    Handle<SceneObject> ha(a), hb(b);
    Handle<Recorder> rb(b.AddComponent<Recorder>());
    events.clear();

    // Only marks the object. The mark reaches its children too, so the recorder on B drops out of
    // searches at once although it is still alive.
    S().Destroy(a);
    EXPECT_TRUE(ha.Alive());
    EXPECT_TRUE(rb.Alive());
    std::vector<Recorder*> found;
    S().FindObjectsOfType(found);
    EXPECT_TRUE(found.empty()) << "objects being destroyed are not found";

    Frames(1);
    EXPECT_FALSE(ha.Alive());
    EXPECT_FALSE(hb.Alive());
    EXPECT_FALSE(rb.Alive());
    EXPECT_EQ(S().ObjectCount(), 0u);
    EXPECT_TRUE(S().Roots().empty());
    // it keeps running until the end of the frame, then leaves
    EXPECT_EQ(events, (std::vector<std::string>{"B:Start", "B:Update", "B:LateUpdate", "B:OnDisable",
                                                "B:OnDestroy"}));
}

TEST_F(SceneTest, DestroyingManyObjectsKeepsTheOthersInOrder) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(&S().CreateObject("O" + std::to_string(i)));
    SceneObject& child = S().CreateObject("child", &objects[3]->GetTransform());
    Handle<SceneObject> hc(child);
    // Takes the first, the last and two neighbours from the middle, so that removal is tried at
    // both ends and across a run.
    for (int i : {0, 3, 4, 9})
        S().Destroy(*objects[static_cast<std::size_t>(i)]);
    S().Destroy(child);  // also destroyed with its parent: must not be freed twice
    // Frees the marked objects now, without running a frame. Ten roots less four leaves six, and
    // the child goes with O3.
    S().FlushDestroyed();
    std::vector<std::string> names;
    for (Transform* t : S().Roots())
        names.push_back(t->Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"O1", "O2", "O5", "O6", "O7", "O8"}));
    EXPECT_FALSE(hc.Alive());
    EXPECT_EQ(S().ObjectCount(), 6u);
}

TEST_F(SceneTest, DestroyImmediateAndComponentDestruction) {
    SceneObject& a = S().CreateObject("A");
    auto& r = a.AddComponent<Recorder>();
    Handle<Recorder> hr(r);
    S().Destroy(r);
    // Hidden from lookups at once, though freed only by the flush below.
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    S().FlushDestroyed();
    EXPECT_FALSE(hr.Alive());
    // The transform is what remains.
    EXPECT_EQ(a.ComponentCount(), 1);

    Handle<SceneObject> ha(a);
    S().DestroyImmediate(a);
    // No flush or frame is needed here.
    EXPECT_FALSE(ha.Alive());
    // A transform cannot be destroyed apart from its object, so the request throws.
    EXPECT_THROW(S().Destroy(S().CreateObject("B").GetTransform()), EngineError);
}

TEST_F(SceneTest, TransformTreeKeepsWorldPoseAndOrder) {
    SceneObject& p = S().CreateObject("P");
    p.GetTransform().SetPosition({10, 0, 0});
    p.GetTransform().SetEulerAngles({0, 90, 0});
    p.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& c = S().CreateObject("C", &p.GetTransform());
    c.GetTransform().SetLocalPosition({0, 0, 1});
    // The parent's turn points the child's local +Z along world +X and its scale doubles the
    // offset: 10 + 2 × 1 = 12.
    const Vec3 world = c.GetTransform().Position();
    EXPECT_NEAR(world.x, 12.0f, 1e-4f);
    EXPECT_NEAR(world.z, 0.0f, 1e-4f);
    EXPECT_NEAR(c.GetTransform().Forward().x, 1.0f, 1e-5f);

    // Detaching keeps the world pose, so the parent's scale of 2 moves into the child's own local
    // scale. Attaching again undoes this and local z returns to 1.
    c.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(c.GetTransform().Position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(c.GetTransform().LocalScale().x, 2.0f, 1e-4f);
    c.GetTransform().SetParent(&p.GetTransform());
    EXPECT_NEAR(c.GetTransform().LocalPosition().z, 1.0f, 1e-4f);

    SceneObject& d = S().CreateObject("D", &p.GetTransform());
    EXPECT_EQ(d.GetTransform().SiblingIndex(), 1);
    // C was child 0 and D child 1; moving C to the end swaps them.
    c.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&p.GetTransform().GetChild(0), &d.GetTransform());
    EXPECT_EQ(&p.GetTransform().GetChild(1), &c.GetTransform());
    EXPECT_THROW(p.GetTransform().GetChild(2), EngineError);
    // C is a child of P, so this would make a loop in the tree and is refused.
    EXPECT_THROW(p.GetTransform().SetParent(&c.GetTransform()), EngineError);
    EXPECT_TRUE(Math::Approximately(p.GetTransform().InverseTransformPoint(c.GetTransform().Position()),
                                    c.GetTransform().LocalPosition()));

    const auto before = d.GetTransform().WorldVersion();
    p.GetTransform().SetLocalPosition({1, 1, 1});
    // Moving the parent changes the child's version too, so a holder of the old number can tell
    // that its world pose is out of date.
    EXPECT_NE(d.GetTransform().WorldVersion(), before);
}

TEST_F(SceneTest, ComponentQueries) {
    SceneObject& a = S().CreateObject("A");
    SceneObject& b = S().CreateObject("B", &a.GetTransform());
    SceneObject& c = S().CreateObject("C", &b.GetTransform());
    auto& rc = c.AddComponent<Recorder>();
    auto& rb = b.AddComponent<Recorder>();
    // The search follows the tree, not the order of adding: C's recorder was added first, but B is
    // nearer to A.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &rb);
    // The search upwards begins with the object itself.
    EXPECT_EQ(c.GetComponentInParent<Recorder>(), &rc);
    EXPECT_EQ(c.GetComponentInParent<Transform>(), &c.GetTransform());
    b.SetActive(false);
    // Inactive objects are skipped unless the argument asks for them, as the next call does.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &rb);
    std::vector<Recorder*> all;
    a.GetComponentsInChildren(all, true);
    EXPECT_EQ(all, (std::vector<Recorder*>{&rb, &rc}));
    // The path lists names from a root downwards, separated by slashes; a missing step gives null.
    EXPECT_EQ(S().Find("A/B/C"), &c);
    EXPECT_EQ(S().Find("A/X"), nullptr);
    c.SetTag("Player");
    EXPECT_EQ(S().FindWithTag("Player"), nullptr) << "inactive objects are not found by tag";
    b.SetActive(true);
    EXPECT_EQ(S().FindWithTag("Player"), &c);
    EXPECT_EQ(rc.ToString(), "C (Orrery.Tests.Recorder)");
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    Scene templates(Scene::Kind::Template);
    SceneObject& root = templates.CreateObject("Ball");
    SceneObject& part = templates.CreateObject("Part", &root.GetTransform());
    auto& r1 = root.AddComponent<Recorder>();
    auto& r2 = part.AddComponent<Recorder>();
    SceneObject& outside = S().CreateObject("Outside");
    r1.other = &r2;
    r1.target = &outside.GetTransform();
    r1.value = 42;
    part.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(events.empty()) << "nothing runs in a template scene";

    // The rotation passed is an all-zero quaternion, which is no valid rotation; the copy is
    // expected to end up with the identity.
    SceneObject& copy = S().Instantiate(root, Vec3(5, 0, 0), Quat(0, 0, 0, 0));
    auto* c1 = copy.GetComponent<Recorder>();
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->value, 42);
    // The original handle pointed at the template's Part, so the copy must point at its own Part.
    // The target lies outside the copied tree and is kept as it was.
    EXPECT_EQ(c1->other.Get(), copy.GetTransform().GetChild(0).Owner().GetComponent<Recorder>());
    EXPECT_EQ(c1->target.Get(), &outside.GetTransform());
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(5, 0, 0));
    EXPECT_EQ(copy.GetTransform().Rotation(), Math::Identity());
    // The part keeps its local offset of 1 under the copy's new position.
    EXPECT_NEAR(copy.GetTransform().GetChild(0).Position().y, 1.0f, 1e-6f);
    // Awake for all, then OnEnable for all, in creation order.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Ball:Awake", "Part:Awake", "Ball:OnEnable", "Part:OnEnable"}));
}

}  // namespace
