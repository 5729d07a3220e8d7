/*
 * Loads a small menu from JSON and checks that it behaves as a working UI from file to click. The
 * fixture points the asset database at a temporary directory, the test writes a font description
 * and a menu there, and SceneLoader builds the canvas with its children. After one frame the test
 * reads back layout, inherited alpha, label text and slider fill, then presses the button through
 * the fake platform and finally copies it to another parent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempDirectory.h"
#include "common/UiFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"

using namespace Orrery::Engine;

namespace {

class UiContentTest : public Orrery::Testing::UiFixture {
  protected:
    // The asset root is static state, so it is set anew for the test. The directory member is
    // already constructed when this body runs.
    UiContentTest() { AssetDatabase::SetRoot(root.Path()); }
    // A destructor body runs before the members are destroyed, so the assets are unloaded while
    // the temporary directory still exists.
    ~UiContentTest() override { AssetDatabase::UnloadAll(); }

    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the loader
        // can read the complete file straight afterwards. Binary mode keeps line ends as written.
        std::ofstream(file, std::ios::binary) << text;
    }

    Orrery::Testing::TempDirectory root;
};

TEST_F(UiContentTest, PanelsAuthoredInContentLayOutAndWork) {
    Write("Fonts/Main.json", R"({"type": "Font", "file": "Fonts/DejaVuSans.ttf", "size": 64})");
    // The text sets some traps of order: CanvasScaler stands before Canvas, and the slider's
    // "./Fill" refers to a child that is listed after it, so that reference can only be resolved
    // once the children exist. The label covers the whole button and has raycastTarget off, which
    // leaves pointer hits to the button.
    Write("ui/menu.json", R"({
      "name": "Canvas", "transform": {"type": "RectTransform"},
      "components": [{"type": "CanvasScaler", "matchWidthOrHeight": 1}, {"type": "Canvas", "sortingOrder": 3}],
      "children": [{
        "name": "Panel",
        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
        "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#336699"}],
        "children": [
          {"name": "Start",
           "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                         "anchoredPosition": [0, 200], "sizeDelta": [400, 120]},
           "components": [{"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "Label",
                         "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]},
                         "components": [{"type": "RichTextLabel", "text": "<b>Start</b>", "font": "Fonts/Main.json",
                                         "fontSize": 60, "alignment": "Center", "raycastTarget": false}]}]},
          {"name": "Progress",
           "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "sizeDelta": [0, 40]},
           "components": [{"type": "Slider", "fillRect": "./Fill", "maxValue": 4, "value": 3}],
           "children": [{"name": "Fill", "transform": {"type": "RectTransform", "sizeDelta": [0, 0]},
                         "components": [{"type": "Image", "imageType": "Filled"}]}]}
        ]
      }]
    })");
    // From here on root means the loaded canvas object and hides the directory member, which Write
    // still uses.
    SceneObject& root = SceneLoader::LoadObject(GetScene(), "ui/menu.json");
    Frames(1);

    auto* canvas = root.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    SceneObject* start = GetScene().Find("Canvas/Panel/Start");
    ASSERT_NE(start, nullptr);
    // The panel is inset 50 units from each edge; the button stands 200 units above its bottom centre.
    const Rect button = RectTransform::Of(*start->GetComponent<Button>()).WorldRect();
    EXPECT_NEAR(button.x, 540.0f - 200.0f, 1e-3f);
    EXPECT_NEAR(button.y, 50.0f + 200.0f, 1e-3f);
    EXPECT_NEAR(button.width, 400.0f, 1e-3f);

    RichTextLabel* label = GetScene().Find("Canvas/Panel/Start/Label")->GetComponent<RichTextLabel>();
    ASSERT_NE(label->GetFont(), nullptr);
    EXPECT_EQ(label->GetFont()->Size(), 64);
    EXPECT_EQ(label->VisibleText(), "Start");
    // The label sets no alpha of its own; the 0.5 comes from the CanvasGroup on the panel two
    // levels up.
    EXPECT_FLOAT_EQ(label->EffectiveAlpha(), 0.5f);

    Slider* slider = GetScene().Find("Canvas/Panel/Progress")->GetComponent<Slider>();
    auto* fill = GetScene().Find("Canvas/Panel/Progress/Fill")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
    // The slider's value of 3 out of 4 gives 0.75. Because the fill image has the type "Filled",
    // the slider drives its fill amount, which must already hold after loading without a call to a
    // setter.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.75f);

    int clicks = 0;
    start->GetComponent<Button>()->OnClick() += [&] { ++clicks; };
    // The button covers x 340 to 740 and y 250 to 370, so (540, 300) is inside it. Press and
    // release are each followed by a frame, and together they must count as a single click.
    platform.PointerDown({540, 300});
    Frames(1);
    platform.PointerUp();
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A copy keeps its authored placement under another parent.
    SceneObject& copy = GetScene().Instantiate(*start, &GetScene().Find("Canvas")->GetTransform());
    // The original stands at 50 + 200 = 250 because of the panel's inset. Directly under the
    // canvas the inset is gone, and the same anchored position gives 200.
    EXPECT_NEAR(RectTransform::Of(*copy.GetComponent<Button>()).WorldRect().y, 200.0f, 1e-3f);
}

}  // namespace
