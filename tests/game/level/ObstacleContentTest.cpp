// Obstacles described only by content: a level file with a trampoline (clip files, a curve), a
// teleport with its exit, a hole and a forwarder with its rotor and seats; and the problems a file
// with missing references reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/GameFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "game/level/MonoForwarder.h"
#include "game/level/MonoHole.h"
#include "game/level/MonoTeleport.h"
#include "game/level/MonoTrampoline.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// References are paths from the object that holds the component: "." is that object, "../Exit"
// goes through the parent to a sibling and "./Rotor/Seat 0" goes down to a grandchild. Clip names
// are asset paths under the database root instead. The obstacles stand 10 units apart, so a ball
// near the origin can touch the trampoline's trigger and no other.
constexpr const char* Level = R"({
  "name": "Level",
  "children": [
    {"name": "Trampoline", "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0]},
     "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true},
       {"type": "AnimationPlayer", "clips": ["anim/idle.json", "anim/enter.json"],
        "defaultClip": "anim/idle.json"},
       {"type": "MonoTrampoline", "rigidbody": ".", "animationPlayer": ".", "animOnEnter": "anim/enter.json",
        "curveHeightMove": {"keys": [[0, 0], [0.5, 1], [1, 0]]}, "speedMultiplier": 2, "height": 3,
        "distance": 5}],
     "children": [{"name": "Spring"}]},
    {"name": "Teleport", "transform": {"position": [10, 0, 0]},
     "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true},
       {"type": "MonoTeleport", "rigidbody": ".", "pointExit": "../Exit"}]},
    {"name": "Exit", "transform": {"position": [20, 0, 0]}},
    {"name": "Hole", "transform": {"position": [30, 0, 0]},
     "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true},
       {"type": "MonoHole", "rigidbody": "."}]},
    {"name": "Forwarder", "transform": {"position": [40, 0, 0]},
     "components": [
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true},
       {"type": "MonoForwarder", "rigidbody": ".", "collider": ".", "viewToRotate": "./Rotor",
        "rotationSpeed": 120, "seats": ["./Rotor/Seat 0", "./Rotor/Seat 1"]}],
     "children": [{"name": "Rotor", "children": [{"name": "Seat 0"}, {"name": "Seat 1"}]}]}
  ]
})";

// Valid JSON, so the load gets as far as checking fields. The trampoline lacks its player and clip
// and has a multiplier that is not above 0, the teleport lacks an exit, and the forwarder lacks a
// rotor and lists one null seat. The order of the children matters, because their indices appear
// in the expected messages.
constexpr const char* Broken = R"({
  "name": "Broken",
  "children": [
    {"name": "Trampoline", "components": [{"type": "MonoTrampoline", "speedMultiplier": 0}]},
    {"name": "Teleport", "components": [{"type": "MonoTeleport"}]},
    {"name": "Forwarder", "components": [{"type": "MonoForwarder", "seats": [null]}]}
  ]
})";

// `linear` gives start time, start value, end time and end value: the spring goes from 0 to 1 in
// 10 s here and from 0 to -1 in 1 s in the enter clip. The path is the name of the trampoline's
// child.
constexpr const char* Idle = R"({"type": "AnimationClip", "length": 10, "channels": [
  {"path": "Spring", "property": "Transform.localPosition.y", "curve": {"linear": [0, 0, 10, 1]}}]})";
constexpr const char* Enter = R"({"type": "AnimationClip", "length": 1, "channels": [
  {"path": "Spring", "property": "Transform.localPosition.y", "curve": {"linear": [0, 0, 1, -1]}}]})";

class ObstacleContentTest : public Orrery::Testing::GameFixture {
  protected:
    ObstacleContentTest() {
        // The root has to be set before a load, because levels and clips are asked for by paths
        // relative to it.
        AssetDatabase::SetRoot(assets.Path());
        Write("levels/obstacles.json", Level);
        Write("levels/broken.json", Broken);
        Write("anim/idle.json", Idle);
        Write("anim/enter.json", Enter);
    }
    // The body runs before the member `assets` is destroyed. Unloading here keeps assets loaded
    // under these relative paths from reaching the next test, which writes the same paths anew.
    ~ObstacleContentTest() override { AssetDatabase::UnloadAll(); }

    void Write(const std::string& path, const char* text) {
        const std::filesystem::path file = assets.Path() / path;
        // An output stream does not create directories, so `levels` and `anim` are made first; a
        // directory that already exists is no error.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a loader opens the file. Binary mode keeps the line ends as they are.
        std::ofstream(file, std::ios::binary) << text;
    }

    Orrery::Testing::TempDirectory assets;
};

TEST_F(ObstacleContentTest, EveryObstacleIsAuthoredByItsFieldNames) {
    SceneObject& level = SceneLoader::LoadObject(GetScene(), "levels/obstacles.json");
    auto* trampoline = level.GetTransform().Find("Trampoline")->Owner().GetComponent<MonoTrampoline>();
    ASSERT_NE(trampoline, nullptr);
    // The same "." fills this field and the next: the type of the field decides which component of
    // the object is taken.
    EXPECT_EQ(trampoline->rigidbody.Get(), trampoline->GetComponent<Rigidbody>());
    EXPECT_EQ(trampoline->animationPlayer.Get(), trampoline->GetComponent<AnimationPlayer>());
    ASSERT_NE(trampoline->animOnEnter.Get(), nullptr);
    EXPECT_EQ(trampoline->animOnEnter->Path(), "anim/enter.json");
    EXPECT_FLOAT_EQ(trampoline->curveHeightMove.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(trampoline->speedMultiplier, 2.0f);
    EXPECT_EQ(trampoline->height, 3.0f);
    EXPECT_EQ(trampoline->distance, 5.0f);

    auto* teleport = level.GetTransform().Find("Teleport")->Owner().GetComponent<MonoTeleport>();
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(teleport->pointExit.Get(), &level.GetTransform().Find("Exit")->Owner().GetTransform());
    EXPECT_NE(teleport->rigidbody.Get(), nullptr);
    auto* hole = level.GetTransform().Find("Hole")->Owner().GetComponent<MonoHole>();
    ASSERT_NE(hole, nullptr);
    EXPECT_NE(hole->rigidbody.Get(), nullptr);

    SceneObject& forwarderObject = level.GetTransform().Find("Forwarder")->Owner();
    auto* forwarder = forwarderObject.GetComponent<MonoForwarder>();
    ASSERT_NE(forwarder, nullptr);
    // The field asks for the base type Collider, and "." finds the object's BoxCollider.
    EXPECT_EQ(forwarder->collider.Get(), forwarderObject.GetComponent<Collider>());
    EXPECT_EQ(forwarder->rotationSpeed, 120.0f);
    ASSERT_EQ(forwarder->seats.size(), 2u);
    EXPECT_EQ(forwarder->seats[1]->Name(), "Seat 1");
    EXPECT_EQ(forwarder->viewToRotate->Name(), "Rotor");

    // Bound to the game layer, the loaded trampoline catches a ball.
    std::vector<CachedBehaviour*> behaviours;
    // Gathers the behaviours by their common base, so one loop binds them whatever kind of
    // obstacle they belong to.
    level.GetComponentsInChildren(behaviours);
    for (CachedBehaviour* b : behaviours)
        b->Bind(Layer());
    // The level text does not switch the seats off, so this state comes from setup and not from
    // the content.
    EXPECT_FALSE(forwarder->seats[0]->ActiveSelf()) << "seats start off";
    Layer().SetPlaying(true);
    ActorBall& ball = SpawnBall({-0.3f, 0, 0}, {0, 0, 3});
    Steps(1);
    EXPECT_FALSE(ball.move);
    // Idle is the default clip, so finding the enter clip here shows that the catch used the
    // player and the clip named in the content.
    EXPECT_EQ(trampoline->animationPlayer->CurrentClip(), trampoline->animOnEnter.Get());
}

TEST_F(ObstacleContentTest, MissingReferencesAreReportedAtTheirFields) {
    try {
        SceneLoader::LoadObject(GetScene(), "levels/broken.json");
        FAIL() << "the broken level loaded";
    } catch (const ContentError& e) {
        // One exception carries all the problems, so the messages are looked for in the same text.
        // A message joins the JSON path of the field, the object's name and the reason: child 2,
        // component 0, field `seats` gives the forwarder's line about seat 0.
        const std::string what = e.what();
        // A long line is split over two literals.
        // NOLINTBEGIN(bugprone-suspicious-missing-comma)
        for (const char* expected :
             {"/children/0/components/0/animationPlayer (Trampoline): a trampoline needs an animation player",
              "/children/0/components/0/animOnEnter (Trampoline): a trampoline needs a clip to play on a "
              "catch",
              "/children/0/components/0/speedMultiplier (Trampoline): the speed multiplier must be above 0",
              "/children/1/components/0/pointExit (Teleport): a teleport needs an exit point",
              "/children/2/components/0/viewToRotate (Forwarder): a forwarder needs a rotor to spin",
              "/children/2/components/0/seats (Forwarder): seat 0 is missing"})
            EXPECT_NE(what.find(expected), std::string::npos) << expected << "\nin:\n" << what;
        // NOLINTEND(bugprone-suspicious-missing-comma)
    }
    EXPECT_EQ(GetScene().Find("Broken"), nullptr) << "a failed load leaves nothing behind";
}

}  // namespace
