#include "game/camera_input/MonoSectionFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/SpineFixture.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/MonoLevelController.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

struct Shape {
    const char* name;
    int width, height;
    ScreenInsets insets;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

/// The shipped game scene, whose Effects object holds the fitter (bands of 300 canvas units above and
/// below the arena in portrait, 600 and 620 beside it in landscape, 1.2 view units above and below the
/// level in landscape).
class SectionFitTest : public Orrery::Testing::SpineFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    SectionFitTest() { assets = ORRERY_ASSETS_DIR; }
    VirtualCamera& Camera() {
        return *GetScene().Find("Levels/Level 1/Section 0/Camera")->GetComponent<VirtualCamera>();
    }
    float Size() { return Camera().Lens().orthographicSize; }
    /// Screen pixels of `world` as level 1's first camera shows it.
    Vec2 OnScreen(Vec3 world) {
        const Transform& view = Camera().GetTransform();
        const float size = Size();
        const Vec3 d = world - view.Position();
        const Vec2 half =
            0.5f * Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float aspect = half.x / half.y;
        return half + Vec2(glm::dot(d, view.Right()) / (size * aspect), glm::dot(d, view.Up()) / size) * half;
    }
    /// Every corner of level 1's rectangle with its margin, and of every mesh in its first section off
    /// the floor.
    std::vector<Vec3> LevelCorners() {
        std::vector<Vec3> corners;
        const Transform& section = *Camera().GetTransform().Parent();
        const MonoLevelController& level = *MonoLevelController::Current();
        const Vec2 half = level.size * 0.5f + Vec2(1.4f);
        for (const Vec2 c : {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(-half.x, half.y), half})
            corners.push_back(section.TransformPoint(Vec3(c.x, 0.0f, c.y)));
        std::vector<MeshRenderer*> meshes;
        section.Owner().GetComponentsInChildren(meshes, true);
        for (const MeshRenderer* m : meshes) {
            if (m->Owner().Layer() == LayerTable::NameToLayer("Floor")) continue;
            const Bounds b = m->WorldBounds();
            for (int i = 0; i < 8; ++i)
                corners.emplace_back(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                     i & 4 ? b.max.z : b.min.z);
        }
        return corners;
    }
};

TEST_P(SectionFitTest, TheLevelFillsWhatTheUiLeavesOfTheSafeArea) {
    const Shape& shape = GetParam();
    platform.SetScreenSize(shape.width, shape.height);
    platform.SetInsets(shape.insets);
    StartGame();
    Frames(2);
    const bool landscape = shape.width > shape.height;
    const float units = GetScene().FindWithTag("Root Canvas")->GetComponent<Canvas>()->ScaleFactor();
    // The free part of the screen in pixels: left, bottom, right, top.
    const float left = static_cast<float>(shape.insets.left) + (landscape ? 600.0f * units : 0.0f);
    const float right =
        static_cast<float>(shape.width - shape.insets.right) - (landscape ? 620.0f * units : 0.0f);
    const float bottom = static_cast<float>(shape.insets.bottom) + (landscape ? 0.0f : 300.0f * units);
    const float top =
        static_cast<float>(shape.height - shape.insets.top) - (landscape ? 0.0f : 300.0f * units);
    // Landscape keeps 1.2 view units above and below the level.
    const float ends = landscape ? 1.2f / Size() * 0.5f * static_cast<float>(shape.height) : 0.0f;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec3 corner : LevelCorners()) {
        const Vec2 p = OnScreen(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    constexpr float slack = 0.5f;
    EXPECT_GE(lo.x, left - slack);
    EXPECT_LE(hi.x, right + slack);
    EXPECT_GE(lo.y, bottom + ends - slack);
    EXPECT_LE(hi.y, top - ends + slack);
    // As large as it fits (the arena is centred, so the nearer band of a pair decides), unless the
    // authored view is larger still.
    const Vec2 centre = 0.5f * Vec2(static_cast<float>(shape.width), static_cast<float>(shape.height));
    const float used = std::max(
        {(centre.x - lo.x) / (centre.x - left), (hi.x - centre.x) / (right - centre.x),
         (centre.y - lo.y) / (centre.y - bottom - ends), (hi.y - centre.y) / (top - ends - centre.y)});
    if (landscape || Size() > 10.6f + 1e-3f)
        EXPECT_NEAR(used, 1.0f, 1e-3f);
    else
        EXPECT_LE(used, 1.0f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SectionFitTest,
    ::testing::Values(Shape{"Portrait9x16", 1080, 1920, {}}, Shape{"Portrait9x21", 1080, 2520, {}},
                      Shape{"Tablet", 1536, 2048, {}}, Shape{"NotchedPhone", 1170, 2532, {0, 141, 0, 102}},
                      Shape{"Landscape16x9", 1920, 1080, {}}, Shape{"Landscape4x3", 2048, 1536, {}},
                      Shape{"NotchedPhoneSideways", 2532, 1170, {141, 0, 141, 0}}),
    [](const ::testing::TestParamInfo<Shape>& p) { return p.param.name; });

TEST_F(SectionFitTest, ANarrowPhoneShowsTheLevelsWholeWidthAndTurningRefitsAtOnce) {
    platform.SetScreenSize(1080, 2520);  // 21:9
    StartGame();
    Frames(2);
    const float halfWidth = 0.5f * MonoLevelController::Current()->size.x + 1.4f;
    EXPECT_NEAR(Size(), halfWidth * 2520.0f / 1080.0f, 1e-3f) << "the width decides";
    const float portrait = Size();

    platform.SetScreenSize(2520, 1080);
    Frames(1);
    EXPECT_LT(Size(), portrait) << "sideways the arena fills the height";
    platform.SetScreenSize(1080, 2520);
    Frames(1);
    EXPECT_FLOAT_EQ(Size(), portrait) << "turned back at once";
}

}  // namespace
