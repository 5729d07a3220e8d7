#include "game/core/DataGameMain.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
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
    EXPECT_EQ(DataGameMain::Default(), nullptr);
    auto scene = std::make_unique<Scene>();
    auto layer = std::make_unique<Layer>(*scene);
    app.Start(std::move(scene), std::move(layer), {&data});
    EXPECT_EQ(DataGameMain::Default(), &data);
    EXPECT_EQ(data.LayerFloor, 8);
    EXPECT_EQ(data.LayerSelector, 9);

    const std::size_t handlers = Orrery::Source::ProcessorSaveLoad::OnLocalDataUpdated.HandlerCount();
    data.Plug();
    EXPECT_EQ(Orrery::Source::ProcessorSaveLoad::OnLocalDataUpdated.HandlerCount(), handlers)
        << "plugging again keeps one subscription";

    LayerTable::SetName(8, "Ground");
    data.Plug();
    EXPECT_EQ(data.LayerFloor, -1) << "no layer named Floor";
    EXPECT_EQ(LayerTable::MaskOf(data.LayerFloor), 0u) << "and a ray restricted to it hits nothing";
}

TEST_F(DataGameMainTest, EditorHelperRemovesItselfOutsideTheEditor) {
    StartLayer();
    SceneObject& o = GetScene().CreateObject("Tools");
    auto& helper = o.AddComponent<EditorHelper>();
    EXPECT_EQ(EditorHelper::Default(), &helper);
    EXPECT_EQ(&helper.GetDataGameMain(), &AssetDatabase::Load<DataGameMain>("data/game_main.json"));
    Frames(1);
    EXPECT_EQ(o.GetComponent<EditorHelper>(), nullptr);
    EXPECT_TRUE(o.ActiveSelf()) << "only the component goes";
}

}  // namespace
