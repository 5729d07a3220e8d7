/*
 * Drives AudioSource components against the headless audio device, where sound is only bookkeeping
 * and time passes only when a test runs frames. A test plays a source, runs frames of a fixed
 * length, then compares the source's own state with what the device reports for its voice. Because
 * clip lengths are whole numbers of frames, the number of frames until silence tells exactly how
 * much of a sound was left. The last tests cover voice limits, stale voice handles and allocation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessAudioDevice.h"
#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using Orrery::Headless::HeadlessAudioDevice;
using Orrery::Headless::HeadlessDeviceOptions;
using Orrery::Headless::HeadlessDevices;

namespace {

/// Frames of 1/8 s: clip durations below are whole numbers of frames, exactly.
constexpr double Frame = 0.125;

// A silent mono clip of 16-bit samples, two bytes a frame: 0.5 s at 8000 Hz is 4000 frames and
// 8000 bytes. Only the length matters to these tests.
std::unique_ptr<AudioClip> MakeClip(double seconds, int rate = 8000) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    return std::make_unique<AudioClip>(PcmFormat{rate, 1, 16}, std::vector<std::uint8_t>(frames * 2));
}

// Keeps a pointer to the headless device so tests can ask it directly, and offers a half-second
// clip that lasts four test frames.
class AudioSourceTest : public Orrery::Testing::EngineFixture {
  protected:
    explicit AudioSourceTest(const HeadlessDeviceOptions& options = {})
        : AudioSourceTest(Orrery::Headless::MakeDevices(options)) {}
    // The base class is built first and takes the bundle; `audio` names the device itself rather
    // than a slot in the bundle, so its address still holds after the move.
    explicit AudioSourceTest(HeadlessDevices devices)
        : EngineFixture(std::move(devices)), device(&devices.audio) {
        StartLayer();
    }

    // The scene owns the returned source. It is not started, and `clip` may be null for tests of a
    // source with nothing to play.
    AudioSource& Source(AudioClip* clip, bool loop = false, Transform* parent = nullptr) {
        AudioSource& s = GetScene().CreateObject("Speaker", parent).AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(loop);
        return s;
    }
    /// Frames run until `source` stops playing, at most `limit`.
    int FramesUntilSilent(const AudioSource& source, int limit = 100) {
        // Playing is tested before each frame, so a silent source gives 0. A result equal to
        // `limit` means the sound may still be going, as a loop's would be.
        int n = 0;
        while (source.IsPlaying() && n < limit) {
            Frames(1, Frame);
            ++n;
        }
        return n;
    }

    HeadlessAudioDevice* device;
    std::unique_ptr<AudioClip> halfSecond = MakeClip(0.5);
};

/// A device with one voice that may grow to three.
class AudioSourceFewVoicesTest : public AudioSourceTest {
  protected:
    AudioSourceFewVoicesTest() : AudioSourceTest(HeadlessDeviceOptions{.voices = 1, .maxVoices = 3}) {}
};

TEST_F(AudioSourceTest, ASoundEndsAfterItsDurationOfRealTimeWhateverTheTimeScale) {
    // If game time drove the sound, scale 0 would never end it, 0.25 would take sixteen frames and
    // 4 a single one.
    for (const float scale : {1.0f, 0.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        AudioSource& s = Source(halfSecond.get());
        EXPECT_FALSE(s.IsPlaying());
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        // The frame in which the sound starts counts: four frames of 1/8 s play half a second.
        EXPECT_EQ(FramesUntilSilent(s), 4);
        EXPECT_EQ(device->PlayingCount(), 0);
    }
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndEndsItsPassWhenLoopingIsSwitchedOff) {
    AudioSource& s = Source(halfSecond.get(), true);
    s.Play();
    // Ten whole passes of four frames and one frame more, so the loop is stopped in the middle of
    // a pass.
    Frames(41, Frame);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(device->PlayingCount(), 0);

    s.Play();
    Frames(5, Frame);  // 1/8 s into the second pass
    s.SetLoop(false);
    // One of the pass's four frames is already played, so three remain: switching the loop off
    // neither cuts the pass short nor adds another.
    EXPECT_EQ(FramesUntilSilent(s), 3);
}

TEST_F(AudioSourceTest, LoopingSwitchedOnAfterPlayKeepsTheSoundGoing) {
    // How the sound pool starts a looping record: play without looping, then set the flag.
    AudioSource& s = Source(halfSecond.get());
    s.Play();
    s.SetLoop(true);
    // Five times the clip's length, far past the point where a sound started without looping would
    // have ended.
    Frames(20, Frame);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningOnOneVoice) {
    AudioSource& s = Source(halfSecond.get());
    s.Play();
    Frames(3, Frame);
    const AudioVoice first = s.Voice();
    s.Play();
    // A restart gives the source a new voice handle and ends the old one, so handles kept from
    // before Play no longer name the sound.
    EXPECT_NE(s.Voice(), first);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_EQ(device->PlayingCount(), 1);
    // Three frames had been played, so a sound that merely went on would end after one; four shows
    // it began again.
    EXPECT_EQ(FramesUntilSilent(s), 4);

    // A clip that ended plays again in full.
    s.Play();
    EXPECT_EQ(FramesUntilSilent(s), 4);
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsTheSound) {
    // One way to silence a source. The lambdas capture nothing, so they convert to plain function
    // pointers and get all they act on as arguments.
    struct Case {
        const char* what;
        void (*silence)(Scene&, AudioSource&, SceneObject& parent);
    };
    const Case cases[] = {
        {"source disabled", [](Scene&, AudioSource& s, SceneObject&) { s.SetEnabled(false); }},
        {"object deactivated", [](Scene&, AudioSource& s, SceneObject&) { s.Owner().SetActive(false); }},
        {"parent deactivated", [](Scene&, AudioSource&, SceneObject& p) { p.SetActive(false); }},
        {"object destroyed", [](Scene& scene, AudioSource& s, SceneObject&) { scene.Destroy(s.Owner()); }},
        {"parent destroyed", [](Scene& scene, AudioSource&, SceneObject& p) { scene.Destroy(p); }},
        {"source destroyed", [](Scene& scene, AudioSource& s, SceneObject&) { scene.Destroy(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& parent = GetScene().CreateObject("Camera");
        // The sound loops, so only the action under test can end it, not the end of the clip.
        AudioSource& s = Source(halfSecond.get(), true, &parent.GetTransform());
        // Some cases destroy the source or its parent, which leaves the references dangling; the
        // handles tell afterwards what is still alive.
        Handle<AudioSource> handle(s);
        Handle<SceneObject> parentHandle(parent);
        s.Play();
        Frames(1, Frame);
        c.silence(GetScene(), s, parent);
        Frames(1, Frame);
        EXPECT_EQ(device->PlayingCount(), 0);
        if (AudioSource* alive = handle.Get()) {
            EXPECT_FALSE(alive->IsPlaying());
            // Coming back does not resume the sound.
            alive->SetEnabled(true);
            alive->Owner().SetActive(true);
            // Using `parent` is fine here: the source is its child and would have gone with it.
            parent.SetActive(true);
            EXPECT_FALSE(alive->IsPlaying());
        }
        // The scene is shared by all cases, so a parent that survived is removed before the next
        // one.
        if (SceneObject* p = parentHandle.Get()) GetScene().Destroy(*p);
        Frames(1, Frame);
    }
}

TEST_F(AudioSourceTest, ASourceThatCannotPlayWarnsAndStaysSilent) {
    AudioSource& disabled = Source(halfSecond.get());
    disabled.SetEnabled(false);
    disabled.Play();
    EXPECT_FALSE(disabled.IsPlaying());
    EXPECT_TRUE(
        Log::MemoryContains("Speaker (Orrery.Engine.AudioSource): cannot play an audio source that is not "
                            "active and enabled"));

    AudioSource& noClip = Source(nullptr);
    noClip.Play();
    EXPECT_FALSE(noClip.IsPlaying());
    EXPECT_TRUE(Log::MemoryContains("Speaker (Orrery.Engine.AudioSource): Play without a clip"));
    // Both refusals happen before the device is asked, so it has started no sound at all.
    EXPECT_EQ(device->StartedCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingSound) {
    AudioSource& s = Source(halfSecond.get());
    s.SetVolume(0.25f);
    s.Play();
    EXPECT_FLOAT_EQ(device->Volume(s.Voice()), 0.25f);
    // Values outside 0 to 1 are held at the nearer end. NaN needs care of its own, since
    // comparisons with it are false and a plain clamp can let it through; here it becomes 0.
    for (const auto& [set, expected] :
         {std::pair{0.75f, 0.75f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
        s.SetVolume(set);
        EXPECT_FLOAT_EQ(s.Volume(), expected);
        EXPECT_FLOAT_EQ(device->Volume(s.Voice()), expected);
    }
}

TEST_F(AudioSourceTest, APausedSoundHoldsItsPlaceAndGoesOnFromThere) {
    AudioSource& s = Source(halfSecond.get());
    s.Play();
    Frames(2, Frame);
    s.Pause();
    // A paused source reports not playing, so IsPlaying alone cannot tell a pause from an end;
    // IsPaused does.
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    Frames(20, Frame);
    EXPECT_TRUE(s.IsPaused());
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    // Two of four frames were played before the pause, and the twenty paused frames used up none
    // of the rest.
    EXPECT_EQ(FramesUntilSilent(s), 2);

    // Holding the whole device (the application lost focus) keeps sounds playing but still.
    s.Play();
    device->PauseAll();
    Frames(20, Frame);
    // Unlike Pause on a source, PauseAll leaves IsPlaying true, so code waiting for a sound to end
    // keeps waiting while the device is held.
    EXPECT_TRUE(s.IsPlaying());
    device->ResumeAll();
    EXPECT_EQ(FramesUntilSilent(s), 4);
}

TEST_F(AudioSourceTest, PitchSetsTheRateTheNextSoundPlaysAt) {
    // Half a second of clip: a pitch of 2 plays it in two frames of 1/8 s, 0.5 in eight; outside an
    // octave either way the rate is held at the octave.
    struct Case {
        float pitch;
        float kept;
        int frames;
    };
    // The frame count is four divided by the kept pitch: 8 is held at 2 and gives 4 / 2 = 2
    // frames, 0.1 is held at 0.5 and gives 4 / 0.5 = 8.
    const Case cases[] = {
        {1.0f, 1.0f, 4}, {2.0f, 2.0f, 2}, {0.5f, 0.5f, 8}, {8.0f, 2.0f, 2}, {0.1f, 0.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource& s = Source(halfSecond.get());
        s.SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(s.Pitch(), c.kept);
        s.Play();
        EXPECT_EQ(FramesUntilSilent(s), c.frames);
        EXPECT_FLOAT_EQ(device->Played().back().pitch, c.kept);
    }
}

TEST_F(AudioSourceTest, HoldingWhatPlaysLetsLaterSoundsPlayAndReleasesOnlyTheHeld) {
    // The game paused: the sounds of play hold, a panel's sound started afterwards plays out.
    AudioSource& play = Source(halfSecond.get());
    AudioSource& pausedBefore = Source(halfSecond.get());
    AudioSource& panel = Source(halfSecond.get());
    play.Play();
    pausedBefore.Play();
    pausedBefore.Pause();
    // The hold takes in what is playing at this moment. `pausedBefore` is already paused and
    // `panel` has not started, so neither belongs to it.
    device->HoldPlaying();
    panel.Play();
    EXPECT_TRUE(play.IsPaused());
    EXPECT_EQ(FramesUntilSilent(panel), 4);
    EXPECT_TRUE(play.IsPaused());

    device->ReleaseHeld();
    EXPECT_TRUE(play.IsPlaying());
    EXPECT_TRUE(pausedBefore.IsPaused()) << "paused on its own, it waits for its own resume";
    // No frame ran between Play and the hold, so all four frames are still to come.
    EXPECT_EQ(FramesUntilSilent(play), 4);
}

TEST_F(AudioSourceTest, TheDeviceRecordsWhatWasPlayedLatestLast) {
    const auto other = MakeClip(0.25);
    Source(halfSecond.get()).Play();
    AudioSource& quiet = Source(other.get(), true);
    quiet.SetVolume(0.5f);
    quiet.Play();
    const std::vector<HeadlessAudioDevice::PlayRecord> played = device->Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip.Get(), halfSecond.get());
    EXPECT_EQ(played[1].clip.Get(), other.get());
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
    EXPECT_TRUE(played[1].loop);

    // Only the latest are kept.
    AudioSource& again = Source(other.get());
    // With the two sounds above, this makes PlayedKept + 5 records, so the five oldest must go.
    // The half-second clip's record is among them, which is why the front one now names `other`.
    for (std::size_t i = 0; i < HeadlessAudioDevice::PlayedKept + 3; ++i)
        again.Play();
    EXPECT_EQ(device->Played().size(), HeadlessAudioDevice::PlayedKept);
    EXPECT_EQ(device->Played().front().clip.Get(), other.get());
    device->ClearPlayed();
    EXPECT_TRUE(device->Played().empty());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSound) {
    const auto other = MakeClip(1.0);
    AudioSource& s = Source(halfSecond.get());
    s.Play();
    // Setting the clip it already has leaves the sound alone; only a different clip stops it, and
    // the new one does not start by itself.
    s.SetClip(halfSecond.get());
    EXPECT_TRUE(s.IsPlaying());
    s.SetClip(other.get());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(device->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, AuthoredFieldsAreReflectedAndCopiedButTheSoundIsNot) {
    const TypeInfo* type = TypeRegistry::Find("Orrery.Engine.AudioSource");
    ASSERT_NE(type, nullptr);
    // Content names these fields as strings, so renaming one in the reflection data would break
    // its authored values.
    for (const char* field : {"clip", "volume", "loop", "playOnAwake", "enabled"})
        EXPECT_NE(type->FindField(field), nullptr) << field;

    AudioSource& s = Source(halfSecond.get(), true);
    s.SetVolume(0.5f);
    s.Play();
    SceneObject& copy = GetScene().Instantiate(s.Owner());
    const AudioSource& c = *copy.GetComponent<AudioSource>();
    EXPECT_EQ(c.Clip(), halfSecond.get());
    EXPECT_FLOAT_EQ(c.Volume(), 0.5f);
    EXPECT_TRUE(c.Loop());
    EXPECT_FALSE(c.IsPlaying());
    // One sound, the original's: copying a playing source neither starts a second sound nor takes
    // over the first.
    EXPECT_EQ(device->PlayingCount(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWithAuthoredFieldsEachTimeTheSourceIsEnabled) {
    Scene& scene = GetScene();
    // Until EndBuild the enable hooks wait, so the order in which the fields are set does not
    // matter and the sound starts with its final clip and volume.
    scene.BeginBuild();
    AudioSource& s = scene.CreateObject("Ambience").AddComponent<AudioSource>();
    // What the content loader does: fields first, hooks once the whole content is built.
    s.SetClip(halfSecond.get());
    s.SetPlayOnAwake(true);
    s.SetVolume(0.5f);
    EXPECT_FALSE(s.IsPlaying());
    scene.EndBuild();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(device->Volume(s.Voice()), 0.5f);
    // With the flag set, enabling starts the clip again; without it, as in the disabling test
    // above, the source stays silent.
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceFewVoicesTest, WhenEveryVoiceIsBusyTheSoundIsDroppedWithOneWarning) {
    std::vector<AudioSource*> sources;
    // The device grows from one voice to three for the first three sources; the fourth and fifth
    // find none free. Two sounds are dropped, yet the log must hold a single warning.
    for (int i = 0; i < 5; ++i) {
        sources.push_back(&Source(halfSecond.get()));
        sources.back()->Play();
    }
    EXPECT_EQ(device->PlayingCount(), 3);
    EXPECT_EQ(device->VoiceCount(), 3);
    EXPECT_FALSE(sources[3]->IsPlaying());
    EXPECT_FALSE(sources[4]->IsPlaying());
    int warnings = 0;
    for (const LogEntry& e : Log::Memory())
        warnings += e.line.find("voices of the headless device are busy") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);

    // Stop frees the voice at once: the next Play gets it with no frame in between.
    sources[0]->Stop();
    sources[4]->Play();
    EXPECT_TRUE(sources[4]->IsPlaying());
}

TEST_F(AudioSourceTest, AStaleVoiceNeverReachesTheSoundThatReusedItsSlot) {
    AudioSource& a = Source(halfSecond.get());
    AudioSource& b = Source(halfSecond.get());
    a.Play();
    const AudioVoice old = a.Voice();
    Frames(4, Frame);  // a's sound ends and frees its voice
    b.Play();
    // The slot is the same, so an index alone cannot tell the two sounds apart. The calls below
    // with the old handle must be ignored, or they would silence `b`.
    EXPECT_EQ(b.Voice().index, old.index);
    device->Stop(old);
    device->SetVolume(old, 0.0f);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_FLOAT_EQ(device->Volume(b.Voice()), 1.0f);
    EXPECT_FALSE(a.IsPlaying());

    // Nor does a voice reach another device, even where that device plays in the same slot.
    HeadlessAudioDevice other;
    const AudioVoice twin = other.Play(*halfSecond, 1.0f, false, 1.0f);
    // An assertion, because the checks after it prove something only when both devices use the
    // same slot.
    ASSERT_EQ(twin.index, b.Voice().index);
    other.Stop(b.Voice());
    EXPECT_TRUE(other.IsPlaying(twin));
    EXPECT_FALSE(other.IsPlaying(b.Voice()));
}

TEST_F(AudioSourceTest, FramesAllocateNothingInSteadyState) {
    // 24 sources, every third one looping, give a steady mix of sounds that end, restart and are
    // cut off.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 24; ++i)
        sources.push_back(&Source(halfSecond.get(), i % 3 == 0));
    // The work depends only on the frame number and the source's index, so each run does the same.
    // A source plays every 5 frames and sets its volume every 7, a pattern that repeats after 35.
    auto step = [&](int frame) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            AudioSource& s = *sources[i];
            if ((frame + static_cast<int>(i)) % 5 == 0) s.Play();
            if ((frame + static_cast<int>(i)) % 7 == 0) s.SetVolume(0.5f);
            if (i % 4 == 1 && s.IsPlaying() && frame % 3 == 0) s.Stop();
        }
        Frames(1, Frame);
    };
    // Forty frames of warm-up cover that whole pattern, so storage that grows on first use has
    // grown before counting starts.
    for (int f = 0; f < 40; ++f)
        step(f);
    Orrery::Testing::AllocationCounter::Start();
    for (int f = 40; f < 200; ++f)
        step(f);
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
    // Guards against an empty success: each source calls Play 40 times in 200 frames, 960 calls in
    // all, and well over 200 of them must have started a sound.
    EXPECT_GT(device->StartedCount(), 200);
}

}  // namespace
