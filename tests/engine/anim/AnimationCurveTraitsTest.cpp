/*
 * Checks how curves are read from JSON, either as a list of keys or as a linear or ease preset,
 * and how they behave as fields of a reflected record. Valid texts go through ReadClean, which
 * demands an error-free read and returns the curve. Malformed ones are run from a table against a
 * curve with known content, to show both the exact messages and that the curve is untouched. The
 * last test reads and clones a small record holding a curve.
 */
#include "engine/anim/AnimationCurveTraits.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/RecordingReadContext.h"

using Orrery::Engine::AnimationCurve;
using Orrery::Engine::FieldTraits;
using Orrery::Engine::Keyframe;
using Orrery::Testing::RecordingReadContext;
using Json = nlohmann::json;

namespace {

// For well-formed text only: an error fails the test but still returns the curve, so the caller's
// checks run as well.
AnimationCurve ReadClean(const char* text) {
    RecordingReadContext ctx;
    AnimationCurve curve;
    FieldTraits<AnimationCurve>::Read(curve, Json::parse(text), ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << text << "\n" << testing::PrintToString(ctx.Errors());
    EXPECT_EQ(ctx.Depth(), 0u);
    return curve;
}

TEST(AnimationCurveTraits, PairsGetSmoothTangents) {
    const AnimationCurve curve = ReadClean(R"({"keys": [[0, 0], [1, 2], [3, 2]]})");
    ASSERT_EQ(curve.Length(), 3);
    // A pair gives no tangents, so both sides get the smooth slope: 2 / 1 = 2 at the first key,
    // 2/3 at the middle one and 0 at the last.
    EXPECT_EQ(curve[0], (Keyframe{0.0f, 0.0f, 2.0f, 2.0f}));
    EXPECT_EQ(curve[1].value, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f / 3.0f);
    EXPECT_EQ(curve[2], (Keyframe{3.0f, 2.0f, 0.0f, 0.0f}));

    EXPECT_EQ(ReadClean(R"({"keys": [[1, 5]]})"), (AnimationCurve{{1.0f, 5.0f, 0.0f, 0.0f}}));
}

TEST(AnimationCurveTraits, ObjectKeysTakeGivenTangentsAndFillTheRest) {
    const AnimationCurve curve = ReadClean(R"({"keys": [
        {"time": 0, "value": 0, "out": 4},
        {"time": 1, "value": 1, "in": -1},
        {"time": 2, "value": 3, "in": 0.5, "out": "step"},
        [3, 0]
    ]})");
    ASSERT_EQ(curve.Length(), 4);
    // Only the missing side is filled with the smooth slope. The first key gets in = (1 - 0) / 1 =
    // 1 beside its given 4, and the second gets out = (3 - 0) / (2 - 0) = 1.5 beside its given -1.
    EXPECT_EQ(curve[0], (Keyframe{0.0f, 0.0f, 1.0f, 4.0f}));
    EXPECT_EQ(curve[1], (Keyframe{1.0f, 1.0f, -1.0f, 1.5f}));
    // "step" is stored as an infinite tangent, the form that Evaluate treats as a hold.
    EXPECT_EQ(curve[2], (Keyframe{2.0f, 3.0f, 0.5f, std::numeric_limits<float>::infinity()}));
    EXPECT_EQ(curve.Evaluate(2.5f), 3.0f);  // the step holds
    // Pairs and objects may be mixed in one list; this pair's slope is (0 - 3) / (3 - 2) = -3,
    // even though the segment before it is a step.
    EXPECT_EQ(curve[3], (Keyframe{3.0f, 0.0f, -3.0f, -3.0f}));
}

TEST(AnimationCurveTraits, Presets) {
    // The four numbers are start time, start value, end time, end value, in the order the
    // factories take them.
    EXPECT_EQ(ReadClean(R"({"linear": [0, 1, 2, 5]})"), AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f));
    EXPECT_EQ(ReadClean(R"({"easeInOut": [0.5, 0, 1.5, 1]})"),
              AnimationCurve::EaseInOut(0.5f, 0.0f, 1.5f, 1.0f));
}

TEST(AnimationCurveTraits, MalformedCurvesAreReportedWhereTheyAreAndLeaveTheCurve) {
    struct Case {
        const char* json;
        std::vector<std::string> errors;
    };
    // An error about the curve as a whole has an empty path, so its text starts with the colon.
    // 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38. Several faults can
    // be reported in one read, as with the two bad keys or the two bad preset numbers, though the
    // key with the null "out" is not also reported for its missing time.
    const Case cases[] = {
        {R"(5)",
         {R"(: expected a curve {"keys": [...]}, {"linear": [...]} or {"easeInOut": [...]}, found an integer)"}},
        {R"({})", {R"(: a curve has exactly one of "keys", "linear" or "easeInOut", found 0 members)"}},
        {R"({"keys": [[0, 0]], "linear": [0, 0, 1, 1]})",
         {R"(: a curve has exactly one of "keys", "linear" or "easeInOut", found 2 members)"}},
        {R"({"points": []})", {R"(/points: unknown curve form "points" (known: keys, linear, easeInOut))"}},
        {R"({"keys": 3})", {"/keys: expected an array of keys, found an integer"}},
        {R"({"keys": []})", {"/keys: a curve needs at least one key"}},
        {R"({"keys": [[0, 1], [0, 2]]})", {"/keys/1: key times must increase: 0 follows 0"}},
        {R"({"keys": [[1, 1], [0.5, 2]]})", {"/keys/1: key times must increase: 0.5 follows 1"}},
        {R"({"keys": [[0, 1, 2]]})",
         {R"(/keys/0: expected a key [time, value] or {"time": ..., "value": ...}, found an array)"}},
        {R"({"keys": [[0, 1e39]]})", {"/keys/0: number 1e+39 is out of range"}},
        {R"({"keys": [{"time": 0}]})", {R"(/keys/0: a key needs "time" and "value")"}},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})",
         {R"(/keys/0/slope: unknown key member "slope" (known: time, value, in, out))"}},
        {R"({"keys": [{"time": "a", "value": 1}]})", {"/keys/0/time: expected a number, found a string"}},
        {R"({"keys": [{"time": 0, "value": 1, "in": "flat"}]})",
         {R"(/keys/0/in: expected a tangent (a number or "step"), found a string)"}},
        {R"({"keys": [[0, "a"], {"value": 1, "out": null}]})",
         {R"(/keys/0: expected a key [time, value] or {"time": ..., "value": ...}, found an array)",
          R"(/keys/1/out: expected a tangent (a number or "step"), found null)"}},
        {R"({"linear": [0, 1, 1]})", {"/linear: expected an array [t0, v0, t1, v1], found an array"}},
        {R"({"linear": [0, 1, "x", true]})",
         {"/linear/2: expected a number, found a string", "/linear/3: expected a number, found a boolean"}},
        {R"({"easeInOut": [1, 0, 1, 1]})", {"/easeInOut: the end time 1 must be after the start time 1"}},
    };
    // A non-empty curve, so that clearing or half filling the target would show up in the
    // comparison below.
    const AnimationCurve before = AnimationCurve::Linear(0.0f, 9.0f, 1.0f, 8.0f);
    for (const Case& c : cases) {
        RecordingReadContext ctx;
        // Each case starts from a new copy and a new context, so no errors or changes carry over
        // from the one before.
        AnimationCurve curve = before;
        FieldTraits<AnimationCurve>::Read(curve, Json::parse(c.json), ctx);
        // Unlike a prefix check, this compares whole messages, their number and their order.
        EXPECT_EQ(ctx.Errors(), c.errors) << c.json;
        EXPECT_EQ(ctx.Depth(), 0u) << c.json;
        EXPECT_EQ(curve, before) << c.json;
    }
}

// A record with a curve field: curves read and copy through the reflection table like any field.
struct Arc {
    ORRERY_RECORD(Arc)
    AnimationCurve height;
    float distance = 0.0f;
};

ORRERY_DEFINE_TYPE(Arc, "Orrery.Tests.Arc") {
    // These names serve as the JSON member names and as the keys for FindField.
    type.Field("height", &Arc::height);
    type.Field("distance", &Arc::distance);
}

// Cloning asks the context which object a reference should point to in the copy. This one answers
// with the same object, which is enough here as Arc holds no object references.
class NoRemap final : public Orrery::Engine::CloneContext {
  public:
    Orrery::Engine::Object* Remap(Orrery::Engine::Object* source) const override { return source; }
};

TEST(AnimationCurveTraits, CurveFieldsOfRecordsReadAndClone) {
    RecordingReadContext ctx;
    Arc arc;
    FieldTraits<Arc>::Read(arc, Json::parse(R"({"height": {"easeInOut": [0, 0, 1, 2]}, "distance": 4})"),
                           ctx);
    EXPECT_TRUE(ctx.Errors().empty()) << testing::PrintToString(ctx.Errors());
    // Halfway through an ease from 0 to 2 the value is the midpoint, 1.
    EXPECT_FLOAT_EQ(arc.height.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(Arc::StaticType().FindField("height")->Kind(), "animation curve");

    Arc copy;
    FieldTraits<Arc>::Clone(copy, arc, NoRemap());
    EXPECT_EQ(copy.height, arc.height);

    // Reuses the context, which was checked to be empty above, so the list holds just this read's
    // error. Its path joins the record's field and the curve's member.
    FieldTraits<Arc>::Read(arc, Json::parse(R"({"height": {"linear": [0, 0]}})"), ctx);
    EXPECT_EQ(ctx.Errors(),
              std::vector<std::string>{"/height/linear: expected an array [t0, v0, t1, v1], found an array"});
}

}  // namespace
