// Live reload on the shipped game, copied into a temporary folder: edits to a level's file and to a
// material it uses are played at the next poll, on the section that was being played; a broken edit
// keeps the old version running with its problems reported at their place; the fix then loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/IFileWatcher.h"
#include "engine/content/IncludeOrigins.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/camera_input/MonoCamera.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/LevelWatch.h"
#include "game/core/MonoLevelController.h"
#include "game/level/MonoSpawner.h"
#include "game/ui/MonoWatchProblems.h"

namespace Orrery::Testing {
namespace {

namespace fs = std::filesystem;
using namespace Orrery::Engine;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Level 21 has two sections; its children are "Section 0" and "Section 1".
constexpr int LevelIndex = 20;
// This path is relative to the assets folder and the one below is a path in the scene; both must
// name the level at LevelIndex, so index 20 goes with level21.json.
constexpr const char* LevelFile = "levels/level21.json";
constexpr const char* LevelPath = "Levels/Level 21";

// Boots the game from a private copy of the assets, so tests can overwrite content files freely,
// and leaves level 21 in play with a watch on the layer. Tests edit a file, call PollAndRun and
// compare what the layer and scene hold before and after.
class LevelWatchTest : public EngineFixture {
  protected:
    LevelWatchTest() {
        fs::copy(ORRERY_ASSETS_DIR, assets, fs::copy_options::recursive);
        // Turned on before the boot, so that the includes loaded with the scene are covered as
        // well.
        IncludeOrigins::SetRecording(true);
        Source::GameBoot::Start(app, {assets, work.Path() / "saves", "scenes/game.json"});
        layer = &Source::LayerDefault::Default();
        Source::LevelEntry::Choose(*layer, LevelIndex);
        layer->SetPlaying(true);
        watch = std::make_unique<Source::LevelWatch>(*layer, IFileWatcher::ForPlatform());
        Frames(5);
    }
    ~LevelWatchTest() override {
        // The watch was built on the running game's layer, so it goes first. Left to member
        // destruction it would outlive app.Stop(), since members are destroyed only after this
        // body.
        watch.reset();
        app.Stop();
        IncludeOrigins::SetRecording(false);
    }

    json ReadLevel() const { return json::parse(std::ifstream(assets / LevelFile)); }
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next poll.
    void WriteLevel(const json& level) const { std::ofstream(assets / LevelFile) << level.dump(2); }
    // Looked up on each call, because a reload puts another controller in the layer's entry.
    Source::MonoLevelController* Ctrl() const { return layer->levels[LevelIndex].levelCtrl.Get(); }
    /// Polls as the app does between frames, then lets frames run.
    void PollAndRun() {
        watch->Poll();
        Frames(60);
    }
    // Finds the post by path each time, so after a reload it reads the new level's object. The
    // post must exist in the scene, as the result is used directly.
    Vec3 PostPosition() {
        return GetScene().Find(std::string(LevelPath) + "/Section 1/Post")->GetTransform().LocalPosition();
    }

    TempDirectory work;
    // Initialized from work, so it must stay declared after it.
    const fs::path assets = work.Path() / "assets";
    Source::LayerDefault* layer = nullptr;
    std::unique_ptr<Source::LevelWatch> watch;
};

TEST_F(LevelWatchTest, AnEditedLevelPlaysItsNewVersionOnTheSectionBeingPlayed) {
    Source::MonoLevelController* old = Ctrl();
    // Moves play from section 0 to section 1. A reload that merely started the level over would
    // then show up as index 0.
    old->CompleteCurrentSection();
    Frames(5);
    ASSERT_EQ(old->curSectionIndex, 1);

    json level = ReadLevel();
    // Child 1 is Section 1, its child 11 is the Post and element 0 is x. The indices follow the
    // order in the level file and must lead to the object PostPosition finds by path.
    level["children"][1]["children"][11]["transform"]["position"][0] = 2.5;
    WriteLevel(level);
    PollAndRun();

    Source::MonoLevelController* fresh = Ctrl();
    ASSERT_NE(fresh, nullptr);
    // From here on old serves only as an address to compare; it is not dereferenced after the
    // swap.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(Source::MonoLevelController::Current(), fresh);
    EXPECT_EQ(fresh->curSectionIndex, 1);
    EXPECT_FLOAT_EQ(PostPosition().x, 2.5f);
    EXPECT_EQ(fresh->Owner().Name(), "Level 21") << "the include's name is kept";
    EXPECT_TRUE(fresh->Owner().ActiveInHierarchy());
    EXPECT_EQ(GetScene().Find(LevelPath), &fresh->Owner()) << "one level of that name";
    EXPECT_TRUE(layer->Playing());
    const VirtualCamera* live = Source::MonoCamera::Default().cameraBrain->ActiveVirtualCamera();
    ASSERT_NE(live, nullptr);
    // The live camera must hang under the section being played, so the camera rig has followed the
    // reload too.
    EXPECT_EQ(live->Owner().GetTransform().Parent()->Owner().Name(), "Section 1");
    EXPECT_THAT(watch->Problems(), IsEmpty());

    // Levels not being played are swapped too, and stay inactive.
    json other = json::parse(std::ifstream(assets / "levels/level2.json"));
    // Any valid change would do; this one only makes the file differ.
    other["components"][1]["parSeconds"] = 9;
    std::ofstream(assets / "levels/level2.json") << other.dump(2);
    // Taken before the poll, to be compared with its replacement. Entry 1 is level 2, as entry 20
    // is level 21.
    Source::MonoLevelController* second = layer->levels[1].levelCtrl.Get();
    PollAndRun();
    ASSERT_NE(layer->levels[1].levelCtrl.Get(), nullptr);
    EXPECT_NE(layer->levels[1].levelCtrl.Get(), second);
    EXPECT_FALSE(layer->levels[1].levelCtrl->Owner().ActiveSelf());
    EXPECT_EQ(Ctrl(), fresh) << "the level being played is left alone";
}

TEST_F(LevelWatchTest, ABrokenEditKeepsTheLastGoodVersionAndShowsItsProblemsUntilItIsFixed) {
    Source::MonoLevelController* old = Ctrl();
    json level = ReadLevel();
    const json good = level;
    level["children"][0]["children"][5]["components"][0]["spawnPeriod"] = "fast";
    // A valid change in the same edit as the bad one. The post must not move either, which shows
    // that an edit is taken whole or not at all.
    level["children"][1]["children"][11]["transform"]["position"][0] = 2.5;
    WriteLevel(level);
    PollAndRun();

    EXPECT_EQ(Ctrl(), old) << "the old version runs on";
    EXPECT_TRUE(old->Owner().ActiveInHierarchy());
    EXPECT_NE(PostPosition().x, 2.5f);
    // The line gives the file, the JSON path, the object's names and the mismatch. Here
    // /children/0/children/5 is Section 0/Spawner, and components/0/spawnPeriod is the field
    // holding "fast".
    const std::string line =
        std::string(LevelFile) +
        ": /children/0/children/5/components/0/spawnPeriod (Section 0/Spawner): expected "
        "a number, found a string";
    EXPECT_THAT(watch->Problems(), ElementsAre(line));
    EXPECT_TRUE(Log::MemoryContains(line)) << "logged as an error, so it reaches standard error";
    ASSERT_NE(watch->Panel(), nullptr);
    EXPECT_EQ(watch->Panel()->Text(), line);
    EXPECT_TRUE(watch->Panel()->panel->ActiveInHierarchy());

    // Only the bad value is mended. The move to 2.5 is still in the JSON, so it must arrive with
    // this reload.
    level["children"][0]["children"][5]["components"][0]["spawnPeriod"] = 2.0;
    WriteLevel(level);
    PollAndRun();
    EXPECT_NE(Ctrl(), old);
    EXPECT_FLOAT_EQ(PostPosition().x, 2.5f);
    EXPECT_THAT(watch->Problems(), IsEmpty());
    EXPECT_EQ(watch->Panel()->Text(), "");
    EXPECT_FALSE(watch->Panel()->panel->ActiveInHierarchy());
}

// An edit that play could not survive (a file past the content size limit, a level with no section to
// start in) is refused like any broken one: the last good version plays on, the problem is shown.
TEST_F(LevelWatchTest, AnEditPlayCouldNotSurviveIsRefusedAndTheLevelPlaysOn) {
    const json good = ReadLevel();
    json inactive = good;
    // The file stays well-formed JSON with both sections present; only the rule about where play
    // starts can refuse it.
    for (json& section : inactive["children"])
        section["active"] = false;
    const struct {
        const char* name;
        // The oversized case pads the good level with spaces, which JSON permits after the value,
        // so size is its only fault.
        std::string text;
        std::string problem;
    } cases[] = {
        {"too large", good.dump() + std::string(ContentLimits::maxFileBytes, ' '),
         std::string(LevelFile) + ": /: cannot read the file: "},
        {"no active section", inactive.dump(2),
         "a level needs a MonoLevelSection on an active object: play starts in it"},
    };
    for (const auto& c : cases) {
        // Taken anew each round, since restoring the good file below may bring in a new
        // controller.
        Source::MonoLevelController* old = Ctrl();
        std::ofstream(assets / LevelFile, std::ios::trunc) << c.text;
        PollAndRun();
        EXPECT_EQ(Ctrl(), old) << c.name << ": the last good version plays on";
        EXPECT_TRUE(layer->Playing()) << c.name;
        ASSERT_EQ(watch->Problems().size(), 1u) << c.name;
        EXPECT_NE(watch->Problems()[0].find(c.problem), std::string::npos) << watch->Problems()[0];
        // Clears the problem before the next case, whose count of one must be its own.
        WriteLevel(good);
        PollAndRun();
        EXPECT_THAT(watch->Problems(), IsEmpty()) << c.name;
    }
}

TEST_F(LevelWatchTest, AnEditedMaterialReloadsTheLevelsThatUseItAndTheirSkies) {
    const std::string wall = std::string(LevelPath) + "/Section 1/Post";
    const Material* before = GetScene().Find(wall)->GetComponent<MeshRenderer>()->GetMaterial();
    ASSERT_NE(before, nullptr);
    json material = json::parse(std::ifstream(assets / "materials/wall.json"));
    // Each pair of hex digits is one channel, ff giving 1.0 and 00 giving 0.0, so the color can be
    // compared exactly below.
    material["color"] = "#ff0000ff";
    std::ofstream(assets / "materials/wall.json") << material.dump(2);
    PollAndRun();

    const Material* after = GetScene().Find(wall)->GetComponent<MeshRenderer>()->GetMaterial();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    // The sky of the level being played, too.
    const Material* sky = GetScene().System<RenderSettings>().Skybox();
    ASSERT_NE(sky, nullptr);
    json skyFile = json::parse(std::ifstream(assets / sky->Path()));
    skyFile["topColor"] = "#00ff00ff";
    // The sky's path is read before the poll; afterwards the old pointer is only compared.
    std::ofstream(assets / sky->Path()) << skyFile.dump(2);
    PollAndRun();
    const Material* newSky = GetScene().System<RenderSettings>().Skybox();
    ASSERT_NE(newSky, nullptr);
    EXPECT_NE(newSky, sky);
    EXPECT_EQ(newSky->TopColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // The render settings and the layer's entry each refer to the sky, and both must move to the
    // new material.
    EXPECT_EQ(layer->levels[LevelIndex].skybox.Get(), newSky);
}

TEST_F(LevelWatchTest, APollWithNothingChangedAllocatesNothing) {
    // One poll before counting starts, so that first-time work is not counted.
    watch->Poll();
    AllocationCounter::Start();
    for (int i = 0; i < 100; ++i)
        watch->Poll();
    // The total covers all 100 polls, so a single allocation in one of them fails the test.
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

}  // namespace
}  // namespace Orrery::Testing
