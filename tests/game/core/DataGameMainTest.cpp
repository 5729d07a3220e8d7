/*
 * Checks the main game settings asset: loading it from JSON, publishing it as the default
 * instance, resolving its layer numbers by name and rejecting values out of range. Loading alone
 * does not publish it; that happens when it is plugged, by the app's start or by a direct call.
 * The fixture writes a small asset into a temporary folder and makes that the asset root. The
 * layer table is shared by all tests, so it is reset before and after each one.
 */
#include "game/core/DataGameMain.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/scene/LayerTable.h"
#include "game/core/EditorHelper.h"
#include "game/services/ProcessorSaveLoad.h"

using namespace Orrery::Engine;
using Orrery::Source::DataGameMain;
using Orrery::Source::EditorHelper;

namespace {

class DataGameMainTest : public Orrery::Testing::EngineFixture {
  protected:
    DataGameMainTest() {
        LayerTable::Reset();
        std::filesystem::create_directories(dir.Path() / "data");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir.Path() / "data" / "game_main.json")
            << R"({"type": "DataGameMain", "ballSpeed": 5.5})";
        AssetDatabase::SetRoot(dir.Path());
    }
    ~DataGameMainTest() override { LayerTable::Reset(); }
    Orrery::Testing::TempDirectory dir;
};

TEST_F(DataGameMainTest, PlugPublishesTheAssetAndResolvesTheLayers) {
    DataGameMain& data = AssetDatabase::Load<DataGameMain>("data/game_main.json");
    EXPECT_FLOAT_EQ(data.ballSpeed, 5.5f);
    EXPECT_EQ(DataGameMain::DefaultOrNull(), nullptr);
    try {
        (void)DataGameMain::Default();
        // Reached only if Default() returns. It records a failure without ending the test.
        ADD_FAILURE() << "no instance, yet Default() answered";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(),
                     "Orrery::Source::DataGameMain::Default(): there is no DataGameMain (none was made, "
                     "or it was destroyed)");
    }
    auto scene = std::make_unique<Scene>();
    auto layer = std::make_unique<Layer>(*scene);
    // Handing the asset to Start plugs it, which publishes the instance and fills in the layer
    // numbers.
    app.Start(std::move(scene), std::move(layer), {&data});
    EXPECT_EQ(&DataGameMain::Default(), &data);
    EXPECT_EQ(data.LayerFloor, 8);
    EXPECT_EQ(data.LayerSelector, 9);

    // Counted after the first plug, so the number already includes the asset's own subscription.
    const std::size_t handlers = Orrery::Source::ProcessorSaveLoad::OnLocalDataUpdated.HandlerCount();
    data.Plug();
    EXPECT_EQ(Orrery::Source::ProcessorSaveLoad::OnLocalDataUpdated.HandlerCount(), handlers)
        << "plugging again keeps one subscription";

    // Layer 8 was the one found as Floor. Plugging again looks the name up afresh, so the old
    // number is not kept.
    LayerTable::SetName(8, "Ground");
    data.Plug();
    EXPECT_EQ(data.LayerFloor, -1) << "no layer named Floor";
    EXPECT_EQ(LayerTable::MaskOf(data.LayerFloor), 0u) << "and a ray restricted to it hits nothing";
}

TEST_F(DataGameMainTest, EditorHelperRemovesItselfOutsideTheEditor) {
    StartLayer();
    SceneObject& o = GetScene().CreateObject("Tools");
    auto& helper = o.AddComponent<EditorHelper>();
    EXPECT_EQ(EditorHelper::DefaultOrNull(), &helper);
    // Compares addresses: the helper and the asset cache must give the same object, not an equal
    // copy.
    EXPECT_EQ(&helper.GetDataGameMain(), &AssetDatabase::Load<DataGameMain>("data/game_main.json"));
    // The component removes itself in this frame, so `helper` must not be used after it.
    Frames(1);
    EXPECT_EQ(o.GetComponent<EditorHelper>(), nullptr);
    EXPECT_TRUE(o.ActiveSelf()) << "only the component goes";
}

// Tuning values that would make every level unwinnable without a word are content problems at the field.
TEST_F(DataGameMainTest, TuningValuesOutOfRangeAreContentProblems) {
    // The expected text names the file, the path of the field inside it, the allowed range and the
    // value found, so a change of wording or limits has to be made here too.
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"type": "DataGameMain", "ballSpeed": 0})",
         "data/bad.json: /ballSpeed: expected a number above 0 and at most 100, found 0"},
        {R"({"type": "DataGameMain", "ballSpeed": 1e38})",
         "data/bad.json: /ballSpeed: expected a number above 0 and at most 100, found 1e+38"},
        {R"({"type": "DataGameMain", "autoDestroyBallDistance": -5})",
         "data/bad.json: /autoDestroyBallDistance: expected a number above 0 and at most 100000, found -5"},
    };
    for (const auto& c : cases) {
        // The cases share one path, so the cache is emptied to have the rewritten file read again.
        AssetDatabase::UnloadAll();
        std::ofstream(dir.Path() / "data" / "bad.json", std::ios::trunc) << c.json;
        try {
            AssetDatabase::Load<DataGameMain>("data/bad.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            // Searches for the problem within the message, so other text around it does not
            // matter.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    // Loads the valid file afresh after the rejected ones, to show that a failed load does not
    // spoil the next.
    AssetDatabase::UnloadAll();
    EXPECT_FLOAT_EQ(AssetDatabase::Load<DataGameMain>("data/game_main.json").ballSpeed, 5.5f) << "in range";
}

}  // namespace
