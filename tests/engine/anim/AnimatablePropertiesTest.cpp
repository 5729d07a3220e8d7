/*
 * Checks the registry that maps channel names such as "Tint.color.a" to a property and a lane, and
 * its use by an animation player. Three small components are registered during static
 * initialization with getter and setter lambdas, so the tests find them beside the built-in
 * Transform properties. The first tests cover name lookup, error texts and registration rules. The
 * last one plays a clip over a two-object tree and then repeats it with a component removed. The
 * registry is shared by the tests in the process, so a property added in one remains for the next.
 */
#include "engine/anim/AnimatableProperties.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

using namespace Orrery::Engine;

namespace {

/// Stands for a module's component with a colour (a sprite renderer).
class Tint : public Component {
    ORRERY_TYPE(Tint, Component)
    Color color;
    // Counts setter calls, which shows whether lanes of one colour are gathered into a single
    // write.
    int writes = 0;
};

/// Stands for a module's component with a single animatable value (a canvas group).
class Fader : public Component {
    ORRERY_TYPE(Fader, Component)
    float alpha = 1.0f;
};

/// An interface a game component might expose instead of a concrete type.
class IGlow {
  public:
    virtual ~IGlow() = default;
    virtual float Glow() const = 0;
    virtual void SetGlow(float glow) = 0;
};
class Lamp : public Component, public IGlow {
    ORRERY_TYPE(Lamp, Component)
    float Glow() const override { return glow; }
    void SetGlow(float g) override { glow = g; }
    float glow = 0.0f;
};

}  // namespace

// The empty bodies declare no reflected fields; playback reaches the values through the accessors
// registered below.
ORRERY_DEFINE_TYPE(Tint, "Orrery.Tests.Tint") {}
ORRERY_DEFINE_TYPE(Fader, "Orrery.Tests.Fader") {}
ORRERY_DEFINE_TYPE(Lamp, "Orrery.Tests.Lamp") {}

namespace {

// Registered at start-up, the way the render and UI modules register theirs.
const bool registered = [] {
    AnimatableProperties::AddColor<Tint>(
        "Tint.color", [](const Tint& t) { return t.color; },
        [](Tint& t, Color c) {
            t.color = c;
            ++t.writes;
        });
    AnimatableProperties::AddFloat<Fader>(
        "Fader.alpha", [](const Fader& f) { return f.alpha; }, [](Fader& f, float a) { f.alpha = a; });
    // Registered for the interface, which is not itself a Component, so playback has to reach a
    // Lamp through its second base.
    AnimatableProperties::AddFloat<IGlow>(
        "Lamp.glow", [](const IGlow& g) { return g.Glow(); }, [](IGlow& g, float v) { g.SetGlow(v); });
    // The value only gives the initializer something to store, so that the registrations run
    // before main.
    return true;
}();

TEST(AnimatableProperties, ChannelNamesResolveToALaneOrToEveryLaneOfAUniformProperty) {
    ASSERT_TRUE(registered);
    struct Case {
        const char* name;
        const char* property;
        int lane;
    };
    // A suffix picks a lane by position: x is 0, z is 2, a is 3. A property without lanes, such as
    // Fader.alpha, resolves to lane 0, while localScale without a suffix means all its lanes
    // together.
    const Case cases[] = {
        {"Transform.localPosition.x", "Transform.localPosition", 0},
        {"Transform.localPosition.z", "Transform.localPosition", 2},
        {"Transform.localScale", "Transform.localScale", ChannelTarget::AllLanes},
        {"Transform.localScale.y", "Transform.localScale", 1},
        {"Transform.localEulerAngles.y", "Transform.localEulerAngles", 1},
        {"Tint.color.a", "Tint.color", 3},
        {"Tint.color.r", "Tint.color", 0},
        {"Fader.alpha", "Fader.alpha", 0},
        {"Lamp.glow", "Lamp.glow", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelTarget target = AnimatableProperties::Resolve(c.name);
        ASSERT_NE(target.property, nullptr);
        EXPECT_EQ(target.property->Name(), c.property);
        EXPECT_EQ(target.lane, c.lane);
        // The target must be able to rebuild the exact channel name it was resolved from, with no
        // suffix added for a uniform or single-value property.
        EXPECT_EQ(target.Name(), c.name);
    }
    EXPECT_EQ(AnimatableProperties::Find("Tint.color")->ComponentName(), "Tint");
}

TEST(AnimatableProperties, BadNamesSayWhatIsWrong) {
    struct Case {
        const char* name;
        const char* message;
    };
    // Only localScale may drop its lane, so the bare position and colour names ask for one. A lane
    // the property does not have, such as .w on a position or .x on a single float, makes the
    // whole name unknown.
    const Case cases[] = {
        {"Transform.localPosition", "\"Transform.localPosition\" needs a lane: .x, .y, .z"},
        {"Tint.color", "\"Tint.color\" needs a lane: .r, .g, .b, .a"},
        {"Transform.localPosition.w", "unknown animatable property \"Transform.localPosition.w\""},
        {"Transform.position.y", "unknown animatable property \"Transform.position.y\""},
        {"Fader.alpha.x", "unknown animatable property \"Fader.alpha.x\""},
        {"", "unknown animatable property \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AnimatableProperties::Resolve(c.name, error));
        // rfind with position 0 matches only at the start, so the message may go on, for example
        // with the list of known properties checked below.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    std::string error;
    AnimatableProperties::Resolve("Nothing.at.all", error);
    EXPECT_NE(error.find("Transform.localScale (.x .y .z or all)"), std::string::npos) << error;
    EXPECT_NE(error.find("Fader.alpha"), std::string::npos) << error;
    // Without an error string to fill, Resolve throws instead of returning an empty target.
    EXPECT_THROW(AnimatableProperties::Resolve("Nothing"), EngineError);
}

TEST(AnimatableProperties, NamesAreUniqueAndQualified) {
    auto add = [](const char* name) {
        AnimatableProperties::AddFloat<Fader>(
            name, [](const Fader& f) { return f.alpha; }, [](Fader& f, float a) { f.alpha = a; });
    };
    // The first name is already taken and the second has no component part before a dot; both are
    // refused before anything is added.
    EXPECT_THROW(add("Fader.alpha"), EngineError);
    EXPECT_THROW(add("alpha"), EngineError);
    // Counted relative to the current size, since the total depends on what else has been
    // registered.
    const auto before = AnimatableProperties::All().size();
    add("Fader.other");
    EXPECT_EQ(AnimatableProperties::All().size(), before + 1);
    // The Transform properties stay in front even though the ones above were registered during
    // static initialization.
    EXPECT_EQ(AnimatableProperties::All().front()->Name(), "Transform.localPosition");
}

class RegisteredPropertyPlayback : public Orrery::Testing::EngineFixture {};

TEST_F(RegisteredPropertyPlayback, ClipsDriveModulePropertiesWithoutThePlayerKnowingThem) {
    SceneObject& root = GetScene().CreateObject("Sign");
    SceneObject& face = GetScene().CreateObject("Face", &root.GetTransform());
    Tint& tint = face.AddComponent<Tint>();
    tint.color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    Fader& fader = root.AddComponent<Fader>();
    Lamp& lamp = root.AddComponent<Lamp>();

    AnimationClip clip;
    clip.SetLength(1.0f);
    // Paths are relative to the player's object: "Face" is its child and the empty path is the
    // object itself.
    clip.AddChannel("Face", "Tint.color.a", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    clip.AddChannel("Face", "Tint.color.g", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip.AddChannel("", "Fader.alpha", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip.AddChannel("", "Lamp.glow", AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 4.0f));
    AnimationPlayer& player = root.AddComponent<AnimationPlayer>();
    player.Play(clip);
    // One frame of 0.25 s samples each line at a quarter of its span: alpha falls from 1 to 0.75,
    // and glow rises from 2 to 2 + 0.25 × 2 = 2.5.
    Frames(1, 0.25);

    EXPECT_FLOAT_EQ(tint.color.a, 0.75f);
    EXPECT_FLOAT_EQ(tint.color.g, 0.25f);
    EXPECT_FLOAT_EQ(tint.color.r, 0.2f);  // lanes no channel drives are left as they are
    EXPECT_FLOAT_EQ(tint.color.b, 0.6f);
    EXPECT_EQ(tint.writes, 1);  // two lanes of one colour: one write
    EXPECT_FLOAT_EQ(fader.alpha, 0.25f);
    EXPECT_FLOAT_EQ(lamp.glow, 2.5f);

    // The component a channel needs is missing: the error names the player, clip, object and property.
    clip.SetPath("anim/sign.json");
    // `tint` dangles from here on. The clip is unchanged, so the next Play must look its
    // components up again to notice the loss.
    face.GetScene().DestroyImmediate(tint);
    try {
        player.Play(clip);
        FAIL() << "a clip whose component is missing must not play";
    } catch (const EngineError& e) {
        EXPECT_STREQ(
            e.what(),
            "AnimationPlayer on \"Sign\": clip \"anim/sign.json\", channel 0: \"Sign/Face\" has no Tint "
            "for \"Tint.color.a\"");
    }
    // The first playback was only 0.25 s into a 1 s clip, so the failed Play also ended what was
    // running.
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
