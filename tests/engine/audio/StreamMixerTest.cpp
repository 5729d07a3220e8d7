// Stream voices as a device mixes them: the test plays the mixing thread's part by calling Mix itself,
// so every pass is known. A fixture stream renders a constant and says when it is destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/StreamMixer.h"
#include "engine/core/Log.h"

using namespace Orrery::Engine;

namespace {

// At 1000 frames a second a pass of 100 frames lasts 0.1 s, so expected positions come out as
// short decimals.
constexpr int Rate = 1000;

// Kept apart from the stream so that a test can still read it once the stream is gone.
struct StreamLog {
    int prepared = 0;
    long long rendered = 0;
    bool destroyed = false;
};

// The output is flat, so a difference between neighbouring mixed samples comes from the mixer's
// gain and not from the sound itself.
class ConstantStream final : public IAudioStream {
  public:
    ConstantStream(float value, StreamLog& log) : value_(value), log_(log) {}
    ~ConstantStream() override { log_.destroyed = true; }
    void Prepare(int sampleRate) override {
        EXPECT_EQ(sampleRate, Rate);
        ++log_.prepared;
    }
    void Render(std::span<float> stereo) noexcept override {
        for (float& s : stereo)
            s = value_;
        // The span interleaves left and right, so half its size is the number of frames: 200
        // floats count as 100.
        log_.rendered += static_cast<long long>(stereo.size() / 2);
    }

  private:
    float value_;
    // The destructor writes here, so the log must outlive the stream.
    StreamLog& log_;
};

class StreamMixerTest : public ::testing::Test {
  protected:
    AudioVoice Play(StreamLog& log, float volume, float value = 0.5f) {
        return mixer.Play(std::make_unique<ConstantStream>(value, log), volume);
    }
    /// One pass of `frames`; the left channel.
    std::vector<float> Pass(int frames = 100) {
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2, 0.0f);
        mixer.Mix(stereo);
        std::vector<float> left;
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }
    /// The largest difference between neighbouring samples of `samples`, and from `before` to the first.
    static float LargestStep(const std::vector<float>& samples, float before) {
        // Starting from the last sample of the previous pass makes a jump at the seam between two
        // passes count as a step too.
        float step = 0.0f;
        for (const float s : samples) {
            step = std::max(step, std::abs(s - before));
            before = s;
        }
        return step;
    }

    /// A log that outlives the mixer, which destroys the streams left at the end of a test.
    StreamLog& NewLog() { return logs.emplace_back(); }

    // A deque keeps references to its elements valid when emplace_back adds more, which a vector
    // does not; streams and tests hold such references. It is declared before the mixer because
    // members are destroyed in reverse order, so the logs are still there when the mixer's last
    // streams write to them.
    std::deque<StreamLog> logs;
    StreamMixer mixer{7, Rate, StreamMixer::Mixing::OnItsOwnThread};
};

TEST_F(StreamMixerTest, StartsVolumeChangesPausesAndStopsGlideWithoutSteps) {
    StreamLog& log = NewLog();
    const AudioVoice voice = Play(log, 1.0f);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(StreamMixer::IsStream(voice));
    // Play has prepared the stream by the time it returns, before the first pass.
    EXPECT_EQ(log.prepared, 1);

    // Each change glides over one pass of 100 frames: no step between samples is larger than a
    // hundredth of the change, and the pass ends on the new level.
    struct Change {
        const char* what;
        void (*apply)(StreamMixer&, AudioVoice);
        float ends;
    };
    // The order matters: each entry glides from the level where the one before it ended. The
    // constant 0.5 at volume 0.5 gives 0.25, and resuming or letting go returns to that 0.25,
    // since the volume outlasts a pause.
    const Change changes[] = {
        {"start", [](StreamMixer&, AudioVoice) {}, 0.5f},
        {"volume down", [](StreamMixer& m, AudioVoice v) { m.SetVolume(v, 0.5f); }, 0.25f},
        {"pause", [](StreamMixer& m, AudioVoice v) { m.Pause(v); }, 0.0f},
        {"resume", [](StreamMixer& m, AudioVoice v) { m.Resume(v); }, 0.25f},
        {"hold all", [](StreamMixer& m, AudioVoice) { m.SetAllHeld(true); }, 0.0f},
        {"let go", [](StreamMixer& m, AudioVoice) { m.SetAllHeld(false); }, 0.25f},
        {"stop", [](StreamMixer& m, AudioVoice v) { m.Stop(v); }, 0.0f},
    };
    float level = 0.0f;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(mixer, voice);
        const std::vector<float> pass = Pass();
        // The bound is a hundredth of the largest change, the start from 0 to 0.5, so 0.005 a
        // sample; the extra 1e-6 allows for float rounding.
        EXPECT_LE(LargestStep(pass, level), 0.5f / 100.0f + 1e-6f);
        EXPECT_NEAR(pass.back(), change.ends, 1e-6f);
        level = pass.back();
    }
    // The pass that finished the stop's glide is enough for the voice to end; no Update has run.
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(StreamMixerTest, AStoppedStreamIsDestroyedOnlyAfterTheMixerLetItGo) {
    StreamLog& log = NewLog();
    const AudioVoice voice = Play(log, 1.0f);
    Pass();
    mixer.Stop(voice);
    mixer.Update(0.1f);
    EXPECT_FALSE(log.destroyed) << "the mixing thread may still be in its pass";
    Pass();
    // The pass only gives the stream up. Destruction waits for the following Update, so it does
    // not happen inside Mix.
    EXPECT_FALSE(log.destroyed);
    mixer.Update(0.1f);
    EXPECT_TRUE(log.destroyed);
    EXPECT_FALSE(mixer.AnySounding());

    // Its slot serves the next stream; the old voice reaches nothing there.
    StreamLog& next = NewLog();
    const AudioVoice again = Play(next, 1.0f);
    // The index is reused but the voices compare unequal, which is how the mixer can ignore calls
    // made with the old one.
    EXPECT_EQ(again.index, voice.index);
    EXPECT_NE(again, voice);
    mixer.SetVolume(voice, 0.0f);
    mixer.Stop(voice);
    EXPECT_TRUE(mixer.IsPlaying(again));
    EXPECT_FLOAT_EQ(mixer.Volume(again), 1.0f);
}

TEST_F(StreamMixerTest, ASilentStreamIsNotRenderedAndHoldsItsPlace) {
    StreamLog& log = NewLog();
    const AudioVoice voice = Play(log, 1.0f);
    Pass();
    mixer.Pause(voice);
    Pass();  // the glide down
    const long long rendered = log.rendered;
    // Two passes of 100 frames at 1000 a second make 0.2 s: the glide down still counts as played
    // time.
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pass().back(), 0.0f);
    EXPECT_EQ(log.rendered, rendered);
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.2);
    EXPECT_TRUE(mixer.IsPaused(voice));
    EXPECT_TRUE(mixer.IsPlaying(voice));

    // A volume of 0 is silent too.
    mixer.Resume(voice);
    // No pass runs between Resume and this call, so the gain has nothing to glide from or to and
    // nothing is rendered.
    mixer.SetVolume(voice, 0.0f);
    Pass();
    EXPECT_EQ(log.rendered, rendered);
}

TEST_F(StreamMixerTest, HoldingPausesWhatPlaysNowAndReleasesOnlyThat) {
    StreamLog& a = NewLog();
    StreamLog& b = NewLog();
    StreamLog& c = NewLog();
    const AudioVoice playing = Play(a, 1.0f);
    const AudioVoice pausedBefore = Play(b, 1.0f);
    mixer.Pause(pausedBefore);
    // Of the three voices this holds only the first: the second was already paused by its own
    // call, and the third does not exist yet.
    mixer.HoldPlaying();
    const AudioVoice startedAfter = Play(c, 1.0f);
    EXPECT_TRUE(mixer.IsPaused(playing));
    EXPECT_FALSE(mixer.IsPaused(startedAfter));
    Pass();
    Pass();
    EXPECT_GT(c.rendered, 0);

    mixer.ReleaseHeld();
    EXPECT_FALSE(mixer.IsPaused(playing));
    EXPECT_TRUE(mixer.IsPaused(pausedBefore));
    EXPECT_FALSE(mixer.IsPaused(startedAfter));
}

TEST_F(StreamMixerTest, EveryVoiceBusyRefusesWithOneWarning) {
    // Drops what was logged earlier, so that the count below covers this test alone.
    Log::ClearMemory();
    for (int i = 0; i < StreamMixer::MaxStreams; ++i)
        EXPECT_TRUE(Play(NewLog(), 1.0f));
    StreamLog& refused = NewLog();
    EXPECT_FALSE(Play(refused, 1.0f));
    EXPECT_FALSE(Play(NewLog(), 1.0f));
    EXPECT_TRUE(refused.destroyed) << "a refused stream is not kept";
    // The refusal comes before Prepare, so a refused stream does no setup work.
    EXPECT_EQ(refused.prepared, 0);
    int warnings = 0;
    for (const LogEntry& e : Log::Memory())
        warnings += e.severity == LogSeverity::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(mixer.Play(nullptr, 1.0f));
}

TEST_F(StreamMixerTest, StreamsAddUpAndLongRequestsAreSplitIntoPasses) {
    StreamLog& a = NewLog();
    // The returned voice is dropped on purpose: a stream plays on without anyone holding its
    // voice.
    Play(a, 1.0f, 0.25f);
    Play(NewLog(), 0.5f, 0.5f);
    // Two full blocks and a rest of 17 frames, so the last pass is a short one.
    const int frames = StreamMixer::MaxBlockFrames * 2 + 17;
    const std::vector<float> mixed = Pass(frames);
    EXPECT_EQ(a.rendered, frames);
    // 0.25 at full volume plus 0.5 at half volume gives 0.5.
    EXPECT_NEAR(mixed.back(), 0.25f + 0.25f, 1e-6f);
}

TEST(StreamMixerWithoutThreadTest, StopsAtOnceAndCountsTimeOnlyWhileSounding) {
    StreamLog log;
    StreamMixer mixer(3, Rate, StreamMixer::Mixing::None);
    const AudioVoice voice = mixer.Play(std::make_unique<ConstantStream>(0.5f, log), 1.0f);
    // Without mixing, Update's seconds move the position. The first and last quarter second count,
    // the paused and the held second do not: 0.25 + 0.25 = 0.5.
    mixer.Update(0.25f);
    mixer.Pause(voice);
    mixer.Update(1.0f);
    mixer.Resume(voice);
    mixer.SetAllHeld(true);
    mixer.Update(1.0f);
    mixer.SetAllHeld(false);
    mixer.Update(0.25f);
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.5);
    EXPECT_EQ(log.rendered, 0);
    mixer.Stop(voice);
    // No pass can be under way here, so Stop destroys the stream itself, with no Update in
    // between.
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(mixer.Position(voice), 0.0);
}

}  // namespace
