// The screen-fitting helpers on a running UI: the full-screen backdrop scale and its re-fit when the
// orientation service changes mode, the quarter-turn fitter, and the simple grid.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "common/UiFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/services/ProcessorOrientation.h"
#include "game/ui/MonoScaleFullScreen.h"
#include "game/ui/MonoSimpleGrid.h"
#include "game/ui/RotationFitter.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// The expected numbers assume that the fixture's screen starts as a portrait of 1080 x 1920
// pixels.
class ScreenFittingTest : public Orrery::Testing::UiFixture {
  protected:
    /// A backdrop under a root canvas: an image with a sprite of `spriteSize` pixels, scaled by a
    /// full-screen scaler on its own node.
    MonoScaleFullScreen& Backdrop(Vec2 spriteSize) {
        RectTransform& node = Node("Backdrop", &RootCanvas().GetRectTransform());
        // The image receives only a raw pointer, so the fixture keeps the sprite alive. A second
        // call replaces it, which means an earlier backdrop must be destroyed before another one
        // is made.
        sprite = std::make_unique<Sprite>();
        sprite->SetSize(spriteSize);
        auto& image = node.Owner().AddComponent<Image>();
        image.SetSprite(sprite.get());
        auto& scaler = node.Owner().AddComponent<MonoScaleFullScreen>();
        scaler.transformToScale = &node;
        scaler.mainImage = &image;
        // Comes last because binding fits the backdrop at once and needs both references by then.
        // The tests read the scale straight after this, without stepping a frame.
        scaler.Bind(*app.GetLayer());
        return scaler;
    }
    // The frame lets the canvas take on the new size before a test looks at it.
    void Resize(int width, int height) {
        platform.SetScreenSize(width, height);
        Frames(1);
    }
    static float ScaleOf(const MonoScaleFullScreen& s) { return s.transformToScale->LocalScale().x; }

    std::unique_ptr<Sprite> sprite;
};

TEST_F(ScreenFittingTest, TheBackdropCoversAPortraitScreen) {
    struct Case {
        Vec2 sprite;
        float scale;
    };
    // The expected scale is the sprite's aspect divided by the screen's. The screen's is 1080 /
    // 1920 = 0.5625, so a 2160 x 1080 sprite gives 2 / 0.5625 = 3.556 and a 540 x 1920 one gives
    // 0.28125 / 0.5625 = 0.5. The sprite's size in pixels has no effect beyond its aspect.
    for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{1080, 1080}, 1920.0f / 1080.0f},
                          Case{{540, 1920}, 0.5f}, Case{{2160, 1080}, 1920.0f / 540.0f}}) {
        MonoScaleFullScreen& s = Backdrop(c.sprite);
        EXPECT_NEAR(ScaleOf(s), c.scale, 1e-5f) << c.sprite.x << " x " << c.sprite.y;
        // Only the flat axes are scaled, and depth stays at 1.
        EXPECT_EQ(s.transformToScale->LocalScale().z, 1.0f);
        // Removed at once, before the next pass replaces the sprite that this image points to.
        GetScene().DestroyImmediate(s.Owner());
    }
}

TEST_F(ScreenFittingTest, TheBackdropRefitsWhenTheOrientationServiceChangesMode) {
    auto& orientation = app.GetLayer()->Add<ProcessorOrientation>();
    MonoScaleFullScreen& s = Backdrop({1080, 1080});
    ASSERT_NEAR(ScaleOf(s), 1.778f, 1e-3f);
    // The refit is driven by the service's event, not by the screen. After this resize the scale
    // is still the portrait one, until the mode changes below.
    Resize(1920, 1080);
    EXPECT_NEAR(ScaleOf(s), 1.778f, 1e-3f) << "a new screen size alone changes nothing";
    // The square sprite has aspect 1 and the landscape screen 1920 / 1080 = 1.778, so the fit
    // becomes 1 / 1.778 = 0.5625.
    orientation.SetCurState(ProcessorOrientation::GameMode::Horizontal);
    EXPECT_NEAR(ScaleOf(s), 0.5625f, 1e-5f);

    s.SetEnabled(false);
    Resize(1080, 1920);
    // Portrait would need 1.778 again, so an unchanged 0.5625 proves that the disabled backdrop
    // did not hear the event.
    orientation.SetCurState(ProcessorOrientation::GameMode::Vertical);
    EXPECT_NEAR(ScaleOf(s), 0.5625f, 1e-5f) << "unsubscribed while disabled";
    // One handler remains while the backdrop is unsubscribed, so it belongs to something else. The
    // same count after the backdrop is destroyed shows that it removed its own handler.
    EXPECT_EQ(ProcessorOrientation::OnOrientationChanged().HandlerCount(), 1u);
    s.SetEnabled(true);
    EXPECT_NEAR(ScaleOf(s), 1.778f, 1e-3f) << "fitted again at enable";
    // Destroyed while enabled and subscribed. If its handler stayed behind, the mode change on the
    // next line would call into a component that no longer exists.
    GetScene().DestroyImmediate(s.Owner());
    orientation.SetCurState(ProcessorOrientation::GameMode::Horizontal);  // nobody is left to call
    EXPECT_EQ(ProcessorOrientation::OnOrientationChanged().HandlerCount(), 1u);
}

TEST_F(ScreenFittingTest, ABackdropWithoutItsImageOrSpriteSaysWhatIsMissing) {
    MonoScaleFullScreen& s = Backdrop({1080, 1920});
    s.mainImage->SetSprite(nullptr);
    try {
        // Called directly, so the check needs no orientation service. The failure below is a
        // non-fatal one, which lets the second half, with no image at all, still run.
        s.HandleOrientationChanged();
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Backdrop"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no sprite"), std::string::npos) << e.what();
    }
    s.mainImage = nullptr;
    EXPECT_THROW(s.HandleOrientationChanged(), EngineError);
}

TEST_F(ScreenFittingTest, TheRotationFitterTakesTheRootCanvasSizeTurned) {
    RectTransform& root = Node("Root");
    // The tag and the canvas must be in place before the fitter is added, because it looks up its
    // root and fits itself during creation.
    root.Owner().SetTag(RotationFitter::RootCanvasTag);
    root.Owner().AddComponent<Canvas>();
    RectTransform& turned = Node("Turned", &root);
    auto& fitter = turned.Owner().AddComponent<RotationFitter>();
    EXPECT_EQ(fitter.CanvasTransform(), &root);
    EXPECT_EQ(turned.SizeDelta(), Vec2(1920, 1080)) << "fitted at creation";

    // Spoils the size, so that the fit made on enabling can be told from the one made at creation.
    turned.SetSizeDelta({10, 10});
    fitter.SetEnabled(false);
    fitter.SetEnabled(true);
    EXPECT_EQ(turned.SizeDelta(), Vec2(1920, 1080)) << "and at every enable";

    // The root is now 1920 x 1080 and the fitter swaps width and height. The frame stepped inside
    // Resize runs the layout, so no call to the fitter is needed.
    Resize(1920, 1080);
    EXPECT_EQ(turned.SizeDelta(), Vec2(1080, 1920)) << "the layout pass refits it";
}

TEST_F(ScreenFittingTest, TheRotationFitterNeedsATaggedRootAndLeavesAlonePlainOnes) {
    RectTransform& lonely = Node("Lonely");
    // The lookup happens inside AddComponent, so the error surfaces there. This must come before
    // the root below is tagged.
    EXPECT_THROW(lonely.Owner().AddComponent<RotationFitter>(), EngineError) << "no object is tagged";

    RectTransform& plainRoot = Node("Root");
    plainRoot.Owner().SetTag(RotationFitter::RootCanvasTag);  // tagged, but without a canvas
    RectTransform& node = Node("Node");
    // An arbitrary size that no fit would produce. If it survives a frame, the fitter has left the
    // node alone.
    node.SetSizeDelta({7, 9});
    auto& fitter = node.Owner().AddComponent<RotationFitter>();
    EXPECT_EQ(fitter.CanvasTransform(), nullptr);
    Frames(1);
    EXPECT_EQ(node.SizeDelta(), Vec2(7, 9));
}

// Puts one empty grid under the root canvas. The cells are plain pointers to children owned by the
// scene, so a test that destroys them must also clear the list.
class GridTest : public Orrery::Testing::UiFixture {
  protected:
    GridTest() {
        RectTransform& rect = Node("Grid", &RootCanvas().GetRectTransform());
        grid = &rect.Owner().AddComponent<MonoSimpleGrid>();
    }
    /// Adds `count` children of heights 10, 20, 30, ...
    void Children(int count) {
        for (int i = 0; i < count; ++i) {
            RectTransform& child = Node("Cell", &grid->GetTransform());
            // Each child has a different height, so a total height reveals which children were
            // counted.
            child.SetSizeDelta({5.0f, 10.0f * static_cast<float>(i + 1)});
            cells.push_back(&child);
        }
    }
    RectTransform& Own() { return RectTransform::Of(*grid); }

    MonoSimpleGrid* grid = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(GridTest, CellsAreLaidOutRowByRowFromTheTopLeft) {
    // Seven children at three per row leave the last row with a single cell.
    Children(7);
    grid->rowCount = 3;
    grid->cellScale = 2.0f;
    grid->offsetlLeft = 10.0f;
    grid->offsetTop = 20.0f;
    grid->offsetByCellX = 100.0f;
    grid->offsetByCellY = 50.0f;
    Frames(1);
    for (int i = 0; i < 7; ++i) {
        const RectTransform& cell = *cells[static_cast<std::size_t>(i)];
        const float column = static_cast<float>(i % 3);
        // Integer division gives the row and the remainder gives the column: child 4 is in row 4 /
        // 3 = 1 and column 4 % 3 = 1.
        const int rowIndex = i / 3;
        const float row = static_cast<float>(rowIndex);
        EXPECT_EQ(cell.AnchorMin(), Vec2(0, 1));
        EXPECT_EQ(cell.AnchorMax(), Vec2(0, 1));
        // The scale multiplies the margins and spacings as well as the cell. For child 4, x is 2 *
        // (10 + 100) = 220 and y is -2 * (20 + 50) = -140. Rows go negative because the cells are
        // anchored to the top left corner and y points up.
        EXPECT_EQ(cell.AnchoredPosition(), Vec2(20.0f + 200.0f * column, -40.0f - 100.0f * row)) << i;
        EXPECT_EQ(cell.LocalScale(), Vec3(2.0f));
    }
    EXPECT_EQ(cells[4]->AnchoredPosition(), Vec2(220, -140)) << "child 4: column 1 of row 1";
    EXPECT_EQ(Own().SizeDelta(), Vec2(100.0f)) << "without dynamic size the grid keeps its own";

    // Only the field changes here, and UpdateView is not called, so the new positions must come
    // from the grid's own frame update.
    grid->cellScale = 1.0f;
    Frames(1);
    EXPECT_EQ(cells[4]->AnchoredPosition(), Vec2(110, -70)) << "laid out again every frame";
}

TEST_F(GridTest, ADynamicGridIsAsHighAsItsSecondColumn) {
    // Only children in column 1 add to the height. With one per row there is no such column and
    // the height is 0. With three per row, children 1 and 4 count, giving (20 + 50) * 1.5 = 105.
    struct Case {
        int rowCount;
        int children;
        float height;
    };
    // rowCount 2 with five children: only children 1 and 3 (heights 20 and 40) count.
    for (const Case& c :
         {Case{1, 4, 0.0f}, Case{2, 5, (20.0f + 40.0f) * 1.5f}, Case{3, 6, (20.0f + 50.0f) * 1.5f}}) {
        // Destroyed immediately, so that no old child is still under the grid when the next layout
        // counts them.
        for (RectTransform* cell : cells)
            GetScene().DestroyImmediate(cell->Owner());
        cells.clear();
        Children(c.children);
        grid->dynamicSize = true;
        grid->cellScale = 1.5f;
        grid->rowCount = c.rowCount;
        Frames(1);
        // Dynamic size also sets the width to 0, whatever the number of columns.
        EXPECT_EQ(Own().SizeDelta(), Vec2(0.0f, c.height)) << c.rowCount << " per row";
    }
}

TEST_F(GridTest, AnInactiveGridMovesNothing) {
    Children(3);
    grid->rowCount = 1;
    grid->offsetByCellY = 30.0f;
    // A position the layout would not choose, so that any movement shows.
    for (RectTransform* cell : cells)
        cell->SetAnchoredPosition({3, 4});
    grid->Owner().SetActive(false);
    Frames(2);
    // The frames above test the automatic update. This tests that a direct call is ignored as well
    // while the grid is inactive.
    grid->UpdateView();
    for (RectTransform* cell : cells)
        EXPECT_EQ(cell->AnchoredPosition(), Vec2(3, 4));
    grid->Owner().SetActive(true);
    Frames(1);
    // With one cell per row, child 2 is in row 2, so y is -30 * 2 = -60 at the default scale and
    // margins.
    EXPECT_EQ(cells[2]->AnchoredPosition(), Vec2(0, -60));
}

TEST_F(GridTest, AGridWithoutCellsPerRowRefusesToLayOutItsChildren) {
    SceneObject& empty = Node("Empty", grid->GetTransform().Parent()).Owner();
    // Neither grid here has had rowCount set. Without children UpdateView returns quietly, and it
    // throws only once there is a cell whose row and column must be worked out.
    EXPECT_NO_THROW(empty.AddComponent<MonoSimpleGrid>().UpdateView())
        << "nothing to place, nothing to divide";
    Children(2);
    EXPECT_THROW(grid->UpdateView(), EngineError);
}

TEST_F(GridTest, TheHelpersAreAuthoredInContentAndTheirRulesChecked) {
    Orrery::Testing::TempDirectory root;
    AssetDatabase::SetRoot(root.Path());
    // Writes one object tree and drops the given component lists into its Grid and Backdrop nodes,
    // so the two files differ only in those lists. The parameter named grid hides the fixture's
    // member inside the lambda.
    auto write = [&](const char* name, const std::string& grid, const std::string& backdrop) {
        std::ofstream(root.Path() / name, std::ios::binary)
            << R"({"name": "UI", "tag": "Root Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
                  "children": [
                    {"name": "Grid", "transform": {"type": "RectTransform"}, "components": [)"
            << grid << R"(],
                     "children": [{"name": "A", "transform": {"type": "RectTransform", "sizeDelta": [10, 10]}},
                                  {"name": "B", "transform": {"type": "RectTransform", "sizeDelta": [10, 12]}}]},
                    {"name": "Backdrop", "transform": {"type": "RectTransform"}, "components": [)"
            << backdrop << "]}]}";
    };
    write("good.json",
          R"({"type": "MonoSimpleGrid", "dynamicSize": true, "cellScale": 2, "cellCount": 4, "rowCount": 2,
              "offsetByCellX": 30, "offsetByCellY": 40, "offsetTop": 5, "offsetlLeft": 6})",
          R"({"type": "RotationFitter"})");
    // Breaks three rules at once: the grid has no rowCount, the backdrop's transformToScale is
    // null, and its image has no sprite. The loader must report them together in one error instead
    // of stopping at the first.
    write(
        "bad.json", R"({"type": "MonoSimpleGrid"})",
        R"({"type": "Image"}, {"type": "MonoScaleFullScreen", "mainImage": ".", "transformToScale": null})");

    SceneLoader::LoadObject(GetScene(), "good.json");
    Frames(1);
    SceneObject* b = GetScene().Find("UI/Grid/B");
    ASSERT_NE(b, nullptr);
    // B is child 1, so it lies in column 1 of row 0: x is (6 + 30) * 2 = 72 and y is -5 * 2 = -10.
    // The grid's height below counts B alone, 12 * 2 = 24.
    EXPECT_EQ(RectTransform::Of(b->GetTransform()).AnchoredPosition(), Vec2(6 * 2 + 30 * 2, -5 * 2));
    EXPECT_EQ(RectTransform::Of(*GetScene().Find("UI/Grid")->GetComponent<MonoSimpleGrid>()).SizeDelta(),
              Vec2(0, 24));
    EXPECT_EQ(RectTransform::Of(GetScene().Find("UI/Backdrop")->GetTransform()).SizeDelta(), Vec2(1920, 1080))
        << "the fitter found the root canvas of its own file as it woke";

    // Kept outside the try block so that the assets can be unloaded before the message is checked.
    // If nothing is thrown it stays empty, and the searches below fail.
    std::string problems;
    try {
        SceneLoader::LoadObject(GetScene(), "bad.json");
    } catch (const ContentError& e) {
        problems = e.what();
    }
    AssetDatabase::UnloadAll();
    // A problem is located by its path in the JSON, with indexes from 0, followed by the name of
    // the object concerned.
    EXPECT_NE(problems.find("bad.json: /children/0/components/0/rowCount (Grid): "), std::string::npos)
        << problems;
    EXPECT_NE(problems.find("/children/1/components/1/transformToScale (Backdrop): "), std::string::npos)
        << problems;
    EXPECT_NE(problems.find("/children/1/components/1/mainImage (Backdrop): the image has no sprite"),
              std::string::npos)
        << problems;
}

}  // namespace
