#include "game/level/MonoFeedbackEffects.h"

#include <gtest/gtest.h>

#include "common/SpineFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/level/MonoBallReceiver.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The shipped game scene, whose Effects object holds the authored emitters.
class FeedbackEffectsTest : public Orrery::Testing::SpineFixture {
  protected:
    FeedbackEffectsTest() { assets = ORRERY_ASSETS_DIR; }
    ParticleEmitter& Emitter(const char* name) {
        SceneObject* o = GetScene().Find(std::string("Effects/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<ParticleEmitter>();
    }
};

TEST_F(FeedbackEffectsTest, AReceivedBallBurstsInTheReceiversColourAndTheLastOneCompletesTheSection) {
    StartGame();
    Layer().SetPlaying(true);
    StopSpawners();
    Frames(1, 0.02);
    MonoBallReceiver& receiver = *MonoBallReceiver::Current();
    receiver.requireToReceive = 2;
    ParticleEmitter& received = Emitter("Ball Received");
    ParticleEmitter& complete = Emitter("Section Complete");
    EXPECT_TRUE(received.Particles().empty());

    SpawnBall(receiver.GetTransform().Position(), Vec3(0.0f));
    Frames(1, 0.02);
    ASSERT_FALSE(received.Particles().empty());
    EXPECT_TRUE(complete.Particles().empty());
    const Vec3 centre = receiver.GetTransform().Position();
    EXPECT_LT(glm::distance(received.GetTransform().Position(), centre), 0.5f) << "burst at the receiver";
    const Color look = receiver.Owner().GetComponentInChildren<MeshRenderer>()->GetMaterial()->GetColor();
    EXPECT_FLOAT_EQ(received.startColor.r, look.r);
    EXPECT_FLOAT_EQ(received.startColor.b, look.b);

    SpawnBall(receiver.GetTransform().Position(), Vec3(0.0f));
    Frames(1, 0.02);
    EXPECT_FALSE(complete.Particles().empty()) << "the ball that completes the section";

    // Bursts die out; nothing is left to draw.
    Frames(60, 0.05);
    EXPECT_TRUE(received.Particles().empty());
    EXPECT_TRUE(complete.Particles().empty());
}

}  // namespace
