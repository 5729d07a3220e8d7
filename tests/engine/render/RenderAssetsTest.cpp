/*
 * Checks that sprites and materials take their values from JSON text and turn down bad ones. Read
 * builds an object, fills it through its type's field table and leaves problems in a recording
 * context, which the tests then compare with the expected messages. Setters called from code
 * behave differently: an invalid pixels-per-unit value throws. The rest checks values derived from
 * the fields, such as a sprite's world size and its local bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/RecordingReadContext.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureTraits.h"

namespace {

using namespace Orrery::Engine;
using Orrery::Testing::RecordingReadContext;
using Json = nlohmann::json;

// Reads content text into a fresh object of T through its reflection table, as the content loader does.
template <class T>
std::unique_ptr<T> Read(const char* text, RecordingReadContext& ctx) {
    auto object = std::make_unique<T>();
    // Malformed JSON makes parse throw, whereas a bad field value is recorded in ctx and the read
    // carries on.
    Detail::ReadFields(T::StaticType(), object.get(), Json::parse(text), ctx);
    // The context must be back at its outermost level, even after a read that rejected a field.
    EXPECT_EQ(ctx.Depth(), 0u);
    return object;
}

TEST(Sprite, ReadsEveryAuthoredField) {
    RecordingReadContext ctx;
    const auto sprite = Read<Sprite>(R"({"texture": "sprites/arrow.png", "color": "#ff000080",
        "size": [64, 32], "offset": [128, 0], "pixelsPerUnit": 32, "pivot": [0, 1],
        "border": [4, 4, 8, 8]})",
                                     ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    EXPECT_TRUE(sprite->HasTexture());
    EXPECT_EQ(sprite->GetTexture().path, "sprites/arrow.png");
    EXPECT_EQ(sprite->GetColor().r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, or about 0.502 of full.
    EXPECT_NEAR(sprite->GetColor().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(sprite->Size(), Vec2(64.0f, 32.0f));
    EXPECT_EQ(sprite->Offset(), Vec2(128.0f, 0.0f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 32.0f);
    EXPECT_EQ(sprite->Pivot(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(sprite->Border(), Vec4(4.0f, 4.0f, 8.0f, 8.0f));
    // Size divided by pixels per unit: 64 / 32 = 2 wide and 32 / 32 = 1 high.
    EXPECT_EQ(sprite->WorldSize(), Vec2(2.0f, 1.0f));
}

TEST(Sprite, PlainRectangleHasNoTexture) {
    RecordingReadContext ctx;
    const auto sprite = Read<Sprite>(R"({"color": [0.2, 0.4, 0.6], "size": [4, 4]})", ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    EXPECT_FALSE(sprite->HasTexture());
    // A colour given with three components is opaque.
    EXPECT_EQ(sprite->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST(Sprite, LocalBoundsFollowThePivot) {
    struct Case {
        Vec2 pivot;
        Vec3 min, max;
    };
    // The sprite is 2 × 1 units and the pivot is a fraction of that size, placed at the local
    // origin. For pivot (1, 0.25) the box runs from -2 to 0 in x and from -0.25 to 0.75 in y.
    const Case cases[] = {
        {{0.5f, 0.5f}, {-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}},
        {{1.0f, 0.25f}, {-2.0f, -0.25f, 0.0f}, {0.0f, 0.75f, 0.0f}},
    };
    Sprite sprite;
    sprite.SetSize({200.0f, 100.0f});
    for (const Case& c : cases) {
        sprite.SetPivot(c.pivot);
        EXPECT_EQ(sprite.LocalBounds(), (Bounds{c.min, c.max})) << c.pivot.x << ", " << c.pivot.y;
    }
}

TEST(Sprite, PixelsPerUnitMustBePositive) {
    Sprite sprite;
    sprite.SetPath("sprites/bad.json");
    // Infinity is positive yet still refused. NaN compares false with everything, so a plain "not
    // above zero" test written as value <= 0 would let it through.
    for (float bad : {0.0f, -10.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        try {
            sprite.SetPixelsPerUnit(bad);
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the other values are still tried.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EngineError& e) {
            // The message has to name the asset's path, which is why one is set above.
            EXPECT_NE(std::string(e.what()).find("sprites/bad.json"), std::string::npos) << e.what();
        }
    }
    // Still the default, so a rejected value leaves the old one in place.
    EXPECT_EQ(sprite.PixelsPerUnit(), 100.0f);
}

TEST(Material, ReadsColourTextureAndSkyGradient) {
    RecordingReadContext ctx;
    const auto lit = Read<Material>(R"({"color": "#336699", "texture": "textures/floor.png"})", ctx);
    // The text names no shading, so this is the default.
    EXPECT_EQ(lit->Shading(), MaterialShading::Lit);
    EXPECT_EQ(lit->GetTexture().path, "textures/floor.png");
    EXPECT_NEAR(lit->GetColor().g, 0x66 / 255.0f, 1e-6f);

    // Uses the same context as the first read, so the error check below covers both. A null
    // texture is valid and means no texture.
    const auto sky = Read<Material>(
        R"({"shading": "Sky", "topColor": [0, 0, 1], "bottomColor": [1, 1, 1], "texture": null})", ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    EXPECT_TRUE(sky->IsSky());
    EXPECT_EQ(sky->TopColor(), (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(sky->BottomColor(), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(sky->GetTexture().Empty());
}

TEST(Material, BadContentIsReportedAtItsField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Every text yields exactly one message, which starts with the path of the offending field.
    const Case cases[] = {
        {R"({"shading": "Glossy"})", "/shading: unknown value \"Glossy\" (known: Lit, Unlit, Sky)"},
        {R"({"texture": 3})", "/texture: expected a texture path, found an integer"},
        {R"({"texture": "..\\up.png"})", "/texture: texture path \"..\\up.png\" must use forward slashes"},
        {R"({"texture": "../up.png"})",
         "/texture: texture path \"../up.png\" must lie inside the assets folder"},
        {R"({"texture": "/etc/up.png"})",
         "/texture: texture path \"/etc/up.png\" must lie inside the assets folder"},
        {R"({"colour": [1, 1, 1]})", "/colour: unknown field \"colour\" of Material"},
    };
    for (const Case& c : cases) {
        // A new context per case keeps errors from one text out of the next comparison.
        RecordingReadContext ctx;
        const auto material = Read<Material>(c.text, ctx);
        EXPECT_EQ(ctx.Errors(), std::vector<std::string>{c.error}) << c.text;
        // A refused path must not be stored in spite of the error.
        EXPECT_TRUE(material->GetTexture().Empty()) << c.text;
    }
    // A dotted file name is not a climb out of the folder.
    RecordingReadContext ctx;
    EXPECT_EQ(Read<Material>(R"({"texture": "a..b/c.png"})", ctx)->GetTexture().path, "a..b/c.png");
    EXPECT_TRUE(ctx.Errors().empty());
}

}  // namespace
