/*
 * Checks the world bounds, drawing order and stored fields of mesh and sprite renderers, along
 * with the scene's sky setting. Make poses a new object in the fixture's scene and adds the wanted
 * renderer, and the bounds tests compare its world box with a hand-worked one. Sorting layer names
 * live in a table shared by the whole process, so the fixture restores it after each test. Sprites
 * and the sky material are held weakly, and two tests let them die to show what remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/RecordingReadContext.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Orrery::Engine;

// Compares the corners axis by axis with a small tolerance, since rotation leaves rounding errors.
// The label tells which case and axis failed.
void ExpectNear(const Bounds& actual, const Bounds& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual.min[i], expected.min[i], 1e-5f) << what << " min[" << i << "]";
        EXPECT_NEAR(actual.max[i], expected.max[i], 1e-5f) << what << " max[" << i << "]";
    }
}

class RendererTest : public ::testing::Test {
  protected:
    // Runs even when a test fails part way, so layer names set there do not reach later tests.
    ~RendererTest() override { SortingLayers::Reset(); }

    template <class R>
    R& Make(const char* name, Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
        // The object belongs to the fixture's scene, so the returned reference stays good for the
        // whole test. The pose is given in world position and rotation but local scale, which
        // agree here because the object has no parent.
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        o.GetTransform().SetLocalScale(scale);
        return o.AddComponent<R>();
    }

    Scene scene;
};

TEST_F(RendererTest, MeshBoundsFollowRotationAndScale) {
    struct Case {
        const char* name;
        MeshKind mesh;
        Vec3 position, euler, scale;
        Bounds expected;
    };
    // The expected boxes are axis-aligned and enclose the turned shape. A unit box turned 45°
    // reaches 0.5 × √2 = 0.7071 along X and Z. The capsule is 2 high and 1 wide, so laid on its
    // side it spans ±1 in x and 0.5 to 1.5 in y around its centre at y = 1. The plane has no
    // thickness. A negative scale swaps the corners, yet min must stay below max.
    const Case cases[] = {
        {"unit box",
         MeshKind::Box,
         {1.0f, 2.0f, 3.0f},
         {},
         Vec3(1.0f),
         {{0.5f, 1.5f, 2.5f}, {1.5f, 2.5f, 3.5f}}},
        {"scaled sphere",
         MeshKind::Sphere,
         {},
         {},
         {2.0f, 4.0f, 6.0f},
         {{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}}},
        {"box turned 45° about Y",
         MeshKind::Box,
         {},
         {0.0f, 45.0f, 0.0f},
         Vec3(1.0f),
         {{-0.70710678f, -0.5f, -0.70710678f}, {0.70710678f, 0.5f, 0.70710678f}}},
        {"long box turned 90° about Z",
         MeshKind::Box,
         {},
         {0.0f, 0.0f, 90.0f},
         {4.0f, 1.0f, 1.0f},
         {{-0.5f, -2.0f, -0.5f}, {0.5f, 2.0f, 0.5f}}},
        {"capsule lying along X",
         MeshKind::Capsule,
         {0.0f, 1.0f, 0.0f},
         {0.0f, 0.0f, 90.0f},
         Vec3(1.0f),
         {{-1.0f, 0.5f, -0.5f}, {1.0f, 1.5f, 0.5f}}},
        {"plane scaled flat",
         MeshKind::Plane,
         {0.0f, -1.0f, 0.0f},
         {},
         {10.0f, 1.0f, 20.0f},
         {{-5.0f, -1.0f, -10.0f}, {5.0f, -1.0f, 10.0f}}},
        {"plane stood up",
         MeshKind::Plane,
         {},
         {90.0f, 0.0f, 0.0f},
         Vec3(2.0f),
         {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}},
        {"mirrored box",
         MeshKind::Box,
         {},
         {},
         {-2.0f, 1.0f, 1.0f},
         {{-1.0f, -0.5f, -0.5f}, {1.0f, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = Make<MeshRenderer>(c.name, c.position, c.euler, c.scale);
        r.SetMesh(c.mesh);
        ExpectNear(r.WorldBounds(), c.expected, c.name);
    }
}

TEST_F(RendererTest, BoundsGoThroughParents) {
    SceneObject& parent = scene.CreateObject("Carrier");
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalScale(Vec3(2.0f));
    parent.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    SceneObject& child = scene.CreateObject("Seat", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});  // 2 units along the parent's forward (+X)
    MeshRenderer& seat = child.AddComponent<MeshRenderer>();
    seat.SetMesh(MeshKind::Cylinder);
    // The seat's centre is at 10 + 2 = 12 on X. The parent's scale doubles the unit-sized
    // cylinder, giving 1 unit of reach on every axis, hence 11 to 13.
    ExpectNear(seat.WorldBounds(), {{11.0f, -1.0f, -1.0f}, {13.0f, 1.0f, 1.0f}}, "seat");
}

TEST_F(RendererTest, SpriteBoundsFollowPivotFlipsAndTransform) {
    Sprite sprite;
    sprite.SetSize({200.0f, 100.0f});  // 2 × 1 units at 100 pixels per unit
    // A pivot in the corner makes flips visible in the bounds; a centred one would give the same
    // box either way.
    sprite.SetPivot({0.0f, 0.0f});
    struct Case {
        const char* name;
        bool flipX, flipY;
        Vec3 euler, scale;
        Bounds expected;
    };
    // Flipping mirrors the sprite about its pivot, so the x range 0 to 2 becomes -2 to 0. Scale
    // then stretches the box away from the pivot.
    const Case cases[] = {
        {"plain", false, false, {}, Vec3(1.0f), {{0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}}},
        {"flipped left to right", true, false, {}, Vec3(1.0f), {{-2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}},
        {"flipped both ways", true, true, {}, Vec3(1.0f), {{-2.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}},
        {"scaled", false, false, {}, {3.0f, 2.0f, 1.0f}, {{0.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 0.0f}}},
        {"lying on the floor",
         false,
         false,
         {90.0f, 0.0f, 0.0f},
         Vec3(1.0f),
         {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}}},  // faces up, its top towards +Z
    };
    for (const Case& c : cases) {
        SpriteRenderer& r = Make<SpriteRenderer>(c.name, {}, c.euler, c.scale);
        // One sprite serves all the renderers: flips and pose belong to the renderer, not to the
        // sprite.
        r.SetSprite(&sprite);
        r.SetFlipX(c.flipX);
        r.SetFlipY(c.flipY);
        ExpectNear(r.WorldBounds(), c.expected, c.name);
    }
}

TEST_F(RendererTest, SpriteRendererWithoutSpriteHasAnEmptyBoxAtItsPosition) {
    SpriteRenderer& r = Make<SpriteRenderer>("Empty", {1.0f, 2.0f, 3.0f});
    // The empty box sits at the object's position and not at the world origin.
    EXPECT_EQ(r.WorldBounds(), (Bounds{{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}}));
    {
        // Lives only to the end of this block, so that its destruction can be observed from the
        // renderer.
        Sprite gone;
        r.SetSprite(&gone);
        EXPECT_GT(r.WorldBounds().Size().x, 0.0f);
    }
    // The sprite is held weakly: once it is gone the renderer draws nothing and reports no size.
    EXPECT_EQ(r.GetSprite(), nullptr);
    EXPECT_EQ(r.WorldBounds().Size(), Vec3(0.0f));
}

TEST_F(RendererTest, DrawingOrderIsSortingLayerThenOrder) {
    // List position decides drawing order: Background is 0, Default 1 and Foreground 2.
    SortingLayers::SetNames({"Background", "Default", "Foreground"});
    struct Item {
        const char* name;
        const char* layer;
        int order;
    };
    // Listed out of order on purpose. The layer outweighs the order number: "hud" has the lowest
    // number, -5, but draws last because it is in Foreground.
    const Item items[] = {
        {"hud", "Foreground", -5}, {"floor", "Background", 10}, {"ball", "Default", 1},
        {"shadow", "Default", 0},  {"stray", "Missing", 2},     {"sky", "Background", -1},
    };
    std::vector<Renderer*> renderers;
    for (const Item& item : items) {
        SpriteRenderer& r = Make<SpriteRenderer>(item.name);
        r.SetSortingLayerName(item.layer);
        r.SetSortingOrder(item.order);
        renderers.push_back(&r);
    }
    // Renderers that tie on both layer and order would keep the sequence in which they were added.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return Renderer::DrawsBefore(*a, *b); });
    std::vector<std::string> order;
    for (const Renderer* r : renderers)
        order.push_back(r->Owner().Name());
    // An unknown layer name sorts with "Default".
    EXPECT_EQ(order, (std::vector<std::string>{"sky", "floor", "shadow", "ball", "stray", "hud"}));
    EXPECT_EQ(renderers.back()->SortingLayerValue(), 2);
}

TEST_F(RendererTest, SortingLayerTable) {
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
    // Default is missing from this list, so it is put in at 0 and the given names move to 1 and 2.
    SortingLayers::SetNames({"UI", "Overlay"});
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);  // always present, first when not placed
    EXPECT_EQ(SortingLayers::IndexOf("Overlay"), 2);
    // The table reports an unknown name as -1; treating it like Default is left to the renderer's
    // sorting.
    EXPECT_EQ(SortingLayers::IndexOf("Ground"), -1);
    // Repeated and empty names are both refused.
    EXPECT_THROW(SortingLayers::SetNames({"UI", "UI"}), EngineError);
    EXPECT_THROW(SortingLayers::SetNames({"UI", ""}), EngineError);
    EXPECT_EQ(SortingLayers::Names().size(), 3u);  // a rejected table changes nothing
    SortingLayers::Reset();
    EXPECT_EQ(SortingLayers::Names().size(), 1u);
}

TEST_F(RendererTest, ReadsAuthoredFieldsOfBothRenderers) {
    // Shared by the three reads below, so the single expected error also proves that the first two
    // were accepted.
    Orrery::Testing::RecordingReadContext ctx;
    MeshRenderer& mesh = Make<MeshRenderer>("Trampoline");
    Detail::ReadFields(MeshRenderer::StaticType(), &mesh, nlohmann::json::parse(R"({
        "mesh": "Ring", "color": [1, 0.5, 0, 0.25], "sortingLayerName": "Foreground", "sortingOrder": 3,
        "material": null})"),
                       ctx);
    SpriteRenderer& sprite = Make<SpriteRenderer>("Arrow");
    Detail::ReadFields(SpriteRenderer::StaticType(), &sprite,
                       nlohmann::json::parse(R"({"flipX": true, "flipY": true, "sortingOrder": -2})"), ctx);
    // A second read into the same mesh. The unknown kind is reported and the mesh stays a Ring,
    // and fields absent from this text keep what the first read gave them.
    Detail::ReadFields(MeshRenderer::StaticType(), &mesh, nlohmann::json::parse(R"({"mesh": "Teapot"})"),
                       ctx);
    // The message lists the known mesh names, so changing that set changes this text too.
    EXPECT_EQ(
        ctx.Errors(),
        std::vector<std::string>{
            "/mesh: unknown value \"Teapot\" (known: Sphere, Box, Cylinder, Capsule, Cone, Plane, Quad, "
            "Disc, Ring, Arrow)"});
    EXPECT_EQ(mesh.Mesh(), MeshKind::Ring);
    EXPECT_EQ(mesh.GetColor(), (Color{1.0f, 0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(mesh.SortingLayerName(), "Foreground");
    EXPECT_EQ(mesh.SortingOrder(), 3);
    EXPECT_EQ(mesh.GetMaterial(), nullptr);
    EXPECT_TRUE(sprite.FlipX() && sprite.FlipY());
    EXPECT_EQ(sprite.SortingOrder(), -2);
    // The text did not mention a layer, so the default remains.
    EXPECT_EQ(sprite.SortingLayerName(), "Default");
}

TEST_F(RendererTest, CopiesKeepTheirRendererFields) {
    Material material;
    MeshRenderer& source = Make<MeshRenderer>("Ball");
    source.SetMesh(MeshKind::Sphere);
    source.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    source.SetMaterial(&material);
    source.SetSortingOrder(7);
    const SceneObject& copy = scene.Instantiate(source.Owner());
    const MeshRenderer* r = copy.GetComponent<MeshRenderer>();
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Mesh(), MeshKind::Sphere);
    EXPECT_EQ(r->GetColor(), source.GetColor());
    // The copy refers to the same material object; the material itself is not duplicated.
    EXPECT_EQ(r->GetMaterial(), &material);
    EXPECT_EQ(r->SortingOrder(), 7);
}

TEST_F(RendererTest, SceneSkyMaterial) {
    RenderSettings& settings = scene.System<RenderSettings>();
    EXPECT_EQ(settings.Skybox(), nullptr);
    Material day, night;
    day.SetShading(MaterialShading::Sky);
    settings.SetSkybox(&day);
    // Asking the scene again returns the same settings, so the material set through the first
    // reference is visible.
    EXPECT_EQ(scene.System<RenderSettings>().Skybox(), &day);
    // Setting a second sky replaces the first. This material was not given the Sky shading, and
    // the setter takes it all the same.
    settings.SetSkybox(&night);
    EXPECT_EQ(settings.Skybox(), &night);
    {
        Material brief;
        settings.SetSkybox(&brief);
    }
    // Once the material has died the sky reads as null and does not fall back to the earlier one.
    EXPECT_EQ(settings.Skybox(), nullptr);
}

}  // namespace
