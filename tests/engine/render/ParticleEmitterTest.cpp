// The particle pool: bursts and steady emission within the pool, motion under gravity, death at the
// end of life, size and colour over life, and frames that allocate nothing.

#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "engine/core/ChangeStamp.h"

using namespace Orrery::Engine;

namespace {

class ParticleEmitterTest : public Orrery::Testing::EngineFixture {
  protected:
    // Adds an emitter to the scene of a newly started layer. It sits away from the origin so that
    // a particle born at the origin by mistake would show up in the position checks.
    ParticleEmitter& NewEmitter() {
        StartLayer();
        SceneObject& o = GetScene().CreateObject("Emitter");
        o.GetTransform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
        return o.AddComponent<ParticleEmitter>();
    }
};

TEST_F(ParticleEmitterTest, BurstsFillThePoolAndNoFurther) {
    ParticleEmitter& e = NewEmitter();
    e.maxParticles = 20;
    // The first Play adds 12 particles. The second has room for only 8 of its 12 and stops at the
    // limit of 20.
    e.burst = 12;
    e.Play();
    EXPECT_EQ(e.Particles().size(), 12u);
    e.Play();
    EXPECT_EQ(e.Particles().size(), 20u) << "the second burst fills what room is left";
    for (const ParticleEmitter::Particle& p : e.Particles())
        EXPECT_EQ(p.position, Vec3(1.0f, 2.0f, 3.0f)) << "born at the emitter";
    e.Clear();
    EXPECT_TRUE(e.Particles().empty());
}

TEST_F(ParticleEmitterTest, ParticlesFlyWithinTheConeFallAndDieAtTheEndOfTheirLife) {
    ParticleEmitter& e = NewEmitter();
    e.spread = 30.0f;
    e.speed = 4.0f;
    e.lifetime = 0.5f;
    e.gravity = Vec3(0.0f, -10.0f, 0.0f);
    e.Play();
    // Checked before a frame runs, since gravity would bend the velocities. A direction within 30°
    // of straight up has a dot product with the up axis of at least cos 30°, about 0.866.
    for (const ParticleEmitter::Particle& p : e.Particles()) {
        const float up = glm::dot(glm::normalize(p.velocity), Vec3(0.0f, 1.0f, 0.0f));
        EXPECT_GE(up, std::cos(30.0f * Math::Deg2Rad) - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 4.0f + 1e-4f);
    }
    // Needs the default burst to produce at least one particle, because front() on an empty pool
    // is undefined.
    const float rising = e.Particles().front().velocity.y;
    Frames(1, 0.1);
    EXPECT_NEAR(e.Particles().front().velocity.y, rising - 1.0f, 1e-4f) << "gravity over 0.1 s";
    EXPECT_GT(e.Particles().front().position.y, 2.0f);
    // Together with the frame above this makes 5 × 0.1 s, the whole lifetime.
    Frames(4, 0.1);
    EXPECT_TRUE(e.Particles().empty()) << "dead at 0.5 s";
}

TEST_F(ParticleEmitterTest, ASwirlKeepsItsParticlesCirclingTheAxisWhileGravityLiftsThem) {
    ParticleEmitter& e = NewEmitter();
    e.swirlRadius = 0.5f;
    e.speed = 3.0f;
    e.lifetime = 2.0f;
    e.gravity = Vec3(0.0f, 2.0f, 0.0f);
    e.burst = 8;
    e.Play();
    const Vec3 axis(1.0f, 2.0f, 3.0f);  // the emitter's position, up through it
    // Distance from the vertical axis. Height is left out because gravity changes it while the
    // particles circle.
    const auto radius = [&](const ParticleEmitter::Particle& p) {
        const Vec3 d = p.position - axis;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    std::vector<Vec3> born;
    for (const ParticleEmitter::Particle& p : e.Particles()) {
        EXPECT_NEAR(radius(p), 0.5f, 1e-4f) << "born on the ring";
        // A zero dot product means the velocity is at right angles to the radius, along the ring.
        EXPECT_NEAR(glm::dot(p.velocity, p.position - axis), 0.0f, 1e-4f) << "moving along it";
        born.push_back(p.position);
    }
    Frames(60, 1.0 / 60.0);
    // The loop pairs both lists by index, so the sizes must match first. The 2 s lifetime keeps
    // the particles alive through this one second.
    ASSERT_EQ(e.Particles().size(), born.size());
    for (std::size_t i = 0; i < born.size(); ++i) {
        const ParticleEmitter::Particle& p = e.Particles()[i];
        EXPECT_NEAR(radius(p), 0.5f, 0.05f) << "still circling the axis after a second";
        // From rest, a pull of 2 lifts a particle about ½ × 2 × 1² = 1 unit in a second, so 0.5
        // leaves a margin.
        EXPECT_GT(p.position.y, born[i].y + 0.5f) << "and risen";
    }
}

TEST_F(ParticleEmitterTest, SteadyEmissionFollowsTheRateAcrossShortFrames) {
    ParticleEmitter& e = NewEmitter();
    // At 60 frames a second this is half a particle per frame. The fraction has to carry over
    // between frames; rounding it each time would give 0 or 60 instead of 30.
    e.rate = 30.0f;
    e.lifetime = 10.0f;
    e.emitting = true;
    Frames(60, 1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(e.Particles().size()), 30.0, 1.0);
}

TEST_F(ParticleEmitterTest, SizeAndColourGoFromBirthToDeath) {
    ParticleEmitter& e = NewEmitter();
    e.lifetime = 1.0f;
    e.startSize = 0.4f;
    e.endSize = 0.0f;
    e.startColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    e.endColor = Color{0.0f, 0.0f, 1.0f, 0.0f};
    ParticleEmitter::Particle p;
    // A quarter of the way through life the size is 0.4 + (0 − 0.4) × 0.25 = 0.3. Colour blends in
    // the same proportion, alpha included.
    p.age = 0.25f;
    EXPECT_FLOAT_EQ(e.SizeAt(p), 0.3f);
    const Color c = e.ColorAt(p);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    p.age = 2.0f;
    EXPECT_FLOAT_EQ(e.SizeAt(p), 0.0f) << "past its life it stays at the end";
}

TEST_F(ParticleEmitterTest, LiveParticlesRedrawEveryFrameAndADeadPoolNoLonger) {
    ParticleEmitter& e = NewEmitter();
    e.lifetime = 0.2f;
    // Lets changes caused by the setup happen before the first stamp is read.
    Frames(1);
    std::uint64_t before = ChangeStamp::Current();
    Frames(2);
    EXPECT_EQ(ChangeStamp::Current(), before) << "an idle emitter changes nothing";
    e.Play();
    before = ChangeStamp::Current();
    Frames(1);
    EXPECT_GT(ChangeStamp::Current(), before);
    // These frames must outlast the 0.2 s lifetime so that the pool is empty at the next reading.
    Frames(20);
    before = ChangeStamp::Current();
    Frames(2);
    EXPECT_EQ(ChangeStamp::Current(), before);
}

TEST_F(ParticleEmitterTest, EmittingAndSteppingAllocateNothing) {
    ParticleEmitter& e = NewEmitter();
    e.rate = 100.0f;
    e.emitting = true;
    e.maxParticles = 64;
    // Warm-up frames, so that one-off allocations fall before the counted stretch.
    Frames(2);
    Orrery::Testing::AllocationCounter::Start();
    e.Play();
    Frames(30);
    EXPECT_EQ(Orrery::Testing::AllocationCounter::Stop(), 0u);
}

}  // namespace
