/*
 * Loads scene, object, template and data asset files from a temporary assets folder and checks
 * what comes out: the object tree, resolved references, wake order, progress reports, or the exact
 * problems of broken content. Small test types register their fields by name so that JSON can fill
 * them. The fixture writes a common set of files that refer to one another, and the tests find
 * objects by path and compare the addresses their handles hold. Probes add to the shared wakeLog
 * as they wake, so it is cleared before each test. Broken content is a table run through one
 * parameterised test on the same fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/SceneLoading.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Template.h"

using namespace Orrery::Engine;
using ::testing::UnorderedElementsAreArray;

namespace {

// What each probe saw when it woke: "<label>" plus " peer" and " point" for the references set by then.
std::vector<std::string> wakeLog;

class ContentData : public DataAsset {
    ORRERY_TYPE(ContentData, DataAsset)
    float speed = 0.0f;
    Handle<Template> ball;
    Handle<SceneObject> camera;  // data assets cannot refer to scene objects
    // Counts the calls to Plug. It is not registered as a field below, so content cannot set it
    // and a value of 1 can come only from a call.
    int plugged = 0;
    void Plug() override { ++plugged; }
};

// Carries a field for each kind of value and reference the tests load: plain values, an object, a
// transform, another component, a list of transforms, a template and a data asset. The handles
// start out unset, so a reference the loader missed shows up as a wrong address or a missing word
// in the log.
class ContentProbe : public Behaviour {
    ORRERY_TYPE(ContentProbe, Behaviour)
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Handle<SceneObject> target;
    Handle<Transform> point;
    Handle<ContentProbe> peer;
    // In a list, each element is a reference of its own. A problem in one is reported with its
    // index, as in /objects/0/components/0/points/1.
    std::vector<Handle<Transform>> points;
    Handle<Template> spawn;
    Handle<ContentData> data;

  protected:
    // The order of the words is fixed, peer before point, whatever order the JSON has. The probe
    // labelled "spawner" with both set logs "spawner peer point". The other references are not
    // logged and are checked by address instead.
    void Awake() override { wakeLog.push_back(label + (peer ? " peer" : "") + (point ? " point" : "")); }
};

/// Has a content rule of its own: a goal above 0 and a probe to report to.
class ContentGoal : public Component, public IContentCheck {
    ORRERY_TYPE(ContentGoal, Component)
    int goal = 1;
    Handle<ContentProbe> probe;
    // Both conditions are tested without an early return, so a goal of 0 with no probe yields two
    // problems. FieldError adds the field to the place reported, as in /components/0/goal, while
    // Error points at the component itself, /components/0.
    void CheckContent(ContentCheck& check) const override {
        if (goal <= 0) check.FieldError("goal", "a goal must be above 0");
        if (!probe) check.Error("a goal needs a probe");
    }
};

/// A component type that content cannot create.
class ContentAbstract : public Component {
    // The pure virtual Act means no instance can exist. The type is registered all the same, so
    // naming it in content gives the "cannot be created from content" problem and not the one for
    // an unknown type.
    ORRERY_TYPE(ContentAbstract, Component)
    virtual void Act() = 0;
};

/// A transform of another type, with authored fields of its own.
class ContentRect : public Transform {
    // The default anchor of 0.5, 0.5 differs from the values in the panel files, so a field that
    // was not read cannot pass for one that was.
    ORRERY_TYPE(ContentRect, Transform)
    Vec2 anchor{0.5f, 0.5f};
    // Puts a scene reference on a transform, so references have to be resolved there as well as on
    // components.
    Handle<SceneObject> follow;
};

}  // namespace

// The strings are the keys the JSON uses, and renaming one breaks the content below. A type can be
// named in full or by its last part: the ball template uses both "ContentProbe" and
// "Orrery.Tests.ContentProbe".
ORRERY_DEFINE_TYPE(ContentData, "Orrery.Tests.ContentData") {
    type.Field("speed", &ContentData::speed);
    type.Field("ball", &ContentData::ball);
    type.Field("camera", &ContentData::camera);
}
// Every data member of the probe is registered here. A key in the JSON that matches none of these
// names is reported as an unknown field, as "sped" is in the broken cases.
ORRERY_DEFINE_TYPE(ContentProbe, "Orrery.Tests.ContentProbe") {
    type.Field("count", &ContentProbe::count);
    type.Field("speed", &ContentProbe::speed);
    type.Field("label", &ContentProbe::label);
    type.Field("target", &ContentProbe::target);
    type.Field("point", &ContentProbe::point);
    type.Field("peer", &ContentProbe::peer);
    type.Field("points", &ContentProbe::points);
    type.Field("spawn", &ContentProbe::spawn);
    type.Field("data", &ContentProbe::data);
}
ORRERY_DEFINE_TYPE(ContentGoal, "Orrery.Tests.ContentGoal") {
    type.Field("goal", &ContentGoal::goal);
    type.Field("probe", &ContentGoal::probe);
}
ORRERY_DEFINE_TYPE(ContentAbstract, "Orrery.Tests.ContentAbstract") {}
// Registers just the two fields this type adds. The panel file also sets "position" on such a
// transform, and the loader takes it along with these.
ORRERY_DEFINE_TYPE(ContentRect, "Orrery.Tests.ContentRect") {
    type.Field("anchor", &ContentRect::anchor);
    type.Field("follow", &ContentRect::follow);
}

namespace {

// References inside a template are relative to the object that holds the component. "./Visual" is
// its child, and ".#ContentProbe[1]" is a probe on the same object; the index counts from 0, so it
// picks the one labelled "second".
constexpr const char* ballTemplate = R"({
  "name": "Ball",
  "transform": {"scale": 0.5},
  "components": [
    {"type": "ContentProbe", "label": "ball", "point": "./Visual", "peer": ".#ContentProbe[1]"},
    {"type": "Orrery.Tests.ContentProbe", "label": "second"}
  ],
  "children": [{"name": "Visual", "transform": {"position": [0, 0.25, 0]}}]
})";

// Here a leading "/" starts below the file's own root object: "/Section 0/Spawner/Spawn" does not
// mention "Level". From Spawner, "../.." climbs through Section 0 to the root, and as the field
// wants a probe, the object's ContentProbe is taken. The paths avoid the root's name, so an
// include can rename it freely.
constexpr const char* level = R"({
  "name": "Level",
  "components": [{"type": "ContentProbe", "label": "level", "points": ["/Section 0/Spawner/Spawn", "./Section 1"]}],
  "children": [
    {"name": "Section 0", "children": [
      {"name": "Spawner", "layer": "Selector", "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0]},
       "components": [{"type": "ContentProbe", "label": "spawner", "point": "./Spawn", "peer": "../..",
                       "spawn": "templates/ball.json", "target": "../../Section 1"}],
       "children": [{"name": "Spawn", "transform": {"position": [0, 0, 1]}}]}
    ]},
    {"name": "Section 1", "active": false}
  ]
})";

// In a scene file "/" starts at the scene's root objects, so included parts are reached through
// the include's name. The two copies of the level need different names, or "/Level 2/..." would be
// ambiguous. The data asset is both listed under "dataAssets" and referred to by a probe, which
// lets a test check that both lead to one instance.
constexpr const char* mainScene = R"({
  "dataAssets": ["data/main.json"],
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "layer": 5,
     "transform": {"position": [0, 10, -5], "rotation": [30, 0, 0]}},
    {"include": "levels/level.json", "name": "Level 1", "transform": {"position": [100, 0, 0]}},
    {"include": "levels/level.json", "name": "Level 2", "active": false},
    {"name": "Game", "components": [
      {"type": "ContentProbe", "label": "game", "target": "/Camera",
       "peer": "/Level 2/Section 0/Spawner#ContentProbe",
       "points": ["/Level 1", "/Level 2/Section 0/Spawner/Spawn"], "data": "data/main.json"}
    ]}
  ]
})";

class SceneLoaderTest : public Orrery::Testing::ContentFixture {
  protected:
    // The base constructor has already made the temporary folder the asset root, so these files
    // are in place before a test body runs. Tests add their own files or overwrite these by path.
    SceneLoaderTest() {
        // The log is a global that outlives a test, so entries from an earlier test in the same
        // process would otherwise be counted in this one.
        wakeLog.clear();
        Write("templates/ball.json", ballTemplate);
        Write("levels/level.json", level);
        Write("data/main.json", R"({"type": "ContentData", "speed": 4.5, "ball": "templates/ball.json"})");
        Write("scenes/main.json", mainScene);
    }

    // Throws when nothing is found, so a wrong path ends the test with the path in the message
    // instead of going on with a null pointer.
    static SceneObject& At(const Scene& scene, std::string_view path) {
        SceneObject* found = scene.Find(path);
        if (!found) throw EngineError("no object " + std::string(path));
        return *found;
    }
    // Gives the first probe on the object. The path must lead to an object that has one, because
    // the component pointer is dereferenced unchecked.
    static ContentProbe& ProbeAt(const Scene& scene, std::string_view path) {
        return *At(scene, path).GetComponent<ContentProbe>();
    }
};

TEST_F(SceneLoaderTest, SceneWithIncludesResolvesEveryKindOfReference) {
    // The scene belongs to the loaded value, so this variable has to stay alive as long as the
    // references taken from it below.
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("scenes/main.json");
    const Scene& scene = *loaded.scene;
    // The file has no name key of its own; the scene is called after the file, "main" from
    // scenes/main.json.
    EXPECT_EQ(scene.Name(), "main");

    std::vector<std::string> roots;
    for (Transform* root : scene.Roots())
        roots.push_back(root->Owner().Name());
    // Roots keep the order of the "objects" array, with each include taking the place where it
    // stands.
    EXPECT_EQ(roots, (std::vector<std::string>{"Camera", "Level 1", "Level 2", "Game"}));

    SceneObject& camera = At(scene, "Camera");
    EXPECT_EQ(camera.Tag(), "MainCamera");
    EXPECT_EQ(camera.Layer(), 5);
    EXPECT_TRUE(Math::Approximately(camera.GetTransform().Position(), Vec3(0.0f, 10.0f, -5.0f)));
    EXPECT_TRUE(Math::Approximately(camera.GetTransform().EulerAngles(), Vec3(30.0f, 0.0f, 0.0f)));

    // The include's overrides apply on top of the file: a new position, the file's rotation kept.
    EXPECT_TRUE(At(scene, "Level 1").ActiveSelf());
    // The flag comes from the include, while the next line checks one that comes from the level
    // file itself. Level 1 is active and its Section 1 is not, so ActiveSelf tells of the object's
    // own flag and not its parents'.
    EXPECT_FALSE(At(scene, "Level 2").ActiveSelf());
    EXPECT_FALSE(At(scene, "Level 1/Section 1").ActiveSelf());
    const Transform& spawner1 = At(scene, "Level 1/Section 0/Spawner").GetTransform();
    // A world position: the include puts Level 1 at x = 100 and the file puts Spawner at 1, 0, 2
    // below it, which gives 101, 0, 2.
    EXPECT_TRUE(Math::Approximately(spawner1.Position(), Vec3(101.0f, 0.0f, 2.0f)));
    EXPECT_TRUE(Math::Approximately(spawner1.EulerAngles(), Vec3(0.0f, 90.0f, 0.0f)));
    EXPECT_EQ(spawner1.Owner().Layer(), LayerTable::NameToLayer("Selector"));

    // Each copy of the level refers to its own objects: relative paths and paths from the file's root.
    Template& ball = Orrery::Engine::Resources::Load<Template>("templates/ball.json");
    // Running the same checks on both copies catches references that were resolved once per file:
    // one copy would then point into the other, and the addresses would differ.
    for (const char* name : {"Level 1", "Level 2"}) {
        SCOPED_TRACE(name);
        const std::string lvl = name;
        ContentProbe& spawner = ProbeAt(scene, lvl + "/Section 0/Spawner");
        EXPECT_EQ(spawner.point.Get(), &At(scene, lvl + "/Section 0/Spawner/Spawn").GetTransform());
        EXPECT_EQ(spawner.peer.Get(), &ProbeAt(scene, lvl));
        EXPECT_EQ(spawner.target.Get(), &At(scene, lvl + "/Section 1"));
        // Loading the template by path again gives the same instance the scene's handles hold, so
        // addresses can be compared.
        EXPECT_EQ(spawner.spawn.Get(), &ball);
        const ContentProbe& root = ProbeAt(scene, lvl);
        // The size has to be right before the elements are indexed, so this one stops the test.
        ASSERT_EQ(root.points.size(), 2u);
        EXPECT_EQ(root.points[0].Get(), spawner.point.Get());
        EXPECT_EQ(root.points[1].Get(), &At(scene, lvl + "/Section 1").GetTransform());
    }

    // The scene file reaches into included objects by their overridden names, with a component suffix.
    ContentProbe& game = ProbeAt(scene, "Game");
    EXPECT_EQ(game.target.Get(), &camera);
    // The path names a Transform's object plus "#ContentProbe". The target is inside an inactive
    // include, so lookup must not skip inactive objects.
    EXPECT_EQ(game.peer.Get(), &ProbeAt(scene, "Level 2/Section 0/Spawner"));
    ASSERT_EQ(game.points.size(), 2u);
    EXPECT_EQ(game.points[0].Get(), &At(scene, "Level 1").GetTransform());
    EXPECT_EQ(game.points[1].Get(), &At(scene, "Level 2/Section 0/Spawner/Spawn").GetTransform());

    auto& data = Orrery::Engine::Resources::Load<ContentData>("data/main.json");
    EXPECT_EQ(game.data.Get(), &data);
    EXPECT_EQ(data.speed, 4.5f);
    EXPECT_EQ(data.ball.Get(), &ball);
    // Holds the assets listed in the scene file. The ball template was loaded too, but through a
    // reference, and does not appear here.
    EXPECT_EQ(loaded.dataAssets, (std::vector<DataAsset*>{&data}));

    // Every reference was set before any component woke; the inactive level's components woke too.
    EXPECT_THAT(wakeLog, UnorderedElementsAreArray(
                             {"level", "spawner peer point", "level", "spawner peer point", "game peer"}));
}

// A template is loaded once as a sleeping prototype, and live objects are copies of it. References
// that stayed inside the prototype must point inside the copy afterwards, not back at the
// prototype.
TEST_F(SceneLoaderTest, TemplateCopiesReferToTheirOwnParts) {
    Template& ball = AssetDatabase::Load<Template>("templates/ball.json");
    const SceneObject& prototype = ball.Root();
    EXPECT_FALSE(prototype.GetComponent<ContentProbe>()->IsAwake()) << "nothing runs in a template";
    EXPECT_EQ(&ball, &AssetDatabase::Load<Template>("templates/ball.json")) << "loaded once";

    Scene live;
    SceneObject& a = live.Instantiate(prototype, Vec3(1.0f, 0.0f, 0.0f), Quat(0.0f, 0.0f, 0.0f, 0.0f));
    SceneObject& b = live.Instantiate(prototype);
    for (SceneObject* copy : {&a, &b}) {
        std::vector<ContentProbe*> probes;
        copy->GetComponents(probes);
        ASSERT_EQ(probes.size(), 2u);
        // Compared with the copy's own child. Had the handle been copied as it was, it would hold
        // the prototype's Visual and this would fail for both copies.
        EXPECT_EQ(probes[0]->point.Get(), copy->GetTransform().Find("Visual"));
        EXPECT_EQ(probes[0]->peer.Get(), probes[1]);
        EXPECT_EQ(probes[1]->label, "second");
        EXPECT_TRUE(Math::Approximately(copy->GetTransform().LocalScale(), Vec3(0.5f)));
    }
    // Here the order counts: both probes of the first copy, then both of the second, in component
    // order. There are four entries for two copies, so loading the template added none. The words
    // "peer point" show that the references had been moved to the copy before it woke.
    EXPECT_EQ(wakeLog, (std::vector<std::string>{"ball peer point", "second", "ball peer point", "second"}));
}

// The holder sits above the file's root, yet paths in the file still count from that root.
// Spawner's "../.." must therefore reach Level and not Levels.
TEST_F(SceneLoaderTest, ObjectFileLoadsUnderAParent) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("Levels");
    SceneObject& level1 = SceneLoader::LoadObject(scene, "levels/level.json", &holder.GetTransform());
    EXPECT_EQ(level1.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(ProbeAt(scene, "Levels/Level/Section 0/Spawner").peer.Get(),
              level1.GetComponent<ContentProbe>());
}

// The path passed with the text is a label for problems and need not exist on disk. Assets and
// includes named in the text are still read from the assets folder.
TEST_F(SceneLoaderTest, ObjectTextInMemoryLoadsAsTheFileItNamesAndReportsThere) {
    Scene scene;
    SceneObject& made = SceneLoader::LoadObjectText(scene, "generated/made.json", R"({"name": "Made",
        "components": [{"type": "ContentProbe", "spawn": "templates/ball.json", "point": "./Part"}],
        "children": [{"name": "Part"}, {"include": "levels/level.json", "name": "Inner"}]})");
    const ContentProbe& probe = *made.GetComponent<ContentProbe>();
    EXPECT_EQ(probe.point.Get(), &At(scene, "Made/Part").GetTransform());
    EXPECT_EQ(probe.spawn.Get(), &Orrery::Engine::Resources::Load<Template>("templates/ball.json"))
        << "assets come from the assets folder";
    EXPECT_NE(scene.Find("Made/Inner/Section 0/Spawner"), nullptr) << "and includes too";
    EXPECT_FALSE(std::filesystem::exists(Root() / "generated")) << "nothing is written";

    // A scene of its own, so that the count of 0 below is not disturbed by the objects loaded
    // above.
    Scene other;
    EXPECT_EQ(Problems([&] {
                  SceneLoader::LoadObjectText(
                      other, "generated/bad.json",
                      R"({"name": "Bad", "components": [{"type": "ContentProbe", "count": "x"}]})");
              }),
              (std::vector<std::string>{
                  "generated/bad.json: /components/0/count (Bad): expected an integer, found a string"}));
    EXPECT_EQ(other.ObjectCount(), 0u);
    // The text stops after "name":, so it does not parse. Checking just the number of lines leaves
    // the wording to the JSON library.
    EXPECT_EQ(
        Problems([&] { SceneLoader::LoadObjectText(other, "generated/cut.json", R"({"name": )"); }).size(),
        1u);
}

// Covers a transform whose type and fields come from the included file while the include changes
// some of them. The first include repeats the type, the second leaves it out, and both have to end
// up as ContentRect.
TEST_F(SceneLoaderTest, TransformOfAnotherTypeReadsItsFields) {
    Write("parts/panel.json", R"({"name": "Panel",
        "transform": {"type": "ContentRect", "position": [1, 2, 3], "anchor": [0, 1], "follow": "./Label"},
        "children": [{"name": "Label"}]})");
    // The second include is renamed so that "/Panel" matches a single root. In the panel file the
    // same path would be looked up below the panel itself, so finding the first panel shows which
    // file the override was resolved in.
    Write("scenes/ui.json", R"({"objects": [
        {"include": "parts/panel.json", "transform": {"type": "ContentRect", "anchor": [1, 0]}},
        {"include": "parts/panel.json", "name": "Other", "transform": {"follow": "/Panel"}}]})");
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("scenes/ui.json");
    const auto* first = dynamic_cast<ContentRect*>(&At(*loaded.scene, "Panel").GetTransform());
    const auto* other = dynamic_cast<ContentRect*>(&At(*loaded.scene, "Other").GetTransform());
    // Both casts are checked first, because a plain Transform would make them null and the lines
    // below dereference them.
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first->anchor, Vec2(1.0f, 0.0f));
    // The include changes the anchor alone; the position of 1, 2, 3 from the panel file has to
    // survive next to it.
    EXPECT_TRUE(Math::Approximately(first->LocalPosition(), Vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(first->follow.Get(), &At(*loaded.scene, "Panel/Label"));
    EXPECT_EQ(other->anchor, Vec2(0.0f, 1.0f));
    EXPECT_EQ(other->follow.Get(), &At(*loaded.scene, "Panel"))
        << "an override resolves in the including file";

    // Copies keep the transform's type.
    Scene live;
    SceneObject& copy = live.Instantiate(At(*loaded.scene, "Panel"));
    EXPECT_NE(dynamic_cast<ContentRect*>(&copy.GetTransform()), nullptr);
}

TEST_F(SceneLoaderTest, ProgressClimbsAndEndsWithExactlyOne) {
    std::vector<float> reports;
    // Kept in a variable because the same handler is needed again to unsubscribe.
    const Event<float>::Handler record = [&reports](float p) { reports.push_back(p); };
    SceneLoading::OnProgress().Subscribe(record);
    SceneLoader::LoadScene("scenes/main.json");
    // The handler refers to the local vector, so it has to be taken off the event before this test
    // returns; a later load would otherwise write to a vector that is gone.
    SceneLoading::OnProgress().Unsubscribe(record);

    // Two files (the scene and the level it includes twice) and twelve objects: one report once the files
    // are read, one per object, and the last when every component is awake.
    ASSERT_EQ(reports.size(), 14u);
    // The whole is 2 files + 12 objects + 1 final step = 15, and the first report comes with both
    // files done. The objects then give 3/15 up to 14/15. The twelve are Camera, Game and five for
    // each copy of the level; the data asset and the ball template do not count.
    EXPECT_FLOAT_EQ(reports.front(), 2.0f / 15.0f);
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1], reports[i]);
    // Compared exactly and not approximately, since a listener may wait for the value 1 itself.
    EXPECT_EQ(reports.back(), 1.0f);
    EXPECT_LT(reports[reports.size() - 2], 1.0f) << "1 only once everything is done";
}

// The first include is sound and the fault is a dangling reference in a later object, so the check
// covers the good part of the load too: it must not stay in the scene or wake.
TEST_F(SceneLoaderTest, FailedLoadLeavesNothingBehind) {
    Write("scenes/broken.json", R"({"objects": [
        {"include": "levels/level.json"},
        {"name": "Game", "components": [{"type": "ContentProbe", "target": "/Nowhere"}]}]})");
    Scene scene;
    EXPECT_THROW(SceneLoader::LoadInto(scene, "scenes/broken.json"), ContentError);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_TRUE(wakeLog.empty()) << "no component of a failed load wakes";
}

TEST_F(SceneLoaderTest, AComponentFailingAsItWakesReachesTheCallerAsItsError) {
    // A canvas needs a rect transform and says so in Awake.
    Write("parts/plain.json", R"({"name": "Plain", "components": [{"type": "Canvas"}]})");
    Scene scene;
    EXPECT_THROW(SceneLoader::LoadObject(scene, "parts/plain.json"), EngineError);
}

TEST_F(SceneLoaderTest, DataAssetsArePluggedWhenTheSceneStarts) {
    App app(Orrery::Headless::MakeDevices().devices);
    SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("scenes/main.json");
    // Taken before the scene is handed over. Moving loaded.scene passes on ownership and leaves
    // the Scene object where it is, so the reference still serves for the Layer and the check at
    // the end.
    Scene& scene = *loaded.scene;
    app.Start(std::move(loaded.scene), std::make_unique<Layer>(scene), loaded.dataAssets);
    // Loading by path gives the instance that the scene's list pointed to, so its counter shows
    // the one call made during Start.
    EXPECT_EQ(Orrery::Engine::Resources::Load<ContentData>("data/main.json").plugged, 1);
    EXPECT_EQ(&app.GetScene(), &scene);
}

// ---- broken content ---------------------------------------------------------------------------

struct BrokenCase {
    // Ends up in the test's name through the generator at the bottom, so it must be unique and
    // free of spaces and punctuation.
    const char* name;
    // Pairs of asset path and text, written on top of the fixture's files. A case can therefore
    // use templates/ball.json or data/main.json without listing them.
    std::vector<std::pair<const char*, std::string>> files;
    const char* load;  // the scene file loaded
    // Whole lines, made of the file, a JSON pointer, the object's path in brackets where it has a
    // name, and the message. For child C of B in a scene this reads
    // "/objects/1/children/0/components/0/type (B/C): ...". Below the root of an included file the
    // path leaves the root out: X under Bad is shown as "(X)".
    std::vector<std::string> problems;
};

// Builds on the scene tests' fixture to get its files and the cleared log. As that is already a
// test class, the parameter is added through WithParamInterface.
class BrokenContentTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

// Loads the case's broken content and compares the complete list of problems. A loader that
// stopped at the first one would fail here, since most cases expect several from a single load.
TEST_P(BrokenContentTest, ReportsEveryProblemAtItsPlace) {
    for (const auto& [path, text] : GetParam().files)
        Write(path, text);
    Scene scene;
    // The order of the lines is left open, but their number is not: a missing, extra or repeated
    // problem fails the case. An included or referenced file reports its own problems under its
    // own path, and where an asset is unusable the place that refers to it adds a line as well.
    EXPECT_THAT(Problems([&] { SceneLoader::LoadInto(scene, GetParam().load); }),
                UnorderedElementsAreArray(GetParam().problems));
    // Whatever was wrong, the scene has to be as empty as before the load, including the sound
    // objects that stand next to the broken ones.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// Expected lines too long for one literal are split over several.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const BrokenCase brokenCases[] = {
    {"InvalidJson",
     {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"}},
     "scenes/s.json",
     {"scenes/s.json: /: invalid JSON at line 3, column 18: syntax error while parsing object key - "
      "unexpected "
      "'}'; expected string literal"}},
    {"SeveralProblemsInOneFile",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [
          {"type": "NoSuchComponent", "x": 1},
          {"type": "ContentProbe", "count": "three", "sped": 2, "speed": [1]},
          {"type": "ContentProbe", "count": 3.5, "label": 7}],
        "colour": "red"}]})"}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0/colour (A): unknown key \"colour\" of an object (known: \"name\", \"tag\", "
      "\"layer\", "
      "\"active\", \"transform\", \"components\", \"children\", or \"include\")",
      "scenes/s.json: /objects/0/components/0/type (A): unknown component type \"NoSuchComponent\"",
      "scenes/s.json: /objects/0/components/1/count (A): expected an integer, found a string",
      "scenes/s.json: /objects/0/components/1/sped (A): unknown field \"sped\" of ContentProbe",
      "scenes/s.json: /objects/0/components/1/speed (A): expected a number, found an array",
      "scenes/s.json: /objects/0/components/2/count (A): expected an integer, found a number",
      "scenes/s.json: /objects/0/components/2/label (A): expected a string, found an integer"}},
    {"ObjectKeys",
     {{"scenes/s.json", R"({"objects": [
          {"tag": 3, "layer": "Nope", "active": "yes", "components": {}},
          {"name": "B", "layer": 32, "transform": {"type": "Nope", "position": [1, 2], "scale": "big"},
           "children": [{"name": "C", "components": [{"type": "Transform"}, {"type": "ContentAbstract"}, {}, {"type": "SceneObject"}]}]},
          {"name": "D", "transform": {"type": "ContentProbe", "sacle": 1}},
          12]})"}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0: missing \"name\"",
      "scenes/s.json: /objects/0/tag: expected a string, found an integer",
      "scenes/s.json: /objects/0/layer: unknown layer \"Nope\"",
      "scenes/s.json: /objects/0/active: expected a boolean, found a string",
      "scenes/s.json: /objects/0/components: expected an array of components, found an object",
      "scenes/s.json: /objects/1/layer (B): expected a layer name or a layer number 0..31, found an integer",
      "scenes/s.json: /objects/1/transform/type (B): unknown transform type \"Nope\"",
      "scenes/s.json: /objects/1/transform/position (B): expected a 3D vector [x, y, z], found an array",
      "scenes/s.json: /objects/1/transform/scale (B): expected a 3D vector [x, y, z], found a string",
      "scenes/s.json: /objects/1/children/0/components/0/type (B/C): a transform is given under the object's "
      "\"transform\", not as a component",
      "scenes/s.json: /objects/1/children/0/components/1/type (B/C): type \"ContentAbstract\" cannot be "
      "created "
      "from content",
      "scenes/s.json: /objects/1/children/0/components/3/type (B/C): \"SceneObject\" is not a component type",
      "scenes/s.json: /objects/1/children/0/components/2 (B/C): missing \"type\" (the component type's name)",
      "scenes/s.json: /objects/2/transform/type (D): \"ContentProbe\" is not a transform type",
      "scenes/s.json: /objects/2/transform/sacle (D): unknown field \"sacle\" of Transform",
      "scenes/s.json: /objects/3: expected an object, found an integer"}},
    {"DanglingAndMistypedReferences",
     {{"scenes/s.json", R"({"objects": [
          {"name": "A", "components": [{"type": "ContentProbe",
            "target": "/B/Nope", "point": "../X", "peer": "/B/Solo", "points": ["./C#ContentProbe[1]", "Plain", 3]}],
           "children": [{"name": "C", "components": [{"type": "ContentProbe"}]}]},
          {"name": "B", "components": [{"type": "ContentProbe",
            "target": "./Twin", "point": "/A#ContentProbe", "peer": "/A/C#Nope", "points": ["/", "/A//C", "./#X[-1]"]}],
           "children": [{"name": "Twin"}, {"name": "Twin"}, {"name": "Solo"}]}]})"}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/target (A): dangling reference \"/B/Nope\": no object named "
      "\"Nope\" in "
      "\"/B\"",
      "scenes/s.json: /objects/0/components/0/point (A): dangling reference \"../X\": no object named \"X\" "
      "in "
      "the scene",
      "scenes/s.json: /objects/0/components/0/peer (A): reference of the wrong type: \"/B/Solo\" has no "
      "ContentProbe",
      "scenes/s.json: /objects/0/components/0/points/0 (A): dangling reference \"./C#ContentProbe[1]\": "
      "\"./C\" "
      "has 1 "
      "ContentProbe",
      "scenes/s.json: /objects/0/components/0/points/1 (A): bad reference \"Plain\": a path starts with "
      "\"/\", "
      "\"./\" or "
      "\"../\"",
      "scenes/s.json: /objects/0/components/0/points/2 (A): expected a reference path (a string) or null, "
      "found "
      "an "
      "integer",
      "scenes/s.json: /objects/1/components/0/target (B): ambiguous reference \"./Twin\": 2 objects named "
      "\"Twin\" in "
      "\".\"",
      "scenes/s.json: /objects/1/components/0/point (B): reference of the wrong type: \"/A#ContentProbe\" is "
      "a "
      "ContentProbe, the field wants a Transform",
      "scenes/s.json: /objects/1/components/0/peer (B): bad reference \"/A/C#Nope\": unknown component type "
      "\"Nope\"",
      "scenes/s.json: /objects/1/components/0/points/0 (B): bad reference \"/\": it names the scene, not an "
      "object",
      "scenes/s.json: /objects/1/components/0/points/1 (B): bad reference \"/A//C\": an empty name in the "
      "path",
      "scenes/s.json: /objects/1/components/0/points/2 (B): bad reference \"./#X[-1]\": a component is named "
      "\"#Type\" "
      "or \"#Type[index]\""}},
    {"AssetsAndAssetPaths",
     {{"scenes/s.json", R"({"dataAssets": ["data/none.json", "templates/ball.json", 5], "objects": [
          {"name": "A", "components": [
            {"type": "ContentProbe", "spawn": "/etc/passwd", "data": "../data/main.json"},
            {"type": "ContentProbe", "spawn": "templates\\ball.json", "data": "data//main.json"},
            {"type": "ContentProbe", "spawn": "data/main.json", "data": "templates/broken.json"},
            {"type": "ContentProbe", "spawn": "templates", "data": "data/./main.json"},
            {"type": "ContentProbe", "spawn": "templates/broken.json", "data": "data/text.json"}]}]})"},
      {"templates/broken.json",
       R"({"name": "Broken", "components": [{"type": "ContentProbe", "count": true}]})"},
      {"data/text.json", R"({"type": "TextAsset"})"}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/spawn (A): bad asset path \"/etc/passwd\": an absolute path is "
      "not "
      "allowed "
      "(paths are relative to the assets folder)",
      "scenes/s.json: /objects/0/components/0/data (A): bad asset path \"../data/main.json\": \"..\" is not "
      "allowed "
      "(paths stay inside the assets folder)",
      "scenes/s.json: /objects/0/components/1/spawn (A): bad asset path \"templates\\ball.json\": a "
      "backslash is "
      "not "
      "allowed (use \"/\")",
      "scenes/s.json: /objects/0/components/1/data (A): bad asset path \"data//main.json\": an empty path "
      "segment is not "
      "allowed",
      "data/main.json: /type: expected a template (an object file); this file holds a \"ContentData\" asset",
      "scenes/s.json: /objects/0/components/2/spawn (A): cannot use asset \"data/main.json\" as a Template: "
      "it "
      "has "
      "problems",
      "templates/broken.json: /: expected an asset file {\"type\": ..., fields}; this one holds an object (a "
      "template or a level)",
      "scenes/s.json: /objects/0/components/2/data (A): cannot use asset \"templates/broken.json\" as a "
      "ContentData: it "
      "has problems",
      "scenes/s.json: /objects/0/components/3/spawn (A): bad asset path \"templates\": it names a folder, "
      "not a "
      "file",
      "scenes/s.json: /objects/0/components/3/data (A): bad asset path \"data/./main.json\": \".\" is not "
      "allowed",
      "templates/broken.json: /components/0/count (Broken): expected an integer, found a boolean",
      "scenes/s.json: /objects/0/components/4/spawn (A): cannot use asset \"templates/broken.json\" as a "
      "Template: it "
      "has problems",
      "scenes/s.json: /objects/0/components/4/data (A): reference of the wrong type: asset "
      "\"data/text.json\" is "
      "a "
      "TextAsset, the field wants a ContentData",
      "scenes/s.json: /dataAssets/0: missing asset \"data/none.json\"",
      "templates/ball.json: /: expected an asset file {\"type\": ..., fields}; this one holds an object (a "
      "template or a level)",
      "scenes/s.json: /dataAssets/1: cannot use asset \"templates/ball.json\" as a DataAsset: it has "
      "problems",
      "scenes/s.json: /dataAssets/2: expected an asset path (a string) or null, found an integer"}},
    {"ProblemsInsideIncludesPointIntoTheIncludedFile",
     {{"scenes/s.json", R"({"objects": [
          {"include": "levels/bad.json", "name": 4, "tag": "T"},
          {"include": "levels/missing.json"},
          {"include": "../levels/bad.json"},
          {"include": "levels/notjson.json"},
          {"include": "levels/plain.json", "transform": {"type": "ContentRect", "anchor": "up"}}]})"},
      {"levels/plain.json", R"({"name": "Plain"})"},
      {"levels/bad.json", R"({"name": "Bad", "children": [
          {"name": "X", "components": [{"type": "ContentProbe", "target": "../../Y", "speed": "fast"}]}]})"},
      {"levels/notjson.json", "{\"name\": \"N\""}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0/tag: unknown key \"tag\" of an include (it can set \"name\", \"active\" and "
      "\"transform\")",
      "scenes/s.json: /objects/0/name: expected a string, found an integer",
      "levels/bad.json: /children/0/components/0/speed (X): expected a number, found a string",
      "levels/bad.json: /children/0/components/0/target (X): bad reference \"../../Y\": it goes above the "
      "root "
      "object "
      "of its file",
      "scenes/s.json: /objects/1/include: missing file \"levels/missing.json\"",
      "scenes/s.json: /objects/2/include: bad asset path \"../levels/bad.json\": \"..\" is not allowed "
      "(paths stay "
      "inside the assets folder)",
      "levels/notjson.json: /: invalid JSON at line 1, column 13: syntax error while parsing object - "
      "unexpected end "
      "of input; expected '}'",
      "scenes/s.json: /objects/4/transform/type (Plain): the included object's transform is a Transform; an "
      "include "
      "cannot "
      "change its type",
      "scenes/s.json: /objects/4/transform/anchor (Plain): unknown field \"anchor\" of Transform"}},
    {"IncludeCycle",
     {{"scenes/s.json", R"({"objects": [{"include": "levels/a.json"}]})"},
      {"levels/a.json", R"({"name": "A", "children": [{"include": "levels/b.json"}]})"},
      {"levels/b.json",
       R"({"name": "B", "children": [{"include": "levels/a.json"}, {"include": "levels/b.json"}]})"}},
     "scenes/s.json",
     {"levels/b.json: /children/0/include (A): include cycle: scenes/s.json -> levels/a.json -> "
      "levels/b.json -> "
      "levels/a.json",
      "levels/b.json: /children/1/include (B): include cycle: scenes/s.json -> levels/a.json -> "
      "levels/b.json -> "
      "levels/b.json"}},
    {"ContentChecksOfComponents",
     {{"scenes/s.json", R"({"objects": [{"include": "levels/goal.json"},
          {"name": "Fine", "components": [{"type": "ContentProbe"}, {"type": "ContentGoal", "probe": "."}]}]})"},
      {"levels/goal.json", R"({"name": "G", "components": [{"type": "ContentGoal", "goal": 0}]})"}},
     "scenes/s.json",
     {"levels/goal.json: /components/0/goal (G): a goal must be above 0",
      "levels/goal.json: /components/0 (G): a goal needs a probe"}},
    {"DuplicateKeysAndNumbersOutOfRange",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "name": "B", "components": [
          {"type": "ContentProbe", "count": 3000000000, "speed": 1e300, "points": [], "points": []}]}]})"}},
     "scenes/s.json",
     {"scenes/s.json: /objects/0/name: duplicate key \"name\"",
      "scenes/s.json: /objects/0/components/0/points: duplicate key \"points\"",
      "scenes/s.json: /objects/0/components/0/count (B): integer 3000000000 is out of range "
      "-2147483648..2147483647",
      "scenes/s.json: /objects/0/components/0/speed (B): number 1e+300 is out of range"}},
    {"SceneFileShape",
     {{"scenes/s.json",
       R"({"objects": {}, "dataAsset": [], "dataAssets": ["data/main.json", "data/main.json"]})"}},
     "scenes/s.json",
     {"scenes/s.json: /dataAsset: unknown key \"dataAsset\" of a scene (known: \"objects\", \"dataAssets\")",
      "scenes/s.json: /objects: expected an array of objects, found an object",
      "scenes/s.json: /dataAssets/1: data asset \"data/main.json\" is listed twice"}},
    {"ObjectFileLoadedAsAScene",
     {{"levels/level1.json", R"({"name": "Level", "children": [{"name": "Section 0"}]})"}},
     "levels/level1.json",
     {"levels/level1.json: /: an object file (a level, part or template) is not a scene: include it from a "
      "scene, {\"objects\": [{\"include\": \"levels/level1.json\"}]}"}},
    {"BrokenDataAsset",
     {{"scenes/s.json", R"({"dataAssets": ["data/a.json", "data/b.json", "data/c.json"]})"},
      {"data/a.json", R"({"type": "ContentData", "camera": "/Camera", "speed": "x", "extra": 1})"},
      {"data/b.json", R"({"type": "ContentProbe"})"},
      {"data/c.json", R"([1, 2])"}},
     "scenes/s.json",
     {"data/a.json: /camera: this file cannot refer to scene objects, only to assets (by path)",
      "data/a.json: /extra: unknown field \"extra\" of ContentData",
      "data/a.json: /speed: expected a number, found a string",
      "scenes/s.json: /dataAssets/0: cannot use asset \"data/a.json\" as a DataAsset: it has problems",
      "data/b.json: /type: \"ContentProbe\" is not an asset type",
      "scenes/s.json: /dataAssets/1: cannot use asset \"data/b.json\" as a DataAsset: it has problems",
      "data/c.json: /: expected an object {\"type\": ..., fields}, found an array",
      "scenes/s.json: /dataAssets/2: cannot use asset \"data/c.json\" as a DataAsset: it has problems"}},
};
// NOLINTEND(bugprone-suspicious-missing-comma)

INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, ::testing::ValuesIn(brokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

}  // namespace
