// The music on the shipped game scene, as the headless audio device plays it: which loop, how loud, and
// that it holds with the pause. The loops themselves are checked as streams in LoopSynthTest.

#include "game/feedback/MonoMusic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ShippedGameFixture.h"
#include "engine/audio/LoopSynth.h"
#include "engine/content/AssetDatabase.h"
#include "game/feedback/DataMusicLoop.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoGameFlow.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

class MusicTest : public Orrery::Testing::ShippedGameFixture {
  protected:
    MonoMusic& Music() { return *MonoMusic::DefaultOrNull(); }
    /// The current loop's volume on the device.
    float Heard() { return Sound().Volume(Music().CurrentVoice()); }
    /// Long enough for any fade to end.
    void Settle() { Frames(static_cast<int>((Music().crossfadeSeconds + 0.5f) * 60.0f), 1.0 / 60.0); }
    float Full() { return Music().volume * SoundSettings::MusicLevel(); }
};

TEST_F(MusicTest, EachSetOfLevelsPlaysItsLoopAndTheNextFadesInOverTheLast) {
    StartGame();
    struct Case {
        int level;
        const char* loop;
    };
    const Case cases[] = {{0, "music/meadow.json"},   {9, "music/meadow.json"},  {10, "music/tide.json"},
                          {19, "music/tide.json"},    {20, "music/night.json"},  {29, "music/night.json"},
                          {30, "music/glade.json"},   {39, "music/glade.json"},  {40, "music/harbour.json"},
                          {49, "music/harbour.json"}, {50, "music/summit.json"}, {59, "music/summit.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(Music().LoopFor(c.level), nullptr);
        EXPECT_EQ(Music().LoopFor(c.level)->Path(), c.loop);
    }

    // From the start: the first set's loop, fading in.
    Frames(1, 1.0 / 60.0);
    ASSERT_EQ(Music().CurrentLoop(), Music().LoopFor(0));
    EXPECT_TRUE(Sound().IsPlaying(Music().CurrentVoice()));
    EXPECT_LT(Heard(), 0.1f * Full());
    Settle();
    EXPECT_NEAR(Heard(), Full(), 1e-4f);
    const AudioVoice first = Music().CurrentVoice();

    // Another set: both sound while one gives way to the other, with their loudness kept.
    Layer().ChooseLevel(12);
    Frames(90, 1.0 / 60.0);
    EXPECT_EQ(Music().CurrentLoop(), Music().LoopFor(12));
    EXPECT_EQ(Music().SoundingCount(), 2);
    const float in = Heard(), out = Sound().Volume(first);
    EXPECT_GT(in, 0.0f);
    EXPECT_GT(out, 0.0f);
    EXPECT_NEAR(in * in + out * out, Full() * Full(), 0.02f * Full() * Full());
    Settle();
    EXPECT_EQ(Music().SoundingCount(), 1);
    EXPECT_FALSE(Sound().IsPlaying(first));
    EXPECT_NEAR(Heard(), Full(), 1e-4f);

    // A level of the same set goes on with the same loop.
    const AudioVoice second = Music().CurrentVoice();
    Layer().ChooseLevel(15);
    Frames(10, 1.0 / 60.0);
    EXPECT_EQ(Music().CurrentVoice(), second);
}

TEST_F(MusicTest, TheMusicHoldsWhileTheGameIsPausedAndGoesOnWhereItWas) {
    PlayLevel(0);
    Settle();
    const AudioVoice voice = Music().CurrentVoice();
    MonoGameFlow::Default().Pause();
    const double at = Sound().Position(voice);
    Frames(120, 1.0 / 60.0);
    EXPECT_TRUE(Sound().IsPaused(voice));
    EXPECT_DOUBLE_EQ(Sound().Position(voice), at);
    MonoGameFlow::Default().Resume();
    Frames(60, 1.0 / 60.0);
    EXPECT_FALSE(Sound().IsPaused(voice));
    EXPECT_NEAR(Sound().Position(voice), at + 1.0, 0.02);
    EXPECT_EQ(Music().CurrentVoice(), voice) << "the same loop goes on, not a new one";
}

TEST_F(MusicTest, ItsVolumeFollowsTheMusicSettingAndTheMuteButNotTheEffects) {
    StartGame();
    Settle();
    SoundSettings::SetMusicVolume(0.5f);
    Frames(1, 1.0 / 60.0);
    EXPECT_NEAR(Heard(), Music().volume * 0.5f, 1e-4f);
    SoundSettings::SetEffectsVolume(0.0f);
    Frames(1, 1.0 / 60.0);
    EXPECT_NEAR(Heard(), Music().volume * 0.5f, 1e-4f);
    SoundSettings::SetMuted(true);
    Frames(1, 1.0 / 60.0);
    EXPECT_EQ(Heard(), 0.0f);
    SoundSettings::SetMuted(false);
    Frames(1, 1.0 / 60.0);
    EXPECT_NEAR(Heard(), Music().volume * 0.5f, 1e-4f) << "unmuted, the chosen volume again";
}

TEST_F(MusicTest, AWinDipsTheMusicUnderTheFanfareAndThenBringsItBack) {
    PlayLevel(0);
    Settle();
    WinCurrentLevel();
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(Heard(), Full() * Music().duckVolume, 1e-4f);
    Frames(static_cast<int>((Music().duckSeconds + 1.5f) * 60.0f), 1.0 / 60.0);
    EXPECT_NEAR(Heard(), Full(), 1e-4f);
}

TEST_F(MusicTest, EveryShippedLoopIsCalmLoudEnoughAndNeverClips) {
    // Every recipe under assets/music, a new one too: composed, played as the device would, measured.
    AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORRERY_ASSETS_DIR) + "/music")) {
        const std::string path = "music/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        const DataMusicLoop& recipe = AssetDatabase::Load<DataMusicLoop>(path);
        EXPECT_GE(recipe.Seconds(), 15.0) << "long enough not to tire";
        EXPECT_LE(recipe.Seconds(), 60.0);
        LoopSynth synth(recipe.Score());
        synth.Prepare(24000);
        std::vector<float> pass(static_cast<std::size_t>(synth.LoopFrames()) * 2);
        synth.Render(pass);  // the first pass begins from silence
        synth.Render(pass);
        double peak = 0.0, energy = 0.0;
        for (const float s : pass) {
            peak = std::max(peak, static_cast<double>(std::abs(s)));
            energy += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(energy / static_cast<double>(pass.size()));
        EXPECT_LT(peak, 0.9);
        EXPECT_GT(rms, 0.05);
        ++count;
    }
    EXPECT_GE(count, 3);
}

}  // namespace
