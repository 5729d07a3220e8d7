/*
 * These tests pin down the easing curves by calling Evaluate with chosen progress values and
 * comparing the results with numbers worked out by hand. The checks on end points run over a list
 * built from the enum's name table, while checks on shape name their eases one by one, because not
 * every curve is monotone or stays within 0 and 1. The last test reads an ease from JSON by name,
 * where errors are collected in a context object instead of being thrown. No state is shared
 * between the tests.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "common/RecordingReadContext.h"
#include "engine/core/FieldTraits.h"

using Orrery::Engine::Ease;
using Orrery::Engine::EnumNames;
using Orrery::Engine::Evaluate;

namespace {

// Every ease, through its content names (so a value missing from the names shows up here too).
std::vector<Ease> AllEases() {
    // The list follows the name table, so an ease added there is covered by the end point checks
    // without an edit here.
    std::vector<Ease> all;
    for (const auto& entry : EnumNames<Ease>::Entries())
        all.push_back(static_cast<Ease>(entry.value));
    return all;
}

TEST(Ease, StartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(Orrery::Engine::EnumName(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        // Compared exactly, so a formula that ends a rounding error away from 1 fails.
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // outside [0, 1] the progress is clamped
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN is false in every ordered comparison, so a clamp has to handle it deliberately to
        // give the start value.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // and nothing jumps just inside the ends
        EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 1e-3f);
        // A step of 1e-4 may move the value by at most 1e-3, which permits a slope of about 10 at
        // the ends.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 1e-3f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutCubic at 0.25 is 4 × 0.25³ = 0.0625. The In curves mirror the Out curves: InBounce at
    // 0.5 is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},   {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.25f, 0.4726563f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << Orrery::Engine::EnumName(c.ease) << " at " << c.t;
}

TEST(Ease, PolynomialAndSineEasesNeverGoBack) {
    const Ease monotone[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad,
                             Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InSine,
                             Ease::OutSine, Ease::InOutSine};
    for (Ease ease : monotone) {
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Evaluate(ease, static_cast<float>(i) / 1000.0f);
            // Equal neighbours pass, so flat stretches are allowed; the assertion stops at the
            // first step back.
            ASSERT_GE(v, previous) << Orrery::Engine::EnumName(ease) << " at "
                                   << static_cast<float>(i) / 1000.0f;
            previous = v;
        }
    }
}

TEST(Ease, BackOvershootsAndBounceStaysInRange) {
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
        for (Ease bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            EXPECT_GE(Evaluate(bounce, t), 0.0f);
            EXPECT_LE(Evaluate(bounce, t), 1.0f);
        }
    }
    EXPECT_GT(highest, 1.05f);
}

TEST(Ease, ReadsFromContentByName) {
    Orrery::Testing::RecordingReadContext ctx;
    Ease ease = Ease::Linear;
    Orrery::Engine::FieldTraits<Ease>::Read(ease, nlohmann::json("InOutSine"), ctx);
    EXPECT_EQ(ease, Ease::InOutSine);
    EXPECT_TRUE(ctx.Errors().empty());
    EXPECT_EQ(Orrery::Engine::EnumName(Orrery::Engine::DefaultEase), "OutQuad");

    Orrery::Engine::FieldTraits<Ease>::Read(ease, nlohmann::json("Smooth"), ctx);
    // The refused name leaves the value from the first read in place, which differs from both
    // Linear and the default.
    EXPECT_EQ(ease, Ease::InOutSine);
    ASSERT_EQ(ctx.Errors().size(), 1u);
    // Only the start of the list of known names is compared, so eases added at its end do not
    // break this.
    EXPECT_NE(ctx.Errors()[0].find("unknown value \"Smooth\" (known: Linear, InQuad,"), std::string::npos)
        << ctx.Errors()[0];
}

}  // namespace
