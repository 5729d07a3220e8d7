/*
 * Checks the scene helpers on real objects in a running layer: searching and changing subtrees,
 * releasing and spawning objects, finding the nearest one, renderer visibility and sorting, path
 * movement and volume fades. Make builds the named objects, and two small behaviours count how
 * often they are set up or disposed. Direct effects are checked straight after the call, while
 * destruction, movement and fades are checked once Frames has advanced the engine.
 */
#include "game/util/Functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/Actor.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using Orrery::Source::Functions;

namespace {

// Kept outside Piece because the instances are gone by the time a test reads the count. The
// fixture sets it back to zero for each test.
int disposed = 0;

// The count is per instance, so a test can tell that binding the same behaviour twice ran Setup
// once.
class Part : public CachedBehaviour {
    ORRERY_TYPE(Part, CachedBehaviour)
    int setups = 0;

  protected:
    void Setup() override { ++setups; }
};

class Piece : public Actor, public IDisposable {
    ORRERY_TYPE(Piece, Actor)
    void Dispose() override { ++disposed; }
};

}  // namespace

ORRERY_DEFINE_TYPE(Part, "Orrery.Tests.Part") {}
ORRERY_DEFINE_TYPE(Piece, "Orrery.Tests.Piece") {}

namespace {

class FunctionsTest : public Orrery::Testing::EngineFixture {
  protected:
    FunctionsTest() : layer(StartLayer()) { disposed = 0; }
    SceneObject& Make(const char* name, SceneObject* parent = nullptr, Vec3 at = Vec3(0.0f)) {
        SceneObject& o = GetScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        return o;
    }
    Layer& layer;
};

// The tree is A with two children named B, and C below the first B.
TEST_F(FunctionsTest, NamesAndFinding) {
    SceneObject& a = Make("A");
    SceneObject& b = Make("B", &a);
    SceneObject& c = Make("C", &b);
    SceneObject& d = Make("B", &a);
    EXPECT_EQ(Functions::GetFullName(b), "A/B");
    EXPECT_EQ(Functions::GetFullName(a), "A");
    // The search includes the object it starts from.
    EXPECT_EQ(Functions::FindObject(a, "A"), &a);
    EXPECT_EQ(Functions::FindObject(a, "B"), &b) << "tree order: the first B";
    b.SetActive(false);
    EXPECT_EQ(Functions::FindObject(a, "C"), &c) << "inactive objects are searched";
    EXPECT_EQ(Functions::FindObject(d, "C"), nullptr);

    // The deeper component is added first and then disabled, so the expected order p0, p1 can come
    // only from the tree, and disabled components must be included. C also lies below the inactive
    // B.
    auto& p1 = c.AddComponent<Part>();
    auto& p0 = a.AddComponent<Part>();
    p1.SetEnabled(false);
    EXPECT_EQ(Functions::GetAllComponents<Part>(a), (std::vector<Part*>{&p0, &p1}));
    EXPECT_TRUE(Functions::GetAllComponents<Part>(d).empty());

    // The nulls include two neighbours and one at the end, places where erasing while stepping
    // forward can skip an element.
    std::vector<Part*> raw{&p0, nullptr, nullptr, &p1, nullptr};
    Functions::RemoveNull(raw);
    EXPECT_EQ(raw, (std::vector<Part*>{&p0, &p1}));
    std::vector<Handle<Part>> handles{Handle<Part>(), Handle<Part>(p1), Handle<Part>()};
    // Part p1 lives on C, so its handle goes dead here. RemoveNull drops just the two handles that
    // were never set, taking the size from 3 to 1.
    GetScene().DestroyImmediate(c);
    Functions::RemoveNull(handles);
    EXPECT_EQ(handles.size(), 1u) << "a handle to a destroyed object is not absent";
}

TEST_F(FunctionsTest, SubtreeChangesAndBinding) {
    SceneObject& a = Make("A");
    SceneObject& b = Make("B", &a);
    b.SetActive(false);
    auto& pa = a.AddComponent<Part>();
    auto& pb = b.AddComponent<Part>();
    Functions::InitializeAllChilds(a.GetTransform(), layer);
    // The repeated call must do nothing for behaviours that are already bound, hence one setup
    // each.
    Functions::InitializeAllChilds(a.GetTransform(), layer);
    EXPECT_EQ(pa.setups, 1);
    EXPECT_EQ(pb.setups, 1) << "inactive behaviours are bound too";
    // This switches the components' enabled flags. B is already inactive as an object, so the
    // check has to be on the component itself.
    Functions::SetActiveAllComponents(a, false);
    EXPECT_FALSE(pa.Enabled());
    EXPECT_FALSE(pb.Enabled());
    Functions::SetLayerRecursively(a, 9);
    EXPECT_EQ(b.Layer(), 9);
}

TEST_F(FunctionsTest, ReleasingAndSpawning) {
    SceneObject& holder = Make("Holder");
    SceneObject& keep = Make("Keep", &holder);
    SceneObject& drop = Make("Drop", &holder);
    // Inner is a grandchild of Holder, so its Piece is disposed only if the release reaches below
    // the direct children.
    SceneObject& inner = Make("Inner", &drop);
    auto& piece = inner.AddComponent<Piece>();
    keep.AddComponent<Piece>();
    // Just the Piece under Drop is bound, and it is the one whose disposal is counted.
    piece.Bind(layer);
    Transform* const exclude[] = {&keep.GetTransform()};
    Functions::ReleaseAllChilds(holder.GetTransform(), exclude);
    // The release is given a frame to finish before the children are counted.
    Frames(1);
    EXPECT_EQ(disposed, 1);
    ASSERT_EQ(holder.GetTransform().ChildCount(), 1);
    EXPECT_EQ(&holder.GetTransform().GetChild(0), &keep.GetTransform());

    Scene templates(Scene::Kind::Template);
    SceneObject& proto = templates.CreateObject("Proto");
    // The offset shows that a spawned copy does not take over the prototype's position: the copies
    // are expected at the origin, where Holder is.
    proto.GetTransform().SetPosition({5, 5, 5});
    proto.AddComponent<Part>();
    EXPECT_TRUE(Functions::SpawnMass<Part>(holder.GetTransform(), proto, 0).empty());
    // A negative count has to fail before anything is created, so Holder still has one child
    // afterwards. A count of zero is valid and gives an empty list.
    EXPECT_THROW(Functions::SpawnMass<Part>(holder.GetTransform(), proto, -1), EngineError);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 1);
    const auto spawned = Functions::SpawnMass<Part>(holder.GetTransform(), proto, 3);
    ASSERT_EQ(spawned.size(), 3u);
    // Keep plus three copies makes 4.
    EXPECT_EQ(holder.GetTransform().ChildCount(), 4);
    EXPECT_EQ(spawned[2]->GetTransform().Position(), Vec3(0.0f));

    auto& mono = keep.AddComponent<Part>();
    Handle<SceneObject> hk(keep);
    // Releasing a component destroys the whole object that carries it, so the handle to Keep goes
    // dead.
    Functions::Release(mono);
    Frames(1);
    EXPECT_FALSE(hk.Alive());
}

TEST_F(FunctionsTest, FindNearestForms) {
    SceneObject& from = Make("From", nullptr, {0, 0, 0});
    SceneObject& n1 = Make("N1", nullptr, {3, 0, 0});
    SceneObject& n2 = Make("N2", nullptr, {0, 3, 0});  // same distance, later
    SceneObject& n3 = Make("N3", nullptr, {6, 0, 0});
    SceneObject& z = Make("Z", nullptr, {0, 0, 6});
    std::vector<Transform*> all{&n1.GetTransform(), &n2.GetTransform(), &n3.GetTransform(),
                                &from.GetTransform()};
    std::vector<Transform*> none;
    EXPECT_EQ(Functions::FindNearest(Vec3(0.0f), none), nullptr);
    // Searching from a point excludes nothing, so From wins at distance 0. The form that takes a
    // transform skips that transform, leaving N1 and N2 tied at 3.
    EXPECT_EQ(Functions::FindNearest(Vec3(0.0f), all), &from.GetTransform());
    EXPECT_EQ(Functions::FindNearest(from.GetTransform(), all), &n1.GetTransform())
        << "never obj, ties: earliest";
    std::vector<Transform*> ex{&n1.GetTransform()};
    EXPECT_EQ(Functions::FindNearest(from.GetTransform(), all, ex), &n2.GetTransform());
    // From x = 5.5, N3 is 0.5 away and N1 is 2.5 away.
    EXPECT_EQ(Functions::FindNearest(Vec2(5.5f, 0.0f), all), &n3.GetTransform());
    // N3 is 6 away, so a limit of 5 rejects it and a limit of 6 takes it. Z is also 6 away, but
    // along z alone, which the distance ignores.
    std::vector<Transform*> far{&n3.GetTransform()}, alongZ{&z.GetTransform()};
    EXPECT_EQ(Functions::FindNearest(from.GetTransform(), far, 5.0f), nullptr);
    EXPECT_EQ(Functions::FindNearest(from.GetTransform(), far, 6.0f), &n3.GetTransform())
        << "equal is accepted";
    EXPECT_EQ(Functions::FindNearest(from.GetTransform(), alongZ, 5.0f), &z.GetTransform())
        << "2D distance 0";

    auto& pn1 = n1.AddComponent<Part>();
    auto& pn3 = n3.AddComponent<Part>();
    std::vector<Part*> parts{&pn1, &pn3};
    std::vector<Part*> excludeParts{&pn1};
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // template list.
    EXPECT_EQ((Functions::FindNearest<Part, Part, Part>(from.GetTransform(), parts, excludeParts)), &pn3);
    std::vector<Part*> onlyExcluded{&pn1};
    EXPECT_EQ((Functions::FindNearest<Part, Part, Part>(from.GetTransform(), onlyExcluded, excludeParts)),
              nullptr);
}

}  // namespace

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

TEST_F(FunctionsTest, VisibilityAndSortingOfRenderers) {
    SceneObject& camObject = Make("Camera", nullptr, {0, 0, -10});
    auto& camera = camObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    // The view's top edge is at y = 5. Edge has its centre at 5.2, outside the view, so it counts
    // as visible only if bounds are tested instead of the centre.
    camera.SetOrthographicSize(5.0f);
    SceneObject& inside = Make("Inside", nullptr, {0, 0, 0});
    SceneObject& outside = Make("Outside", nullptr, {40, 0, 0});
    SceneObject& edge = Make("Edge", nullptr, {0, 5.2f, 0});  // its bounds straddle the top edge
    auto& ri = inside.AddComponent<MeshRenderer>();
    auto& ro = outside.AddComponent<MeshRenderer>();
    auto& re = edge.AddComponent<MeshRenderer>();
    EXPECT_TRUE(Functions::IsObjectVisible(camera, ri));
    EXPECT_FALSE(Functions::IsObjectVisible(camera, ro));
    EXPECT_TRUE(Functions::IsObjectVisible(camera, re));

    auto& s1 = inside.AddComponent<SpriteRenderer>();
    auto& s2 = Make("Child", &inside).AddComponent<SpriteRenderer>();
    s2.SetSortingOrder(3);
    SpriteRenderer* const both[] = {&s1, &s2};
    // The value is added to each sorting order, not assigned: 0 becomes 2 and 3 becomes 5, which
    // keeps the child in front of its parent.
    Functions::ChangeLayerForAll(both, 2);
    EXPECT_EQ(s1.SortingOrder(), 2);
    EXPECT_EQ(s2.SortingOrder(), 5);
    Functions::SetSortingLayerRecursively(inside, "UI");
    EXPECT_EQ(s2.SortingLayerName(), "UI");
}

}  // namespace

namespace {

TEST_F(FunctionsTest, MoveAlongPathFollowsWaypointsAndCompletesAFrameLater) {
    SceneObject& body = Make("Body", nullptr, {0, 0, 0});
    int completed = 0;
    std::vector<Handle<Transform>> none;
    Functions::MoveAlongPath(body.GetTransform(), none, 1.0f, layer, [&] { ++completed; });
    // The callback must not run inside the call itself, even when there is nothing to travel.
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1) << "an empty path completes on the second resume";

    SceneObject& b = Make("B", nullptr, {2, 0, 0});
    SceneObject& c = Make("C", nullptr, {2, 2, 0});
    SceneObject& z = Make("Z", nullptr, {2, 2, 7});  // differs from C only in z: skipped at once
    std::vector<Handle<Transform>> path{&b.GetTransform(), &c.GetTransform(), &z.GetTransform()};
    completed = 0;
    Functions::MoveAlongPath(body.GetTransform(), path, 4.0f, layer, [&] { ++completed; });
    Frames(120);
    EXPECT_EQ(body.GetTransform().Position(), Vec3(2, 2, 0)) << "never moved to the z-only waypoint";
    // The callback runs once for the whole path, not once per waypoint, and further frames do not
    // repeat it.
    EXPECT_EQ(completed, 1);
}

}  // namespace

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace {

TEST_F(FunctionsTest, DOVolumeFadesASourceWithTheTweeningLibrary) {
    auto& source = Make("Speaker").AddComponent<AudioSource>();
    source.SetVolume(0.2f);
    Tween fade = Functions::DOVolume(source, 1.0f, 0.5f);
    source.SetVolume(0.4f);  // the start value is read when the tween starts
    // A quarter of a second is half of the fade. Checking bounds instead of an exact value leaves
    // the easing curve open.
    Frames(1, 0.25);
    EXPECT_GT(source.Volume(), 0.4f);
    EXPECT_LT(source.Volume(), 1.0f);
    // Two more frames bring the total to 0.75 seconds, past the 0.5 of the fade, so the volume
    // must stop at the target and the tween must end.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
