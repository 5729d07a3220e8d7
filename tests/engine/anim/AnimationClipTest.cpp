/*
 * Checks how animation clips are filled, from JSON and from code. The JSON tests go through Read,
 * which parses a text, applies it by way of the clip's type record and returns the collected
 * errors, each starting with the path of the faulty value. They cover a full clip, the length
 * derived when none is given and the reports for malformed channels. The last test adds channels
 * directly, where a bad property throws instead of being collected.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RecordingReadContext.h"
#include "engine/anim/AnimatableProperties.h"
#include "engine/anim/AnimationClipTraits.h"

using namespace Orrery::Engine;
using Orrery::Testing::RecordingReadContext;
using Json = nlohmann::json;

namespace {

/// Reads `text` into `clip` the way the content loader reads an asset: field by field from its type record.
std::vector<std::string> Read(AnimationClip& clip, const char* text) {
    RecordingReadContext ctx;
    Detail::ReadFields(AnimationClip::StaticType(), &clip, Json::parse(text), ctx);
    // A depth of zero means every path segment entered while reading was left again, which must
    // hold on error paths too or later errors would carry a wrong location.
    EXPECT_EQ(ctx.Depth(), 0u);
    return ctx.Errors();
}

TEST(AnimationClipContent, ReadsLengthLoopAndChannels) {
    AnimationClip clip;
    const auto errors = Read(clip, R"({
        "length": 0.5, "loop": true,
        "channels": [
            {"path": "Body/Spring", "property": "Transform.localScale", "curve": {"linear": [0, 1, 0.5, 2]}},
            {"property": "Transform.localPosition.y", "curve": {"keys": [[0, 0], [0.25, 1], [0.5, 0]]}}
        ]})");
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    EXPECT_EQ(clip.Length(), 0.5f);
    EXPECT_TRUE(clip.Loop());
    ASSERT_EQ(clip.Channels().size(), 2u);
    const AnimationChannel& scale = clip.Channels()[0];
    EXPECT_EQ(scale.path, "Body/Spring");
    // Without a lane suffix localScale drives all its lanes with one curve, so the target is
    // compared whole, lane included.
    EXPECT_EQ(scale.target, AnimatableProperties::Resolve("Transform.localScale"));
    EXPECT_EQ(scale.curve, AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 2.0f));
    const AnimationChannel& lift = clip.Channels()[1];
    // A channel without "path" animates the object that plays the clip.
    EXPECT_EQ(lift.path, "");
    EXPECT_EQ(lift.target.Name(), "Transform.localPosition.y");
    EXPECT_EQ(lift.curve.Length(), 3);
}

TEST(AnimationClipContent, WithoutALengthAClipLastsUntilItsLastKey) {
    AnimationClip clip;
    EXPECT_TRUE(Read(clip, R"({"channels": [
        {"property": "Transform.localPosition.x", "curve": {"linear": [0, 0, 0.75, 1]}},
        {"property": "Transform.localPosition.z", "curve": {"linear": [0, 0, 1.5, 1]}}]})")
                    .empty());
    // The longest channel decides: the last keys are at 0.75 and 1.5, so the clip lasts 1.5. A
    // clip with no channels has length 0.
    EXPECT_EQ(clip.Length(), 1.5f);
    EXPECT_FALSE(clip.Loop());
    EXPECT_EQ(AnimationClip().Length(), 0.0f);
}

TEST(AnimationClipContent, BadChannelsAreReportedWhereTheyAre) {
    struct Case {
        const char* channel;
        std::vector<std::string> errors;
    };
    // One bad channel does not stop the reading: the case with "curv" yields an error for the
    // unknown field and another for the empty key list, in that order.
    const Case cases[] = {
        {R"({"property": "Transform.position.y", "curve": {"linear": [0, 0, 1, 1]}})",
         {"/channels/0/property: unknown animatable property \"Transform.position.y\""}},
        {R"({"property": "Transform.localPosition", "curve": {"linear": [0, 0, 1, 1]}})",
         {"/channels/0/property: \"Transform.localPosition\" needs a lane: .x, .y, .z"}},
        {R"({"property": 3, "curve": {"linear": [0, 0, 1, 1]}})",
         {"/channels/0/property: expected a property name such as \"Transform.localPosition.y\", found an "
          "integer"}},
        {R"({"property": "Transform.localScale"})", {"/channels/0: a channel needs \"curve\""}},
        {R"({"curve": {"linear": [0, 0, 1, 1]}})", {"/channels/0: a channel needs \"property\""}},
        {R"({"path": "/Body", "property": "Transform.localScale", "curve": {"linear": [0, 0, 1, 1]}})",
         {"/channels/0/path: \"/Body\" is not a path of object names below the animated object "
          "(\"Body/Spring\")"}},
        {R"({"property": "Transform.localScale", "curv": {}, "curve": {"keys": []}})",
         {"/channels/0/curv: unknown field \"curv\" of AnimationChannel",
          "/channels/0/curve/keys: a curve needs at least one key"}},
        {R"([1, 2])",
         {"/channels/0: expected a channel {\"path\", \"property\", \"curve\"}, found an array"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        AnimationClip clip;
        // Each fragment becomes the only channel of a clip, which is why the expected paths start
        // with /channels/0. The temporary string lives until Read returns, and Read parses it
        // before that.
        const auto errors = Read(clip, (std::string(R"({"channels": [)") + c.channel + "]}").c_str());
        // The counts must agree before the loop below, which indexes both lists by the same i.
        // Only the start of each message is compared, so details may follow.
        ASSERT_EQ(errors.size(), c.errors.size()) << testing::PrintToString(errors);
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
    }
}

TEST(AnimationClipContent, ChannelsMadeInCodeNeedKnownProperties) {
    AnimationClip clip;
    clip.AddChannel("Arm", "Transform.localEulerAngles.z", AnimationCurve::Constant(0.0f, 1.0f, 90.0f));
    // Euler angles need a lane, unlike scale. The throw leaves the clip with just the channel
    // added before it.
    EXPECT_THROW(clip.AddChannel("", "Transform.localEulerAngles", AnimationCurve()), EngineError);
    EXPECT_EQ(clip.Channels().size(), 1u);
    // Until a path is set, messages that name the clip have a placeholder to show.
    EXPECT_EQ(clip.DisplayName(), "(unnamed clip)");
    clip.SetPath("anim/arm.json");
    EXPECT_EQ(clip.DisplayName(), "anim/arm.json");
}

}  // namespace
