/*
 * Checks the particle effects that answer game events, using the scene's own emitters found by
 * path under the Effects object. One test causes its events through play, by dropping balls into a
 * receiver; the other raises the catch event directly. The results are read from the live
 * particles and the emitter's colour.
 */
#include "game/level/MonoFeedbackEffects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/SpineFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoTeleport.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The shipped game scene, whose Effects object holds the authored emitters.
class FeedbackEffectsTest : public Orrery::Testing::SpineFixture {
  protected:
    // Set in the constructor so that the asset folder is in place before a test calls StartGame.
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
    // With two required, the first ball shows the receive burst alone and the second shows the
    // completion burst.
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
    // The 60 frames of 0.05 s make 3 s, longer than the particles of either burst live.
    EXPECT_TRUE(received.Particles().empty());
    EXPECT_TRUE(complete.Particles().empty());
}

TEST_F(FeedbackEffectsTest, ATeleportSwirlsAtBothEndsWithParticlesCirclingEachEnd) {
    StartGame();
    SceneObject* object = GetScene().Find("Levels/Level 8/Section 1/Teleport");
    ASSERT_NE(object, nullptr);
    MonoTeleport& teleport = *object->GetComponent<MonoTeleport>();
    ParticleEmitter& swirl = Emitter("Teleport Swirl");
    ASSERT_GT(swirl.swirlRadius, 0.0f);
    // No ball is needed, and the particles appear during this call: the first count below is taken
    // before another frame runs.
    MonoTeleport::OnBallCaught()(teleport);
    // Both on the floor: the exit point itself lies below it.
    const Vec3 entry = teleport.GetTransform().Position(), exit = teleport.pointExit->Position();
    const Vec3 ends[] = {entry, Vec3(exit.x, entry.y, exit.z)};
    const auto countNear = [&](Vec3 end) {
        int near = 0;
        for (const ParticleEmitter::Particle& p : swirl.Particles()) {
            const Vec2 side(p.position.x - end.x, p.position.z - end.z);
            // A particle counts when its horizontal distance from the end is within 0.1 of the
            // swirl radius and it is above the end. With a radius of 0.5, distances between 0.4
            // and 0.6 would pass.
            near += std::abs(glm::length(side) - swirl.swirlRadius) < 0.1f && p.position.y > end.y ? 1 : 0;
        }
        return near;
    };
    for (const Vec3& end : ends)
        EXPECT_EQ(countNear(end), swirl.burst) << "a ring of the burst above the floor around each end";
    // Particles flying straight outward would leave that narrow band, so an unchanged count after
    // 0.2 s means they keep to the circle.
    Frames(10, 0.02);
    for (const Vec3& end : ends)
        EXPECT_EQ(countNear(end), swirl.burst) << "still circling a moment later";
}

}  // namespace
