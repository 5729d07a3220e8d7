/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a local
 * position and a rectangle, and back again. Most cases start from the 200 × 100 parent centred on
 * the world origin, whose edges lie at x ±100 and y ±50, so expected values can be worked out by
 * hand from those edges. Apart from the fixture's helpers the tests run no frames between a setter
 * and its check, which means that setters have to update the node and its descendants immediately.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/RecordingReadContext.h"
#include "common/UiFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace Orrery::Engine;

namespace {

// Supplies the common parent node. Its pivot is at the centre, so its own rectangle starts at
// (-100, -50), and a bottom-left anchor refers to that point.
class RectTransformTest : public Orrery::Testing::UiFixture {
  protected:
    /// A 200 × 100 root node centred on the world origin.
    RectTransform& Parent() {
        RectTransform& p = Node("Parent");
        p.SetSizeDelta(Vec2(200.0f, 100.0f));
        return p;
    }
};

void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
    // The tolerance is absolute. Floats between 1024 and 2048 are about 1.2e-4 apart, so for a
    // coordinate such as 1190 the check accepts only the exact value.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    ExpectVec(actual.Min(), expected.Min(), "rect min");
    ExpectVec(actual.Size(), expected.Size(), "rect size");
}

// One row of the placement table: five inputs, then the expected local position and the expected
// rectangle in the node's own space, written as x, y, width, height.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 localPosition;
    Rect rect;
};

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheNode) {
    // The local position is the parent's minimum corner, plus the anchor point times the parent's
    // size, plus the anchored position. For "pivot off the anchor", x is -100 + 0.25 * 200 + 4 =
    // -46. The size is the anchor span plus the size delta, and the rectangle starts at minus
    // pivot times size: "top bar" is 200 × 30 with its pivot at (0.5, 1), so it starts at (-100,
    // -30).
    const PlacementCase cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {-90, -30}, {0, 0, 50, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {95, 45}, {-20, -20, 20, 20}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30}, {0, 0}, {-15, -15, 30, 30}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {0, 0},
         {-90, -45, 180, 90}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {0, 40}, {-100, -30, 200, 30}},
        {"pivot off the anchor",
         {0.25f, 0.5f},
         {0.25f, 0.5f},
         {0, 0.5f},
         {4, 0},
         {10, 10},
         {-46, 0},
         {0, -5, 10, 10}},
    };
    RectTransform& parent = Parent();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& child = Node(c.name, &parent);
        Place(child, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        ExpectVec(Vec2(child.LocalPosition()), c.localPosition, "local position");
        ExpectVec(child.AnchoredPosition(), c.anchored, "anchored position");
        ExpectRect(child.Rect(), c.rect);
        // The same values set in the opposite order give the same placement.
        RectTransform& other = Node(std::string(c.name) + " reversed", &parent);
        // The anchored position is set while the node still has its initial anchors and pivot, so
        // the later setters must hold it fixed and move the node instead.
        other.SetAnchoredPosition(c.anchored);
        other.SetSizeDelta(c.sizeDelta);
        other.SetPivot(c.pivot);
        other.SetAnchors(c.anchorMin, c.anchorMax);
        ExpectVec(Vec2(other.LocalPosition()), c.localPosition, "local position, reversed order");
    }
}

TEST_F(RectTransformTest, ParentResizeRePlacesDescendantsAtOnce) {
    RectTransform& parent = Parent();
    parent.GetTransform().SetPosition(Vec3(1000.0f, 500.0f, 0.0f));
    RectTransform& stretched = Node("Stretched", &parent);
    Place(stretched, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& corner = Node("Corner", &stretched);
    Place(corner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});

    // The stretched node is 200 - 20 = 180 wide and 100 - 20 = 80 high, so its top-right corner
    // lies (90, 40) from the parent's centre.
    ExpectVec(Vec2(corner.Position()), {1000 + 90, 500 + 40}, "corner before");
    // At 400 × 300 the stretched node becomes 380 × 280 and the corner offset becomes (190, 140).
    // The change has to pass through two levels within this call.
    parent.SetSizeDelta(Vec2(400.0f, 300.0f));
    ExpectRect(stretched.Rect(), {-190, -140, 380, 280});
    ExpectVec(Vec2(corner.Position()), {1000 + 190, 500 + 140}, "corner after");
    ExpectVec(corner.AnchoredPosition(), {0, 0}, "corner anchored position kept");
}

TEST_F(RectTransformTest, AnchoredPositionAndTheTransformApiStayInStep) {
    RectTransform& parent = Parent();
    parent.SetPosition(Vec3(10.0f, 10.0f, 0.0f));
    RectTransform& child = Node("Child", &parent);
    Place(child, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20});

    child.SetAnchoredPosition(Vec2(30.0f, 40.0f));
    ExpectVec(Vec2(child.Position()), {10 - 100 + 30, 10 - 50 + 40}, "world position right after the set");

    child.SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    // The anchor is the parent's bottom-left corner, in the world at (10 - 100, 10 - 50) = (-90,
    // -40). From there to the origin is (90, 40).
    ExpectVec(child.AnchoredPosition(), {90, 40}, "anchored position after a world move");
    child.GetTransform().SetLocalPosition(Vec3(-100.0f, -50.0f, 7.0f));
    // The local position (-100, -50) is the anchor itself, so the anchored position is zero. The z
    // of 7 has no anchored counterpart and must survive both this call and the pivot change below.
    ExpectVec(child.AnchoredPosition(), {0, 0}, "anchored position after a local move");
    EXPECT_FLOAT_EQ(child.LocalPosition().z, 7.0f);

    // A pivot change keeps the anchored position: the rectangle moves around the pivot.
    child.SetPivot(Vec2(0.0f, 0.0f));
    ExpectVec(child.AnchoredPosition(), {0, 0}, "anchored position after a pivot change");
    ExpectRect(child.Rect(), {0, 0, 20, 20});
    EXPECT_FLOAT_EQ(child.LocalPosition().z, 7.0f);
}

TEST_F(RectTransformTest, SizesAndOffsetsWithStretchedAnchors) {
    RectTransform& parent = Parent();
    RectTransform& child = Node("Child", &parent);
    Place(child, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});

    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150.0f);
    // The horizontal anchors span the parent's full width of 200, so a width of 150 needs a delta
    // of 150 - 200 = -50. Vertically the anchors coincide, so the delta is simply the height.
    ExpectVec(child.SizeDelta(), {-50, 50}, "size delta for width 150");
    EXPECT_FLOAT_EQ(child.Rect().width, 150.0f);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 20.0f);
    EXPECT_FLOAT_EQ(child.Rect().height, 20.0f);

    // Insets from the parent's edges: 10 left, 5 bottom, 30 right, 40 top.
    child.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    child.SetOffsetMin(Vec2(10.0f, 5.0f));
    // Offsets are measured from each corner's own anchor, which makes a top-right inset negative.
    // Setting the maximum must leave the minimum corner where the line above put it.
    child.SetOffsetMax(Vec2(-30.0f, -40.0f));
    // Corner 0 is the bottom left and corner 2 the top right, named in the node's own space before
    // any rotation.
    const std::array<Vec3, 4> corners = child.WorldCorners();
    ExpectVec(Vec2(corners[0]), {-100 + 10, -50 + 5}, "bottom left");
    ExpectVec(Vec2(corners[2]), {100 - 30, 50 - 40}, "top right");
    ExpectVec(child.OffsetMin(), {10, 5}, "offset min");
    ExpectVec(child.OffsetMax(), {-30, -40}, "offset max");
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation) {
    RectTransform& parent = Parent();
    parent.SetLocalScale(Vec3(2.0f));
    parent.SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    const std::array<Vec3, 4> corners = parent.WorldCorners();
    // A quarter turn counter-clockwise maps (x, y) to (-y, x).
    ExpectVec(Vec2(corners[0]), {100, -200}, "bottom left");
    ExpectVec(Vec2(corners[2]), {-100, 200}, "top right");
    // The world rectangle encloses the turned corners with sides parallel to the axes: 200 × 100
    // doubled and turned is 200 wide and 400 high. Its minimum, (-100, -200), is no longer corner
    // 0.
    ExpectRect(parent.WorldRect(), {-100, -200, 200, 400});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPoseOrTheAnchoredPosition) {
    RectTransform& a = Parent();
    RectTransform& b = Node("Other");
    b.SetSizeDelta(Vec2(50.0f, 50.0f));
    b.SetPosition(Vec3(300.0f, 0.0f, 0.0f));

    RectTransform& kept = Node("KeepsWorld", &a);
    Place(kept, {0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 20}, {10, 10});
    const Vec3 world = kept.Position();
    kept.SetParent(&b, true);
    ExpectVec(Vec2(kept.Position()), Vec2(world), "world position kept");
    // The node stays at (-100 + 20, -50 + 20) = (-80, -30), while the new anchor is the other
    // node's bottom-left corner at (275, -25). The anchored position therefore becomes (-355, -5).
    ExpectVec(kept.AnchoredPosition(), Vec2(world) - Vec2(300 - 25, -25), "anchored position measured anew");

    RectTransform& anchored = Node("KeepsAnchored", &a);
    Place(anchored, {0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 20}, {10, 10});
    anchored.SetParent(&b, false);
    ExpectVec(anchored.AnchoredPosition(), {20, 20}, "anchored position kept");
    // With false the world position gives way: the same (20, 20) is now measured from (275, -25),
    // which puts the node at (295, -5).
    ExpectVec(Vec2(anchored.Position()), {300 - 25 + 20, -25 + 20}, "placed in the new parent");
}

TEST_F(RectTransformTest, CopiesAndContentKeepAuthoredPlacement) {
    RectTransform& small = Parent();
    RectTransform& panel = Node("Panel", &small);
    Place(panel, {1, 0}, {1, 0}, {1, 0}, {-8, 6}, {40, 30});
    RectTransform& label = Node("Label", &panel);
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-4, -4});

    RectTransform& large = Node("Large");
    large.SetSizeDelta(Vec2(1000.0f, 800.0f));
    // The source panel sits at (92, -44) in the small parent. The copy must be placed afresh from
    // its anchors at the large parent's bottom-right corner, (500, -400), rather than keep that
    // position.
    SceneObject& copy = GetScene().Instantiate(panel.Owner(), &large);
    auto& copied = static_cast<RectTransform&>(copy.GetTransform());
    ExpectVec(copied.AnchoredPosition(), {-8, 6}, "copied anchored position");
    ExpectVec(Vec2(copied.Position()), {500 - 8, -400 + 6}, "copy placed at the large parent's corner");
    auto& copiedLabel = static_cast<RectTransform&>(copied.GetChild(0));
    // The label stretches over the 40 × 30 panel, not the large parent, so its size stays 36 × 26
    // and its rectangle starts at half of that below zero.
    ExpectRect(copiedLabel.Rect(), {-18, -13, 36, 26});

    // Content fields go through the same setters, in whatever order the file lists them.
    RectTransform& loaded = Node("Loaded", &large);
    Orrery::Testing::RecordingReadContext ctx;
    Detail::ReadFields(RectTransform::StaticType(), &loaded,
                       nlohmann::json::parse(R"({"sizeDelta": [10, 10], "anchoredPosition": [5, 5],
                                                "pivot": [0, 0], "anchorMin": [0, 1], "anchorMax": [0, 1]})"),
                       ctx);
    EXPECT_TRUE(ctx.Errors().empty());
    ExpectVec(Vec2(loaded.Position()), {-500 + 5, 400 + 5}, "loaded node at the top-left anchor");
}

}  // namespace
