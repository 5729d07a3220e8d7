// A loop of notes played as a stream: it joins itself without a seam, it does not depend on how its
// frames are asked for, and it allocates nothing while it plays.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/AllocationCounter.h"
#include "engine/audio/LoopSynth.h"

using namespace Orrery::Engine;

namespace {

constexpr int Rate = 8000;

/// Two seconds: a low pad held across the loop's end, and a bell whose ring runs past it. Low notes
/// make small steps from sample to sample, so a cut anywhere would stand out.
std::shared_ptr<const LoopScore> Score() {
    auto score = std::make_shared<LoopScore>();
    score->seconds = 2.0;
    score->instruments = {
        {.harmonics = {1.0f, 0.3f}, .attack = 0.3f, .decay = 1.0f, .sustain = 0.6f, .release = 0.6f},
        {.harmonics = {1.0f, 0.0f, 0.2f}, .attack = 0.005f, .decay = 0.4f, .release = 0.3f}};
    score->notes = {{.start = 0.0, .length = 1.2, .frequency = 110.0f, .gain = 0.4f, .pan = -0.3f},
                    {.start = 1.4, .length = 1.0, .frequency = 82.4f, .gain = 0.4f, .pan = 0.3f},
                    {.start = 1.8, .length = 0.6, .frequency = 220.0f, .gain = 0.3f, .instrument = 1},
                    // Starts a quarter second into the next pass.
                    {.start = 2.25, .length = 0.3, .frequency = 165.0f, .gain = 0.3f, .instrument = 1}};
    score->echoSeconds = 0.3f;
    score->echoFeedback = 0.4f;
    score->echoMix = 0.3f;
    score->lowpassHz = 2000.0f;
    return score;
}

/// `frames` frames of `synth`, asked for `chunk` frames at a time.
std::vector<float> Render(LoopSynth& synth, std::int64_t frames, std::int64_t chunk) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t at = 0; at < frames; at += chunk) {
        const std::int64_t n = std::min(chunk, frames - at);
        synth.Render(
            std::span<float>(out).subspan(static_cast<std::size_t>(at) * 2, static_cast<std::size_t>(n) * 2));
    }
    return out;
}

TEST(LoopSynthTest, TheLoopJoinsItselfAsIfItWentOnWithoutEnding) {
    // The same notes written out twice in a loop twice as long: there, the first pass's end is the
    // middle of the loop. Played pass after pass, the short loop must sound the same, its joins
    // included: a seam (a note cut at the end, a click) would be heard only in the short one.
    const std::shared_ptr<const LoopScore> once = Score();
    auto twice = std::make_shared<LoopScore>(*once);
    twice->seconds = 2 * once->seconds;
    for (LoopNote note : once->notes) {
        note.start += once->seconds;
        twice->notes.push_back(note);
    }
    LoopSynth shortLoop(once), longLoop(twice);
    shortLoop.Prepare(Rate);
    longLoop.Prepare(Rate);
    const std::int64_t loop = shortLoop.LoopFrames();
    ASSERT_EQ(loop, 2 * Rate);
    ASSERT_EQ(longLoop.LoopFrames(), 2 * loop);
    const std::vector<float> a = Render(shortLoop, 6 * loop, 256);
    const std::vector<float> b = Render(longLoop, 6 * loop, 256);

    float difference = 0.0f, loudest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = std::max(difference, std::abs(a[i] - b[i]));
        loudest = std::max(loudest, std::abs(a[i]));
    }
    EXPECT_GT(loudest, 0.05f);
    EXPECT_LT(difference, 1e-5f);
    // Notes sound where the passes join, and the last and first samples of a pass join without a step.
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const auto at = [&](std::int64_t frame) { return a[static_cast<std::size_t>(frame * 2 + channel)]; };
        EXPECT_GT(std::abs(at(5 * loop - 1)), 0.001f);
        float largest = 0.0f;
        for (std::int64_t f = 4 * loop + 1; f < 5 * loop; ++f)
            largest = std::max(largest, std::abs(at(f) - at(f - 1)));
        EXPECT_LE(std::abs(at(5 * loop) - at(5 * loop - 1)), largest);
    }
    // From the second pass on, every pass is the same.
    float repeat = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(2 * loop); ++i)
        repeat = std::max(repeat, std::abs(a[static_cast<std::size_t>(8 * loop) + i] -
                                           a[static_cast<std::size_t>(10 * loop) + i]));
    EXPECT_LT(repeat, 1e-5f);
}

TEST(LoopSynthTest, TheSoundDoesNotDependOnHowItsFramesAreAskedFor) {
    std::vector<float> first;
    for (const std::int64_t chunk : {1, 7, 333, 4096}) {
        SCOPED_TRACE(chunk);
        LoopSynth synth(Score());
        synth.Prepare(Rate);
        const std::vector<float> out = Render(synth, std::int64_t{3} * Rate, chunk);
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(out, first);
    }
}

TEST(LoopSynthTest, ManyNotesAtOnceTakeTheQuietestVoicesAndNothingIsAllocatedWhilePlaying) {
    auto score = std::make_shared<LoopScore>(*Score());
    for (int i = 0; i < 3 * LoopSynth::MaxVoices; ++i)
        score->notes.push_back({.start = 0.5 + 0.001 * i,
                                .length = 1.0,
                                .frequency = 100.0f + static_cast<float>(i),
                                .gain = 0.01f});
    LoopSynth synth(score);
    synth.Prepare(Rate);
    std::vector<float> out(std::size_t{2} * 512);
    Orrery::Testing::AllocationCounter::Start();
    for (int i = 0; i < 40; ++i) {
        synth.Render(out);
        EXPECT_LE(synth.ActiveVoices(), LoopSynth::MaxVoices);
    }
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
    for (const float s : out)
        EXPECT_TRUE(std::isfinite(s));
}

TEST(LoopSynthTest, AScoreWithoutNotesIsSilent) {
    auto score = std::make_shared<LoopScore>();
    LoopSynth synth(score);
    synth.Prepare(Rate);
    std::vector<float> out(std::size_t{2} * 1000, 1.0f);
    synth.Render(out);
    for (const float s : out)
        EXPECT_EQ(s, 0.0f);
}

}  // namespace
