/*
 * Exercises a shared pool of audio sources through playing, reuse, trimming and clearing.
 * PlaySound takes the first source that is not playing and adds one under the game camera when all
 * are busy. Each tick adds to the idle time of silent sources, and long idle ones are dropped down
 * to a floor of five. The tests steer this by running frames, so clip length and frame time decide
 * what counts as silent.
 */
#include "game/services/ProcessorSoundPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/audio/WavWriter.h"
#include "game/camera_input/MonoCamera.h"
#include "game/services/AudioPlayData.h"

using namespace Orrery::Engine;
using Orrery::Source::AudioPlayData;
using Orrery::Source::MonoCamera;
using Orrery::Source::ProcessorSoundPool;
using Level = ProcessorSoundPool::PoolLevel;

namespace {

class SoundPoolTest : public Orrery::Testing::EngineFixture {
  protected:
    SoundPoolTest() {
        Layer& layer = StartLayer();
        pool = &layer.Add<ProcessorSoundPool>();
        SceneObject& camObject = GetScene().CreateObject("Main Camera");
        // A new source is attached below this camera, so the pool cannot grow until cam is set.
        camObject.AddComponent<MonoCamera>().cam = &camObject.AddComponent<Camera>();
        // 4410 samples at 44100 per second make a clip of 0.1 seconds.
        const std::vector<std::int16_t> tenth(4410, 1000);
        shortClip = AudioClip::FromWav(WavWriter::Encode(tenth, 44100), "short.wav");
    }
    ProcessorSoundPool* pool;
    std::unique_ptr<AudioClip> shortClip;
};

TEST_F(SoundPoolTest, GrowsWhenBusyAndReusesTheFirstSilentSource) {
    AudioSource& a = ProcessorSoundPool::PlaySound(shortClip.get(), 1.0f, Level::Global, false);
    AudioSource& b = ProcessorSoundPool::PlaySound(shortClip.get());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(pool->SoundPool().size(), 2u);
    EXPECT_EQ(a.Owner().Name(), "Sound Pool Item");
    EXPECT_EQ(a.GetTransform().Parent(), &MonoCamera::Default().cam->GetTransform());
    Frames(10);  // the clip lasts a tenth of a second
    EXPECT_FALSE(a.IsPlaying());
    AudioSource& c = ProcessorSoundPool::PlaySound(shortClip.get(), 0.5f, Level::GameLevel, true);
    EXPECT_EQ(&c, &a) << "the first silent source, whatever its level";
    EXPECT_EQ(pool->SoundPool()[0].poolLevel, Level::GameLevel);
    Frames(20);
    EXPECT_TRUE(c.IsPlaying()) << "a looping sound keeps its source busy";
    // The first source is still looping and the second has finished, so the second is reused.
    EXPECT_EQ(&ProcessorSoundPool::PlaySound(shortClip.get()), &b);
}

TEST_F(SoundPoolTest, IdleSourcesAreTrimmedDownToFive) {
    for (int i = 0; i < 7; ++i)
        ProcessorSoundPool::PlaySound(shortClip.get());
    Frames(10);
    // Raises the cap on frame time, so a single frame can stand for 299 or 400 seconds.
    Time::Main().maximumDeltaTime = 400.0f;
    Frames(1, 299.0);
    EXPECT_EQ(pool->SoundPool().size(), 7u);
    // Remembers items 2 to 6, which are expected to move up to places 0 to 4 in the same order.
    std::vector<AudioSource*> last;
    for (std::size_t i = 2; i < 7; ++i)
        last.push_back(pool->SoundPool()[i].audioSource.Get());
    // These two seconds carry the idle time past the limit that 299 seconds had not reached.
    Frames(1, 2.0);
    ASSERT_EQ(pool->SoundPool().size(), 5u) << "the first two go; the pool never drops below five";
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(pool->SoundPool()[i].audioSource.Get(), last[i]);
    ProcessorSoundPool::PlaySound(shortClip.get());
    Frames(1, 0.0);
    EXPECT_EQ(pool->SoundPool()[0].idleTime, 0.0f)
        << "a sound starting resets the idle time at the next tick";
    Frames(1, 400.0);
    EXPECT_EQ(pool->SoundPool().size(), 5u);
}

TEST_F(SoundPoolTest, ClearingByLevelAndAll) {
    ProcessorSoundPool::PlaySound(shortClip.get(), 1.0f, Level::Global, false);
    ProcessorSoundPool::PlaySound(shortClip.get(), 1.0f, Level::GameLevel, false);
    ProcessorSoundPool::PlaySound(shortClip.get(), 1.0f, Level::GameLevel, false);
    pool->ClearPull(Level::GameLevel);
    ASSERT_EQ(pool->SoundPool().size(), 1u);
    EXPECT_EQ(pool->SoundPool()[0].poolLevel, Level::Global);
    // The handle does not keep the object alive, so it can tell afterwards whether clearing the
    // pool destroyed it.
    Handle<SceneObject> holder(pool->SoundPool()[0].audioSource->Owner());
    app.GetLayer()->Dispose();  // the layer disposes of its services: the pool is cleared
    Frames(1);
    EXPECT_TRUE(pool->SoundPool().empty());
    EXPECT_FALSE(holder.Alive());
}

TEST_F(SoundPoolTest, PlayDataSharesSources) {
    AudioPlayData data;
    data.clip = shortClip.get();
    data.loop = true;
    data.Play(Level::GameLevel);
    ASSERT_TRUE(data.clipSource.Alive());
    EXPECT_TRUE(data.clipSource->Loop()) << "looping is applied after the sound starts";
    data.clipSource->Stop();
    // The stopped source is silent again, so the pool hands it out while the record still refers
    // to it.
    AudioSource& other = ProcessorSoundPool::PlaySound(shortClip.get());
    EXPECT_EQ(&other, data.clipSource.Get());
    data.Stop();
    EXPECT_FALSE(other.IsPlaying()) << "stopping the record stops whatever its source plays now";
}

TEST_F(SoundPoolTest, GrowingNeedsTheGameCamera) {
    // The pool is empty here, so the first sound has to create a source and fails without the
    // camera.
    GetScene().DestroyImmediate(MonoCamera::Default().Owner());
    EXPECT_THROW(ProcessorSoundPool::PlaySound(shortClip.get()), EngineError);
}

}  // namespace
