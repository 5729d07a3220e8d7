/*
 * These tests check how a root canvas turns the screen size into a scale factor and a rectangle,
 * and how nested canvases and canvas groups pass their settings down the tree. Most set a screen
 * size on the fake platform, run a frame so that the engine picks it up, then build canvases and
 * read the results. Canvas units are screen pixels divided by the scale factor, while world units
 * stay equal to pixels. Settings changed on an existing scaler are applied by RefreshRoot, or the
 * canvas catches up in the layout pass of the next frame when the screen changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

using namespace Orrery::Engine;

namespace {

class CanvasTest : public Orrery::Testing::UiFixture {};

// A match of 0 takes the scale from the width, 1 from the height, and values between blend the two
// ratios.
struct ScalingCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(CanvasTest, RootCanvasScalesFromTheReferenceResolution) {
    // The reference is 1080 × 1920. For 1440 × 2960 the ratios are 1.333 and 1.542, so half way
    // gives √(1.333 × 1.542) = 1.434. For 1920 × 1080 they are 1.778 and 0.5625, whose product is
    // exactly 1.
    const ScalingCase cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {2160, 3840, 0.0f, 2.0f},
        {1440, 2960, 0.0f, 1440.0f / 1080},
        {1440, 2960, 1.0f, 2960.0f / 1920},
        {1920, 1080, 0.0f, 1920.0f / 1080},
        {1920, 1080, 1.0f, 1080.0f / 1920},
        // Half way in log space: the geometric mean of the two ratios.
        {1920, 1080, 0.5f, 1.0f},
        {1440, 2960, 0.5f, std::sqrt(1440.0f / 1080 * 2960.0f / 1920)},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " match " << c.match);
        platform.SetScreenSize(c.width, c.height);
        // The frame comes before the canvas is created, so the canvas starts out on the new size;
        // following a later change has its own test below.
        Frames(1);
        Canvas& canvas = RootCanvas("Canvas", c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        const Rect rect = canvas.GetRectTransform().Rect();
        // For 1440 pixels at a scale of 1.333 this is 1080 units, the reference width.
        EXPECT_NEAR(rect.width, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(rect.height, c.height / c.scale, 1e-2f);
        // The canvas covers the screen in world units of one pixel.
        const Rect world = canvas.GetRectTransform().WorldRect();
        EXPECT_NEAR(world.x, 0.0f, 1e-2f);
        EXPECT_NEAR(world.y, 0.0f, 1e-2f);
        EXPECT_NEAR(world.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(world.height, static_cast<float>(c.height), 1e-2f);
        // Removed at once rather than at the end of a frame, so the next case starts without this
        // root canvas.
        GetScene().DestroyImmediate(canvas.Owner());
    }
}

TEST_F(CanvasTest, ExpandingKeepsTheWholeReferenceOnTheSafeArea) {
    // Expanding takes the smaller of the two ratios, so neither side of the reference is cut off.
    // For 1170 × 2532 they are 1170 / 1080 = 1.083 and 2532 / 1840 = 1.376, so the width decides.
    const struct {
        int width, height;
        bool followOrientation;
        float scale;
    } cases[] = {
        {1080, 1840, false, 1.0f},
        // Tall phones: the width decides, the canvas is taller than the reference.
        {1170, 2532, false, 1170.0f / 1080},
        // A tablet: the height decides, the canvas is wider.
        {1536, 2048, false, 2048.0f / 1840},
        // Sideways without turning the reference: a tiny canvas factor from the height.
        {2532, 1170, false, 1170.0f / 1840},
        // Turned, the reference is 1840 × 1080 and the same phone gets its portrait factor.
        {2532, 1170, true, 1170.0f / 1080},
        {2048, 1536, true, 2048.0f / 1840},
        {1170, 2532, true, 1170.0f / 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << " follow " << c.followOrientation);
        platform.SetScreenSize(c.width, c.height);
        Frames(1);
        Canvas& canvas = RootCanvas();
        CanvasScaler& scaler = *canvas.GetComponent<CanvasScaler>();
        scaler.SetReferenceResolution(Vec2(1080.0f, 1840.0f));
        scaler.SetMatchMode(ScreenMatchMode::Expand);
        scaler.SetFollowOrientation(c.followOrientation);
        // The scaler was set up after the canvas had been created, so the factor has to be worked
        // out again before it is read.
        canvas.RefreshRoot();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        const Rect rect = canvas.GetRectTransform().Rect();
        // The reference is turned only when following is on and the screen is wider than it is
        // high; the portrait case with following on keeps 1080 × 1840.
        const Vec2 reference =
            c.followOrientation && c.width > c.height ? Vec2(1840.0f, 1080.0f) : Vec2(1080.0f, 1840.0f);
        // At least the reference must fit on both sides, with a small margin for rounding; the
        // side that did not decide the scale is larger.
        EXPECT_GE(rect.width, reference.x - 0.01f);
        EXPECT_GE(rect.height, reference.y - 0.01f);
        GetScene().DestroyImmediate(canvas.Owner());
    }
    // The safe area is what is fitted: a phone whose notch and home indicator leave 1170 × 2289 pixels
    // fits a reference 2200 high by its height (the whole screen would fit it by its width).
    platform.SetScreenSize(1170, 2532);
    // 2532 - 141 - 102 = 2289 pixels remain. The height ratio 2289 / 2200 = 1.040 is now below the
    // width ratio 1170 / 1080 = 1.083.
    platform.SetInsets({.left = 0, .top = 141, .right = 0, .bottom = 102});
    Frames(1);
    Canvas& notched = RootCanvas();
    CanvasScaler& scaler = *notched.GetComponent<CanvasScaler>();
    scaler.SetReferenceResolution(Vec2(1080.0f, 2200.0f));
    scaler.SetMatchMode(ScreenMatchMode::Expand);
    notched.RefreshRoot();
    EXPECT_NEAR(notched.ScaleFactor(), 2289.0f / 2200.0f, 1e-4f);
    // The root rectangle covers the safe area and not the whole screen, which would be about 2433
    // units high at this scale.
    EXPECT_NEAR(notched.GetRectTransform().Rect().height, 2200.0f, 0.01f);
}

TEST_F(CanvasTest, ScaleModesAndMissingScaler) {
    platform.SetScreenSize(720, 1280);
    Frames(1);
    RectTransform& plain = Node("Plain");
    // With no scaler on the object, one canvas unit is one pixel.
    Canvas& unscaled = plain.Owner().AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(unscaled.ScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(plain.Rect().width, 720.0f);

    Canvas& constant = RootCanvas("Constant");
    CanvasScaler& scaler = *constant.GetComponent<CanvasScaler>();
    scaler.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler.SetConstantScaleFactor(3.0f);
    constant.RefreshRoot();
    EXPECT_FLOAT_EQ(constant.ScaleFactor(), 3.0f);
    EXPECT_NEAR(constant.GetRectTransform().Rect().height, 1280.0f / 3.0f, 1e-3f);

    // Unusable settings fall back to 1 rather than collapsing the canvas.
    scaler.SetConstantScaleFactor(0.0f);
    // The scaler is asked directly for a given size, so no refresh is needed and the canvas itself
    // keeps its factor of 3 here.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(Vec2(720.0f, 1280.0f)), 1.0f);
    scaler.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // A reference side of zero would put a division by zero into the width ratio.
    scaler.SetReferenceResolution(Vec2(0.0f, 1920.0f));
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(Vec2(720.0f, 1280.0f)), 1.0f);
}

TEST_F(CanvasTest, RootCanvasFollowsScreenChangesInTheLayoutPass) {
    Canvas& canvas = RootCanvas();
    RectTransform& corner = Node("Corner", &canvas.GetRectTransform());
    // Anchors and pivot sit at the top right with no offset, so the position of this node is the
    // canvas corner in world pixels.
    Place(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    EXPECT_NEAR(corner.Position().x, 1080.0f, 1e-3f);
    EXPECT_NEAR(corner.Position().y, 1920.0f, 1e-3f);

    platform.SetScreenSize(1920, 1080);
    // No RefreshRoot here: the frame alone has to bring the canvas and its children up to date.
    Frames(1);
    // Matching the width: scale 16/9, the canvas is 1080 units wide and 607.5 high.
    EXPECT_NEAR(canvas.GetRectTransform().Rect().height, 607.5f, 1e-2f);
    EXPECT_NEAR(corner.Position().x, 1920.0f, 1e-2f);
    EXPECT_NEAR(corner.Position().y, 1080.0f, 1e-2f);
    EXPECT_NEAR(corner.LossyScale().x, 1920.0f / 1080.0f, 1e-4f);
}

TEST_F(CanvasTest, NestedCanvasesSortInTheirParentUnlessTheyOverride) {
    Canvas& root = RootCanvas();
    root.SetSortingOrder(5);
    RectTransform& panel = Node("Panel", &root.GetRectTransform());
    Place(panel, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {300, 200});
    Canvas& nested = panel.Owner().AddComponent<Canvas>();

    EXPECT_TRUE(root.IsRootCanvas());
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.RootCanvas(), &root);
    EXPECT_EQ(&nested.SortingCanvas(), &root);
    // The nested canvas has not been given an order of its own and reports the root's.
    EXPECT_EQ(nested.EffectiveSortingOrder(), 5);
    // A nested canvas is not driven by the screen: it keeps its placement.
    platform.SetScreenSize(800, 600);
    Frames(1);
    EXPECT_FLOAT_EQ(panel.Rect().width, 300.0f);
    // The factor comes from the root even though the nested rectangle does not follow the screen.
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), root.ScaleFactor());

    // The order set next counts only because overriding is on; the nested canvas then sorts by
    // itself, and its lower order of 1 replaces the inherited 5.
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(1);
    EXPECT_EQ(&nested.SortingCanvas(), &nested);
    EXPECT_EQ(nested.EffectiveSortingOrder(), 1);

    // A disabled canvas no longer counts: its subtree belongs to the canvas above.
    RectTransform& inner = Node("Inner", &panel);
    // Of returns the nearest enabled canvas at or above the transform, so switching one off
    // changes the answer for its whole subtree.
    EXPECT_EQ(Canvas::Of(inner), &nested);
    nested.SetEnabled(false);
    EXPECT_EQ(Canvas::Of(inner), &root);
}

TEST_F(CanvasTest, CanvasWithoutRectTransformIsRefused) {
    SceneObject& plain = GetScene().CreateObject("Plain");
    try {
        plain.AddComponent<Canvas>();
        // Reached only when the component was accepted; FAIL also leaves the test.
        FAIL() << "expected an error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Plain\" needs a rect transform"), std::string::npos)
            << e.what();
    }
}

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTree) {
    Canvas& root = RootCanvas();
    RectTransform& outer = Node("Outer", &root.GetRectTransform());
    RectTransform& inner = Node("Inner", &outer);
    RectTransform& leaf = Node("Leaf", &inner);
    CanvasGroup& a = outer.Owner().AddComponent<CanvasGroup>();
    CanvasGroup& b = inner.Owner().AddComponent<CanvasGroup>();
    a.SetAlpha(0.5f);
    b.SetAlpha(0.5f);
    a.SetBlocksRaycasts(false);
    b.SetInteractable(false);

    // Alphas multiply, 0.5 × 0.5 = 0.25, and a flag is true only if no group on the way up clears
    // it. Here each group clears a different one.
    CanvasGroup::Effect e = CanvasGroup::EffectOn(leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_FALSE(e.blocksRaycasts);
    EXPECT_FALSE(e.interactable);
    // Groups act downwards only, so the root above them is untouched.
    EXPECT_TRUE(CanvasGroup::EffectOn(root.GetRectTransform()).blocksRaycasts);

    // Ignoring the parents cuts the walk off above this group: its own alpha of 0.5 remains, and
    // the outer group no longer lets raycasts through.
    b.SetIgnoreParentGroups(true);
    e = CanvasGroup::EffectOn(leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.blocksRaycasts);

    // A disabled group drops out entirely, including its request to ignore parents, so the outer
    // group counts again. Both alphas are 0.5, so it is the two flags that show which group is in
    // effect.
    b.SetEnabled(false);
    e = CanvasGroup::EffectOn(leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.interactable);
    EXPECT_FALSE(e.blocksRaycasts);

    // Alpha is limited when it is set, so reading it back gives 1 and not 3.
    a.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(a.Alpha(), 1.0f);
}

}  // namespace
