// The GL renderer on Mesa's software renderer: shapes, faces, sky, blending, sprites, sorting,
// instancing and asset errors, checked on the pixels it draws.

#include <stb_image_write.h>

#include <filesystem>
#include <string>

#include "DemoScene.h"
#include "SdlFixture.h"
#include "common/AllocationCounter.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using namespace Orrery::Engine;
using Orrery::Testing::Bytes;
using Orrery::Testing::Near;
using Orrery::Testing::Rgba;

namespace {

// Black is also the clear colour that LookAtOrigin sets, so a probe that matches it shows that
// nothing was drawn at that point.
constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
// The three channels differ (about 51, 204 and 102 as bytes), so swapped or missing channels would
// show in a comparison.
constexpr Color Jade{0.2f, 0.8f, 0.4f, 1.0f};

enum class View { Above, Below, Front };

// Builds small scenes for the tests: a camera, then meshes or sprites, then Draw, then probes of
// the finished picture with At. Renderers are handed the addresses of their materials and sprites,
// so the fixture owns both and keeps them for the whole test.
class GlRendererTest : public Orrery::Testing::SdlFixture {
  protected:
    /// An orthographic camera two units tall, clearing to black, looking at the origin.
    Camera& LookAtOrigin(View view) {
        SceneObject& o = GetScene().CreateObject("Camera");
        Transform& t = o.GetTransform();
        switch (view) {
            case View::Above:
                t.SetPosition(Vec3(0.0f, 5.0f, 0.0f));
                // The view runs straight along the y axis, so y cannot serve as the up direction;
                // world +z points up the picture instead.
                t.SetRotation(Math::LookRotation(Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
                break;
            case View::Below:
                t.SetPosition(Vec3(0.0f, -5.0f, 0.0f));
                t.SetRotation(Math::LookRotation(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
                break;
            case View::Front:
                // No rotation is needed: an unrotated camera looks along +z, which from z = −5 is
                // towards the origin.
                t.SetPosition(Vec3(0.0f, 0.0f, -5.0f));
                break;
        }
        Camera& c = o.AddComponent<Camera>();
        c.SetOrthographic(true);
        // The orthographic size is half the view's height, so the picture covers −1 to 1
        // vertically and probes must stay within that.
        c.SetOrthographicSize(1.0f);
        c.SetClearFlags(CameraClear::SolidColor);
        c.SetBackgroundColor(Black);
        return c;
    }

    Material& NewMaterial(Color color, MaterialShading shading = MaterialShading::Unlit,
                          bool transparent = false) {
        // Each material has its own heap allocation, so references returned earlier stay valid
        // when the vector grows.
        materials_.push_back(std::make_unique<Material>());
        Material& m = *materials_.back();
        m.SetColor(color);
        m.SetShading(shading);
        m.SetTransparent(transparent);
        return m;
    }

    // The mesh keeps its unit scale unless the caller changes it through the returned renderer.
    // The material is passed on by address and must outlive the drawing, which holds for those
    // from NewMaterial.
    MeshRenderer& AddMesh(MeshKind kind, Material& material, Vec3 position = Vec3(0.0f)) {
        SceneObject& o = GetScene().CreateObject("Mesh");
        o.GetTransform().SetPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(kind);
        r.SetMaterial(&material);
        return r;
    }

    Sprite& NewSprite() {
        // Held by pointer for the same reason as the materials: a test may create several sprites
        // and go on using the first.
        sprites_.push_back(std::make_unique<Sprite>());
        return *sprites_.back();
    }

    SpriteRenderer& AddSprite(Sprite& sprite, Vec3 position = Vec3(0.0f)) {
        SceneObject& o = GetScene().CreateObject("Sprite");
        o.GetTransform().SetPosition(position);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(&sprite);
        return r;
    }

    /// A 4 × 2 image in the assets folder: left half red, right half blue.
    void WriteRedBlueImage(const std::string& name) {
        unsigned char rgba[2][4][4];
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Columns 0 and 1 become (255, 0, 0) and columns 2 and 3 (0, 0, 255), so a
                // mirrored or shifted image is told apart by colour alone.
                rgba[y][x][0] = x < 2 ? 255 : 0;
                rgba[y][x][1] = 0;
                rgba[y][x][2] = x < 2 ? 0 : 255;
                rgba[y][x][3] = 255;
            }
        // The last argument is the row stride: 4 pixels of 4 bytes make 16. The writer returns 0
        // on failure. ASSERT_NE needs a function returning void, and it leaves only this helper,
        // not the test that called it.
        ASSERT_NE(stbi_write_png((assets.Path() / name).string().c_str(), 4, 2, 4, rgba, 16), 0);
    }

    // Reads the picture of the last Draw but projects with the camera as it stands now, so draw
    // again after moving the camera or changing the scene. The depth from the projection is
    // dropped.
    Rgba At(const Camera& camera, Vec3 world) const { return Pixel(Vec2(camera.WorldToScreenPoint(world))); }

    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

// ---- shapes ------------------------------------------------------------------------------------

struct ShapeCase {
    // Also becomes the test's name suffix, so it must be unique and made only of letters, digits
    // and underscores.
    const char* name;
    MeshKind kind;
    View view;
    /// Points of the unit shape (world = object space here) that must show the shape, and that must not.
    Vec3 inside;
    // Chosen close to the shape's edge where it can be: (0.42, 0.42) lies 0.59 from the centre,
    // past a radius of 0.5 yet within the bounding square, so a square drawn for a disc fails. The
    // ring uses its own centre, which tests the hole.
    Vec3 outside;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeTest : public GlRendererTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, EveryMeshKindDrawsItsUnitShape) {
    const ShapeCase& c = GetParam();
    const Camera& camera = LookAtOrigin(c.view);
    AddMesh(c.kind, NewMaterial(Jade));
    Draw();
    EXPECT_TRUE(Near(At(camera, c.inside), Bytes(Jade))) << "inside";
    EXPECT_TRUE(Near(At(camera, c.outside), Bytes(Black))) << "outside";
    // One mesh with one material makes one call; clearing the background is not counted.
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, 1);
}

// Round shapes seen along their axis are discs of radius 0.5: their bounding square's corner is empty.
INSTANTIATE_TEST_SUITE_P(
    MeshKinds, ShapeTest,
    ::testing::Values(ShapeCase{"Sphere", MeshKind::Sphere, View::Above, {0, 0, 0}, {0.42f, 0, 0.42f}},
                      ShapeCase{"Box", MeshKind::Box, View::Above, {0.45f, 0, 0.45f}, {0.55f, 0, 0}},
                      ShapeCase{
                          "Cylinder", MeshKind::Cylinder, View::Above, {0, 0, 0.45f}, {0.42f, 0, 0.42f}},
                      ShapeCase{"Capsule", MeshKind::Capsule, View::Above, {0, 0, 0.45f}, {0.42f, 0, 0.42f}},
                      ShapeCase{"Cone", MeshKind::Cone, View::Above, {0, 0, 0.45f}, {0.42f, 0, 0.42f}},
                      ShapeCase{"Plane", MeshKind::Plane, View::Above, {0.45f, 0, 0.45f}, {0.55f, 0, 0}},
                      ShapeCase{"Quad", MeshKind::Quad, View::Front, {0.45f, 0.45f, 0}, {0.55f, 0, 0}},
                      ShapeCase{"Disc", MeshKind::Disc, View::Above, {0, 0, 0.45f}, {0.42f, 0, 0.42f}},
                      ShapeCase{"Ring", MeshKind::Ring, View::Above, {0.45f, 0, 0}, {0, 0, 0}},
                      ShapeCase{"Arrow", MeshKind::Arrow, View::Above, {0, 0, -0.3f}, {0.4f, 0, -0.3f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

TEST_F(GlRendererTest, OnlyOutsideFacesAreDrawnAndTheSunLightsThemFromAbove) {
    // Seen from above, a lit box shows its sunlit top; from below its shaded bottom. Were the winding
    // the wrong way round, the view from above would show the inside of the bottom face instead.
    Camera& camera = LookAtOrigin(View::Above);
    AddMesh(MeshKind::Box, NewMaterial(Color{}, MaterialShading::Lit));
    Draw();
    const Rgba top = At(camera, Vec3(0.0f));
    // The same camera is moved to the pose of View::Below, because another call to LookAtOrigin
    // would add a second camera to the scene.
    camera.GetTransform().SetPosition(Vec3(0.0f, -5.0f, 0.0f));
    camera.GetTransform().SetRotation(Math::LookRotation(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
    Draw();
    const Rgba bottom = At(camera, Vec3(0.0f));
    // The channels are summed, so the margin of 3 × 60 means the top is brighter by more than 60
    // per channel on average.
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b + 3 * 60);
    EXPECT_GT(bottom.r + bottom.g + bottom.b, 0) << "ambient light reaches faces turned from the sun";
}

TEST_F(GlRendererTest, CamerasDrawOnlyTheLayersInTheirCullingMask) {
    Camera& camera = LookAtOrigin(View::Above);
    MeshRenderer& box = AddMesh(MeshKind::Box, NewMaterial(Jade));
    box.Owner().SetLayer(5);
    // Every bit but the box's is set, so layer 5 alone is left out.
    camera.SetCullingMask(~(1u << 5));
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Bytes(Black)));
    // The opposite mask shows the same box, which proves that the black pixel before came from the
    // mask and not from a box that never draws.
    camera.SetCullingMask(1u << 5);
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Bytes(Jade)));
}

// ---- sky and blending -------------------------------------------------------------------------

TEST_F(GlRendererTest, TheSkyIsAVerticalGradientFromTheBottomColourToTheTopColour) {
    Camera& camera = LookAtOrigin(View::Front);
    // Replaces the solid colour clear set by LookAtOrigin; the sky itself comes from the scene's
    // render settings, not from the camera.
    camera.SetClearFlags(CameraClear::Sky);
    Material& sky = NewMaterial(Color{}, MaterialShading::Sky);
    sky.SetTopColor({0.2f, 0.4f, 1.0f, 1.0f});
    sky.SetBottomColor({1.0f, 0.9f, 0.8f, 1.0f});
    GetScene().System<RenderSettings>().SetSkybox(&sky);
    Draw();
    // Pixel rows count upwards from the bottom, so Height − 1 is the top row. The two ends are
    // probed in different columns, as the gradient must not depend on x.
    EXPECT_TRUE(Near(Pixel(10, Height - 1), Bytes(sky.TopColor())));
    EXPECT_TRUE(Near(Pixel(Width - 10, 0), Bytes(sky.BottomColor())));
    const Rgba middle = Pixel(Width / 2, Height / 2);
    // The mean of both colours: red (0.2 + 1.0) / 2 × 255 = 153, green 0.65 × 255 ≈ 166, blue 0.9
    // × 255 ≈ 230. The tolerance of 4 allows for the middle row lying slightly off the exact half.
    EXPECT_TRUE(Near(middle, Rgba{153, 166, 230, 255}, 4)) << "half way between the two";

    // A sky material of another shading fills with its colour; none falls back to the background.
    Material& flat = NewMaterial({0.5f, 0.0f, 0.5f, 1.0f});
    GetScene().System<RenderSettings>().SetSkybox(&flat);
    Draw();
    EXPECT_TRUE(Near(Pixel(10, Height - 1), Bytes(flat.GetColor())));
    // The clear flags still ask for a sky here, so this covers the case where there is none to
    // draw.
    GetScene().System<RenderSettings>().SetSkybox(nullptr);
    Draw();
    EXPECT_TRUE(Near(Pixel(10, Height - 1), Bytes(Black)));
}

TEST_F(GlRendererTest, TranslucentMeshesBlendOverOpaqueOnesWhateverTheirOrderInTheScene) {
    const Camera& camera = LookAtOrigin(View::Above);
    // The translucent disc is created first, yet must be drawn after the floor under it.
    AddMesh(MeshKind::Disc, NewMaterial({1.0f, 0.0f, 0.0f, 0.5f}, MaterialShading::Unlit, true),
            Vec3(0.0f, 0.01f, 0.0f));
    AddMesh(MeshKind::Plane, NewMaterial({1.0f, 1.0f, 1.0f, 1.0f}));
    Draw();
    // Half red over white gives 0.5 × 0 + 0.5 × 255 ≈ 128 in green and blue. Blended over the
    // black background instead, those two channels would be 0.
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Rgba{255, 128, 128, 255}));
    // This point is 0.64 from the centre: outside the disc's radius of 0.5, but inside the plane,
    // which reaches 0.5 along each axis.
    EXPECT_TRUE(Near(At(camera, Vec3(0.45f, 0.0f, 0.45f)), Rgba{255, 255, 255, 255}))
        << "floor beside the disc";
}

// ---- contact shadows --------------------------------------------------------------------------

TEST_F(GlRendererTest, AContactShadowDarkensTheFloorBesideABallAndNowhereElse) {
    const Camera& camera = LookAtOrigin(View::Above);
    MeshRenderer& floor = AddMesh(MeshKind::Plane, NewMaterial({0.8f, 0.8f, 0.8f, 1.0f}));
    // Stretches the unit plane to −2 to 2, so that both probes land on floor and not on the
    // background.
    floor.GetTransform().SetLocalScale(Vec3(4.0f));
    Material& ball = NewMaterial({1.0f, 0.3f, 0.3f, 1.0f}, MaterialShading::Lit);
    // Half scale gives a radius of 0.25, and the centre at height 0.25 makes the ball just touch
    // the floor. The `beside` probe at 0.28 is therefore 0.03 past its outline.
    AddMesh(MeshKind::Sphere, ball, Vec3(0.0f, 0.25f, 0.0f)).GetTransform().SetLocalScale(Vec3(0.5f));
    // Just past the ball's edge, on the side away from the sun, where its shadow falls.
    const Vec3 beside(0.28f, 0.0f, 0.0f), far(-0.9f, 0.0f, -0.9f);

    Draw();
    // Taken before the shadow is switched on, this one reading is the reference for all the later
    // comparisons.
    const Rgba open = At(camera, far);
    EXPECT_TRUE(Near(At(camera, beside), open)) << "no shadow unless the material casts one";

    ball.SetContactShadow(0.6f);
    Draw();
    const Rgba shaded = At(camera, beside);
    // The sum of the channels must fall by more than 60, an average of 20 per channel, so rounding
    // noise cannot pass for a shadow.
    EXPECT_LT(shaded.r + shaded.g + shaded.b, open.r + open.g + open.b - 3 * 20);
    EXPECT_TRUE(Near(At(camera, far), open)) << "the floor away from the ball keeps its colour";
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, 3) << "floor, ball, one call for the shadows";
}

TEST_F(GlRendererTest, ParticlesShowAsSoftDiscsUntilTheyDieInAtMostTwoCalls) {
    const Camera& camera = LookAtOrigin(View::Above);
    SceneObject& o = GetScene().CreateObject("Burst");
    o.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    ParticleEmitter& glow = o.AddComponent<ParticleEmitter>();
    glow.speed = 0.0f;  // all at the centre, one on top of the other
    // Equal start and end values keep the size constant, as with the colour below, so the probes
    // do not depend on the particle's age.
    glow.startSize = glow.endSize = 0.5f;
    glow.startColor = glow.endColor = Color{1.0f, 0.6f, 0.2f, 1.0f};
    glow.lifetime = 0.5f;
    glow.burst = 1;
    SceneObject& beside = GetScene().CreateObject("Dust");
    // Set well aside so that the dust does not cover the glow's probes, while it still adds its
    // own draw call.
    beside.GetTransform().SetPosition(Vec3(0.6f, 0.5f, 0.6f));
    ParticleEmitter& dust = beside.AddComponent<ParticleEmitter>();
    dust.additive = false;
    dust.speed = 0.0f;
    Frames(1);
    glow.Play();
    dust.Play();
    Draw();
    const Rgba centre = At(camera, Vec3(0.0f));
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.r, centre.b + 100) << "in the emitter's colour";
    // With a size of 0.5 the disc's radius is 0.25, so this point is just inside the rim. A
    // hard-edged disc would show its full colour here and exceed the tolerance of 40.
    EXPECT_TRUE(Near(At(camera, Vec3(0.24f, 0.0f, 0.0f)), Bytes(Black), 40)) << "soft: faded at the edge";
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, 2) << "one call per blend mode";
    // Lets the glow's life of 0.5 seconds run out before the last picture.
    Frames(40);
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Bytes(Black))) << "gone once their life is over";
}

// ---- sprites ----------------------------------------------------------------------------------

TEST_F(GlRendererTest, SpritesShowTheirTextureRegionTheRightWayRoundAndMirrored) {
    WriteRedBlueImage("flag.png");
    const Camera& camera = LookAtOrigin(View::Front);
    Sprite& sprite = NewSprite();
    sprite.SetTexture(Texture{"flag.png"});
    sprite.SetSize(Vec2(4.0f, 2.0f));
    sprite.SetPixelsPerUnit(4.0f);  // 1 × 0.5 units, centred
    SpriteRenderer& renderer = AddSprite(sprite);
    // Each probe sits in the middle of one half, since the sprite spans −0.5 to 0.5 across.
    const Vec3 left(-0.25f, 0.0f, 0.0f), right(0.25f, 0.0f, 0.0f);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    Draw();
    EXPECT_TRUE(Near(At(camera, left), red));
    EXPECT_TRUE(Near(At(camera, right), blue));
    // The sprite reaches only 0.25 up from its centre, so 0.3 is just beyond it.
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f, 0.3f, 0.0f)), Bytes(Black))) << "above the sprite's rectangle";

    renderer.SetFlipX(true);
    Draw();
    EXPECT_TRUE(Near(At(camera, left), blue));
    EXPECT_TRUE(Near(At(camera, right), red));

    // Only the right half of the image, tinted half-dark by the renderer.
    renderer.SetFlipX(false);
    // Offset and size are in pixels: the region now starts at column 2 and is 2 wide, which leaves
    // the blue half. At 4 pixels per unit the sprite shrinks to 0.5 × 0.5 units, still centred, so
    // both probes below fall in it.
    sprite.SetOffset(Vec2(2.0f, 0.0f));
    sprite.SetSize(Vec2(2.0f, 2.0f));
    // The tint multiplies the texture: 255 × 0.5 ≈ 128 in blue, and the zero channels stay zero.
    renderer.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    Draw();
    // (Probes keep a texel away from the region's edge, where filtering meets the red half.)
    EXPECT_TRUE(Near(At(camera, Vec3(-0.05f, 0.0f, 0.0f)), Rgba{0, 0, 128, 255}));
    EXPECT_TRUE(Near(At(camera, Vec3(0.1f, 0.0f, 0.0f)), Rgba{0, 0, 128, 255}));
}

TEST_F(GlRendererTest, SpritesDrawBySortingLayerThenOrderNotByDistance) {
    // The list runs from the bottom layer to the top one. It is static state, and it must be set
    // before a renderer is given a layer by name.
    SortingLayers::SetNames({"Back", "Default", "Front"});
    const Camera& camera = LookAtOrigin(View::Front);
    // The return type is spelled out because a deduced one would copy the sprite, and AddSprite
    // would then store the address of a temporary.
    const auto square = [&](Color c) -> Sprite& {
        Sprite& s = NewSprite();
        s.SetColor(c);
        return s;  // 100 × 100 pixels at 100 per unit: one unit square
    };
    // Nearest first, lowest order: drawn under the two behind it.
    SpriteRenderer& near = AddSprite(square({1.0f, 0.0f, 0.0f, 1.0f}), Vec3(0.0f, 0.0f, -1.0f));
    near.SetSortingOrder(1);
    SpriteRenderer& far = AddSprite(square({0.0f, 1.0f, 0.0f, 1.0f}), Vec3(0.0f, 0.0f, 1.0f));
    // Both squares cover the origin, and this one is further from the camera at z = −5. Sorting by
    // distance would leave red on top, so green proves that the order decides.
    far.SetSortingOrder(2);
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Rgba{0, 255, 0, 255}));

    // A later sorting layer wins over any order.
    near.SetSortingLayerName("Front");
    // Far below the other square's order of 2, so only the layer can bring red to the top.
    near.SetSortingOrder(-100);
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Rgba{255, 0, 0, 255}));
}

TEST_F(GlRendererTest, TheTutorialPointerIsADiscWithASoftShadowNotASquare) {
    // Level 1's pointer sprite as shipped, 1.6 units across, on grey so that its shadow shows.
    const std::filesystem::path root = AssetDatabase::Root();
    // The root is shared by the whole process, so the previous one is saved above and put back at
    // the end of the test.
    AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
    Sprite& pointer = AssetDatabase::Load<Sprite>("sprites/tutorial_pointer.json");
    Camera& camera = LookAtOrigin(View::Front);
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    camera.SetBackgroundColor(grey);
    // Divides by the sprite's own width, so the result is 1.6 units wide, reaching 0.8 to each
    // side, whatever its pixel size.
    AddSprite(pointer).GetTransform().SetLocalScale(Vec3(1.6f / pointer.WorldSize().x));
    Draw();
    EXPECT_TRUE(Near(At(camera, Vec3(0.0f)), Bytes(pointer.GetColor()), 8))
        << "the disc, in the sprite's colour";
    // This corner is 1.02 from the centre, beyond the disc's 0.8 but inside the square. The upper
    // corners are probed because the shadow lies below.
    EXPECT_TRUE(Near(At(camera, Vec3(0.72f, 0.72f, 0.0f)), Bytes(grey), 12))
        << "its square's corner is empty";
    EXPECT_TRUE(Near(At(camera, Vec3(-0.72f, 0.72f, 0.0f)), Bytes(grey), 12));
    // Below the disc but still in view, as the picture ends at −1.
    const Rgba below = At(camera, Vec3(0.0f, -0.9f, 0.0f));
    EXPECT_LT(below.r, Bytes(grey).r - 15) << "a soft shadow just under it";
    EXPECT_GT(below.r, 20) << "soft, not solid";
    AssetDatabase::SetRoot(root);  // unloads the pointer; the renderer's handle lets go of it
}

TEST_F(GlRendererTest, AMissingImageStopsWithTheFileNamed) {
    // The camera is not probed, but without one the sprite would not be drawn and its image not
    // asked for.
    LookAtOrigin(View::Front);
    Sprite& sprite = NewSprite();
    sprite.SetTexture(Texture{"sprites/none.png"});
    AddSprite(sprite);
    // Assigning the texture above raises nothing; the error is expected from Draw, when the image
    // is needed. An exception of another type is not caught here and fails the test.
    try {
        Draw();
        FAIL() << "drew a sprite without its image";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sprites/none.png"), std::string::npos) << e.what();
    }
}

TEST_F(GlRendererTest, PreloadingFindsMissingImagesOnInactiveObjectsToo) {
    // A second image that does exist, so the error can only be about the missing one.
    WriteRedBlueImage("present.png");
    Sprite& present = NewSprite();
    present.SetTexture(Texture{"present.png"});
    AddSprite(present);
    Sprite& missing = NewSprite();
    missing.SetTexture(Texture{"levels/later.png"});
    SceneObject& level = GetScene().CreateObject("Level 2");
    AddSprite(missing).GetTransform().SetParent(&level.GetTransform());
    // Only the parent is switched off; the sprite under it is inactive through its parent, as in a
    // level not yet reached.
    level.SetActive(false);
    try {
        // Called without a camera or a Draw, so the missing image is found by walking the scene
        // and not by rendering it.
        platform->Renderer().Preload(GetScene());
        FAIL() << "an image of an inactive level was not looked at";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("levels/later.png"), std::string::npos) << e.what();
    }
}

// ---- scene scale ---------------------------------------------------------------------------------

TEST_F(GlRendererTest, AScaledSceneShowsItsColoursWhereTheFullOneDoesWithOneMoreDrawCall) {
    // Red left of the centre, jade right of it, black above both.
    Camera& camera = LookAtOrigin(View::Front);
    // Unit quads centred at −0.5 and 0.5 meet exactly at x = 0 and reach 0.5 up, so a picture
    // shifted or stretched to the wrong size would move an edge towards a probe.
    AddMesh(MeshKind::Quad, NewMaterial({1.0f, 0.0f, 0.0f, 1.0f}), Vec3(-0.5f, 0.0f, 0.0f));
    AddMesh(MeshKind::Quad, NewMaterial(Jade), Vec3(0.5f, 0.0f, 0.0f));
    Draw();
    // The unscaled count is the baseline for the extra call and for the return to full size at the
    // end.
    const int fullCalls = platform->Renderer().Stats().drawCalls;
    // 0.34 is included because it does not divide the screen evenly, unlike a half or a quarter.
    for (const float scale : {0.5f, 0.34f, 0.25f}) {
        platform->Renderer().SetSceneScale(scale);
        Draw();
        EXPECT_EQ(platform->Renderer().Stats().drawCalls, fullCalls + 1) << "the stretch, at " << scale;
        EXPECT_TRUE(Near(At(camera, Vec3(-0.3f, 0.0f, 0.0f)), Rgba{255, 0, 0, 255})) << scale;
        EXPECT_TRUE(Near(At(camera, Vec3(0.3f, 0.2f, 0.0f)), Bytes(Jade))) << scale;
        EXPECT_TRUE(Near(At(camera, Vec3(0.0f, 0.8f, 0.0f)), Bytes(Black))) << scale;
    }
    // Back to every pixel: drawn straight to the screen again.
    platform->Renderer().SetSceneScale(1.0f);
    Draw();
    EXPECT_EQ(platform->Renderer().Stats().drawCalls, fullCalls);
}

// ---- the demo scene and instancing --------------------------------------------------------------

class DemoTest : public GlRendererTest {
  protected:
    // Starts the app on a fresh demo scene with this many balls and returns the figures of one
    // picture. Afterwards GetScene refers to that scene, so tests add their own objects after this
    // call. The figures come back by value, and a test can compare two runs.
    DrawStats DrawDemo(int balls) {
        auto scene = std::make_unique<Scene>();
        // The demo and the layer take the scene by reference before it is handed over. Moving the
        // unique_ptr leaves the Scene at the same address, so those references stay valid.
        demo_ = std::make_unique<Orrery::Desktop::DemoScene>(*scene, Orrery::Desktop::DemoOptions{balls, ""});
        auto layer = std::make_unique<Layer>(*scene);
        app->Start(std::move(scene), std::move(layer));
        Frames(3);
        Draw();
        return platform->Renderer().Stats();
    }
    // A member, so that the demo lives on after DrawDemo returns, while its scene is still
    // running.
    std::unique_ptr<Orrery::Desktop::DemoScene> demo_;
};

TEST_F(DemoTest, TheDemoShowsSkyFloorAndFlagInTheirColours) {
    DrawDemo(7);
    const Camera* camera = Camera::Main();
    // ASSERT leaves the test here, before the pointer is dereferenced below.
    ASSERT_NE(camera, nullptr);
    const Material* sky = GetScene().System<RenderSettings>().Skybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(Near(Pixel(Width / 2, Height - 1), Bytes(sky->TopColor())));

    // The floor, in an empty stretch beside the start pad: lit mint, green ahead of blue ahead of red.
    const Rgba floor = Pixel(Vec2(camera->WorldToScreenPoint(Vec3(1.2f, 0.0f, -2.0f))));
    // Lighting changes the exact bytes, so only the ranking of the channels and a minimum
    // brightness are checked.
    EXPECT_GT(floor.g, floor.b);
    EXPECT_GT(floor.b, floor.r);
    EXPECT_GT(floor.g, 150);

    // The flag is an unlit plain sprite: exactly its colour.
    const SceneObject* flag = GetScene().Find("Flag");
    ASSERT_NE(flag, nullptr);
    // The point is given in the flag's own space and transformed, so the probe follows the flag if
    // the demo moves it.
    const Vec3 flagCentre = flag->GetTransform().TransformPoint(Vec3(0.4f, -0.25f, 0.0f));
    EXPECT_TRUE(Near(Pixel(Vec2(camera->WorldToScreenPoint(flagCentre))), Rgba{255, 107, 92, 255}));
}

TEST_F(DemoTest, AllBallsOfOneLookAreOneDrawCall) {
    const DrawStats few = DrawDemo(10);
    const DrawStats many = DrawDemo(200);
    // Twenty times the balls must not add a call, since the extra ones are instances within the
    // same calls.
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_EQ(few.spheres, 10);
    EXPECT_GT(many.spheres, 150) << "most of the 200 balls are on screen";
    // Everything but the balls is the same in both runs, so each further visible sphere must
    // account for exactly one further instance.
    EXPECT_EQ(many.instances - few.instances, many.spheres - few.spheres);
}

TEST_F(DemoTest, ASceneDrawnAtAThirdOfTheScreenDrawsWithoutAllocatingToo) {
    platform->SetSceneScale(1.0f / 3.0f);
    DrawDemo(50);
    // Lists and buffers reach their working size in these frames, so their growth is not counted
    // below.
    Frames(30);
    // Confirms that the reduced scale is really in force; otherwise the count would say nothing
    // about the scaled path.
    ASSERT_LT(platform->SceneScale(), 0.5f);
    // Everything up to Stop is counted, the test's own allocations too, so nothing but the
    // measured frames belongs in between.
    Orrery::Testing::AllocationCounter::Start();
    Frames(3);
    Draw();
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
}

TEST_F(DemoTest, ASteadySceneDrawsWithoutAllocating) {
    platform->SetOverlayVisible(true);
    DrawDemo(50);
    // Contact shadows and a stream of particles, both blend modes.
    Material& shadowed = NewMaterial(Jade, MaterialShading::Lit);
    shadowed.SetContactShadow(0.5f);
    AddMesh(MeshKind::Sphere, shadowed, Vec3(0.0f, 0.5f, 0.0f));
    for (const bool additive : {true, false}) {
        ParticleEmitter& stream = GetScene().CreateObject("Stream").AddComponent<ParticleEmitter>();
        stream.additive = additive;
        // A steady rate keeps particles being born and dying during the measured frames, so reuse
        // of their storage is tested too.
        stream.rate = 120.0f;
        stream.emitting = true;
    }
    Frames(30);  // every list has grown to its size, the overlay's glyphs are in its atlas
    // Whole frames: input, the frame loop, drawing with the overlay, reading the picture back, presenting.
    Orrery::Testing::AllocationCounter::Start();
    Frames(3);
    Draw();
    // Even one allocation fails the test: a settled scene has to run entirely on memory it already
    // holds.
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
}

}  // namespace
