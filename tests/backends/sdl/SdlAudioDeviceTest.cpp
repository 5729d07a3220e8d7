/*
 * Plays generated sounds through SDL_mixer in an otherwise headless engine and checks what the
 * sources and the device report. Tests give a clip to a source in the scene, then run frames while
 * real time passes, since the mixer keeps its own clock: waits end at a deadline, and clip lengths
 * are chosen against the sleeps. The two tests outside the fixture create their devices
 * themselves, as a second open device is refused.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "backends/sdl/audio/SdlAudioDevice.h"
#include "common/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioStream.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

using namespace Orrery::Engine;
using Orrery::Sdl::OpenAudioDevice;
using Orrery::Sdl::SdlAudioDevice;

namespace {

// The length is cut to whole frames and the buffer holds exactly that many: 0.05 s at 8000 Hz is
// 400 frames.
std::unique_ptr<AudioClip> MakeClip(PcmFormat format, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * format.sampleRate);
    std::vector<std::uint8_t> samples(frames * static_cast<std::size_t>(format.BytesPerFrame()));
    // The product is cut to a byte, so the pattern wraps (i = 20 gives 260, stored as 4) and
    // repeats after 256 bytes.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i * 13);
    return std::make_unique<AudioClip>(format, std::move(samples));
}

int WarningsContaining(std::string_view text) {
    int n = 0;
    for (const LogEntry& e : Log::Memory())
        n += e.severity == LogSeverity::Warning && e.line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class SdlAudioTest : public Orrery::Testing::EngineFixture {
  protected:
    SdlAudioTest() : EngineFixture(WithSdlMixer()) {}
    void SetUp() override { StartLayer(); }

    /// The headless bundle with SDL_mixer's output (SDL_AUDIODRIVER=dummy opens one).
    static Orrery::Headless::HeadlessDevices WithSdlMixer() {
        Orrery::Headless::HeadlessDevices devices = Orrery::Headless::MakeDevices();
        devices.devices.audio = std::make_unique<SdlAudioDevice>();
        return devices;
    }

    /// Real sound runs on its own clock: frames run until `done` holds, giving up after a few seconds.
    /// Nothing is measured; the limit only keeps a broken device from hanging the suite.
    template <class F>
    bool FramesUntil(F&& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            // The condition is tested first, so one that holds at the deadline still counts. A
            // timeout comes back as false, so callers must check the result.
            if (std::chrono::steady_clock::now() > giveUp) return false;
            // Sleeping as long as the frame's time step keeps engine time roughly level with the
            // mixer's.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1, 0.005);
        }
        return true;
    }

    // The source gets the clip's address, so a test keeps the clip in a local until the sound has
    // ended or been stopped.
    AudioSource& Source(AudioClip& clip) {
        AudioSource& s = GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
        s.SetClip(&clip);
        return s;
    }
};

TEST_F(SdlAudioTest, OpensOnTheDummyDriverAndPlaysClipsOfEveryFormat) {
    EXPECT_EQ(Audio::Device().Name(), "SDL_mixer on dummy");
    const PcmFormat formats[] = {{8000, 1, 8}, {22050, 2, 8}, {44100, 1, 16}, {48000, 2, 16}};
    // Held by pointer so that a growing vector leaves the clips where they are; the sources point
    // at them.
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::vector<AudioSource*> sources;
    for (const PcmFormat& format : formats) {
        clips.push_back(MakeClip(format, 0.05));
        sources.push_back(&Source(*clips.back()));
        sources.back()->Play();
        EXPECT_TRUE(sources.back()->IsPlaying());
    }
    Frames(1, 0.005);
    EXPECT_EQ(Audio::Device().PlayingCount(), 4);
    // Each ends on its own once its samples have been mixed.
    EXPECT_TRUE(FramesUntil([&] { return Audio::Device().PlayingCount() == 0; }));
    for (AudioSource* s : sources)
        EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SdlAudioTest, LoopingStopAndVolumeReachTheMixer) {
    const auto clip = MakeClip({44100, 1, 16}, 0.02);
    AudioSource& s = Source(*clip);
    s.SetVolume(0.5f);
    // Play, then switch looping on in the same frame: one looping sound starts.
    s.Play();
    s.SetLoop(true);
    Frames(1, 0.005);
    EXPECT_FLOAT_EQ(Audio::Device().Volume(s.Voice()), 0.5f);
    // Five times the clip's 20 ms: a sound that did not loop would be over.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1, 0.005);
    EXPECT_TRUE(s.IsPlaying());

    // Looping off: the sound ends with its pass.
    s.SetLoop(false);
    EXPECT_TRUE(FramesUntil([&] { return !s.IsPlaying(); }));

    // Looping switched on once a single pass has started: it plays on.
    s.Play();
    Frames(1, 0.005);
    s.SetLoop(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1, 0.005);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Audio::Device().PlayingCount(), 0);
}

TEST_F(SdlAudioTest, HeldSoundsWaitForTheApplicationToComeBack) {
    // Long enough that a busy machine cannot finish it before the pause.
    const auto clip = MakeClip({22050, 1, 16}, 0.4);
    AudioSource& s = Source(*clip);
    s.Play();
    Frames(1, 0.005);
    Audio::Device().PauseAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1, 0.005);
    EXPECT_TRUE(s.IsPlaying());
    // Paused while the whole device is held: ResumeAll must not wake a source that was paused on
    // its own.
    s.Pause();
    Audio::Device().ResumeAll();
    Frames(1, 0.005);
    EXPECT_TRUE(s.IsPaused());
    s.UnPause();
    EXPECT_TRUE(FramesUntil([&] { return !s.IsPlaying(); }));
}

TEST_F(SdlAudioTest, AGamePauseHoldsWhatPlaysWhileLaterSoundsPlayOut) {
    const auto clip = MakeClip({22050, 1, 16}, 0.4);
    const auto tick = MakeClip({22050, 1, 16}, 0.02);
    AudioSource& play = Source(*clip);
    AudioSource& panel = Source(*tick);
    play.Play();
    Frames(1, 0.005);
    Audio::Device().HoldPlaying();
    panel.Play();
    EXPECT_TRUE(FramesUntil([&] { return !panel.IsPlaying(); }));
    // Longer than the whole 400 ms clip, so a sound that was not held would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    Frames(1, 0.005);
    EXPECT_TRUE(play.IsPaused());
    Audio::Device().ReleaseHeld();
    EXPECT_TRUE(FramesUntil([&] { return !play.IsPlaying(); }));
}

TEST_F(SdlAudioTest, PitchedSoundsPlayAndEnd) {
    const auto clip = MakeClip({22050, 1, 16}, 0.05);
    std::vector<AudioSource*> sources;
    for (const float pitch : {0.5f, 0.94f, 1.0f, 1.06f, 2.0f}) {
        sources.push_back(&Source(*clip));
        sources.back()->SetPitch(pitch);
        sources.back()->Play();
    }
    Frames(1, 0.005);
    EXPECT_EQ(Audio::Device().PlayingCount(), 5);
    EXPECT_TRUE(FramesUntil([&] { return Audio::Device().PlayingCount() == 0; }));
}

/// Counts what the mixing thread asks of it; its log outlives it.
struct StreamLog {
    // Atomic because the mixing thread writes while the test's thread reads.
    std::atomic<long long> rendered{0};
    std::atomic<bool> destroyed{false};
};
class CountingStream final : public IAudioStream {
  public:
    explicit CountingStream(StreamLog& log) : log_(log) {}
    ~CountingStream() override { log_.destroyed = true; }
    void Prepare(int) override {}
    void Render(std::span<float> stereo) noexcept override {
        // i / 2 is the frame, so both channels get the same value and the sign flips from frame to
        // frame: samples 0 and 1 are 0.25, samples 2 and 3 are -0.25.
        for (std::size_t i = 0; i < stereo.size(); ++i)
            stereo[i] = (i / 2) % 2 == 0 ? 0.25f : -0.25f;
        log_.rendered += static_cast<long long>(stereo.size() / 2);
    }

  private:
    StreamLog& log_;
};

TEST_F(SdlAudioTest, StreamsAreMixedOnTheMixersThreadAndDestroyedAfterTheyStop) {
    IAudioDevice& device = Audio::Device();
    static StreamLog log;  // outlives the device, which destroys a stream left playing
    // Ownership goes to the device, so the test follows the stream through its voice and its log.
    const AudioVoice voice = device.PlayStream(std::make_unique<CountingStream>(log), 0.5f);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_FLOAT_EQ(device.Volume(voice), 0.5f);
    EXPECT_EQ(device.PlayingCount(), 1);
    EXPECT_TRUE(FramesUntil([&] { return log.rendered > 0; }));

    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    // The voice ends at once but the stream's destruction may take longer, so the device is
    // updated until the destructor has set its flag.
    EXPECT_TRUE(FramesUntil([&] {
        device.Update(0.005f);
        return log.destroyed.load();
    }));
}

TEST(SdlAudioDevice, OnlyOneOpensAtATime) {
    SdlAudioDevice first;
    EXPECT_THROW(SdlAudioDevice second, EngineError);
}

// The variable replaces a driver chosen from outside, for the rest of the process. OpenAudioDevice
// must answer the failed opening with a working device, not with an exception.
TEST(SdlAudioDevice, WithoutASoundOutputTheGameRunsSilentlyAfterOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Emptied so the count below is exact: an extra entry of whatever severity fails the test.
    Log::ClearMemory();
    const std::unique_ptr<IAudioDevice> device = OpenAudioDevice();
    EXPECT_EQ(device->Name(), "headless");
    EXPECT_EQ(Log::Memory().size(), 1u);
    EXPECT_EQ(WarningsContaining("the game runs silently"), 1);

    // The headless device plays on with real durations.
    const auto clip = MakeClip({8000, 1, 16}, 0.25);
    const AudioVoice voice = device->Play(*clip, 1.0f, false, 1.0f);
    // No real time passes here: 2000 frames at 8000 Hz are 0.25 s, and two steps of 0.125 s reach
    // that exactly in binary, so the sound ends on the second.
    device->Update(0.125f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Update(0.125f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

}  // namespace
