// Whole-scene properties of the 3D physics world's step: the same run twice gives the same result, and
// a busy scene steps without touching the heap once it has warmed up.

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <new>

#include "common/AllocationCounter.h"
#include "common/physics/RollingBallsScene.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Orrery::Engine;
using namespace Orrery::Testing;

namespace {

constexpr float Step = 0.02f;

struct RunSummary {
    std::uint64_t hash = 1469598103934665603ull;
    int triggerEnters = 0;
    int triggerExits = 0;
    int collisions = 0;

    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (v >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

/// 20 driven balls and 20 rolling ones among walls and triggers, stepped `steps` times; every pose and
/// every event goes into the hash.
RunSummary RunScene(int steps) {
    PhysicsWorld w;
    RollingBallsWorld built = BuildRollingBallsWorld(w, MakeRollingBallsScene(40, 10), 20);
    RunSummary out;
    for (int i = 0; i < steps; ++i) {
        DriveBalls(w, built, Step);
        w.Step(Step);
        for (const TriggerEvent& e : w.TriggerEnters())
            out.Add(e.trigger.Key() ^ (e.other.Key() << 1));
        for (const TriggerEvent& e : w.TriggerExits())
            out.Add(e.trigger.Key() ^ (e.other.Key() << 2));
        for (const CollisionEvent& e : w.CollisionEnters()) {
            out.Add(e.collider.Key() ^ (e.other.Key() << 3));
            for (const ContactPoint& c : w.Contacts(e))
                out.Add(c.normal);
        }
        out.triggerEnters += static_cast<int>(w.TriggerEnters().size());
        out.triggerExits += static_cast<int>(w.TriggerExits().size());
        out.collisions += static_cast<int>(w.CollisionEnters().size());
    }
    for (BodyId b : built.balls) {
        out.Add(w.Position(b));
        const Quat q = w.Rotation(b);
        out.Add(Vec3(q.x, q.y, q.z));
        out.Add(q.w);
    }
    return out;
}

TEST(PhysicsStep, SameRunGivesTheSameResult) {
    const RunSummary a = RunScene(500);
    const RunSummary b = RunScene(500);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.collisions, b.collisions);
    // the run is not trivial: balls bounce and cross triggers
    EXPECT_GT(a.collisions, 20);
    EXPECT_GT(a.triggerEnters, 10);
    EXPECT_GT(a.triggerExits, 5);
    EXPECT_NE(RunScene(499).hash, a.hash);
}

void* CountedBulletAlloc(std::size_t size) {
    return ::operator new(size);
}
void CountedBulletFree(void* p) {
    ::operator delete(p);
}

/// Routes Bullet's allocations through operator new while alive, so the allocation counter sees them.
class CountBulletAllocations {
  public:
    CountBulletAllocations() { btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree); }
    ~CountBulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
};

// 50 balls (30 driven, some of them fast, 20 rolling) and two kinematic trigger volumes sweeping across the
// floor, among walls and 10 static triggers: after warming up, a thousand steps with their events allocate
// nothing.
TEST(PhysicsStep, SteadyStateStepsDoNotAllocate) {
    CountBulletAllocations hook;
    PhysicsWorld w;
    const RollingBallsScene scene = MakeRollingBallsScene(50, 10);
    RollingBallsWorld built = BuildRollingBallsWorld(w, scene, 30);
    // every third driven ball at up to three times the usual speed, so its moves are swept
    for (std::size_t i = 0; i < built.drivenVelocity.size(); i += 3)
        built.drivenVelocity[i] *= 3.0f;
    BodyId sweepers[2];
    for (int i = 0; i < 2; ++i) {
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.position = Vec3(0.0f, 0.5f, 3.0f * static_cast<float>(i) - 1.5f);
        sweepers[i] = w.CreateBody(d);
        ColliderDesc c = ColliderDesc::Sphere(1.5f);
        c.trigger = true;
        c.layer = RollingBallsScene::TriggerLayer;
        w.CreateCollider(c, sweepers[i]);
    }
    auto step = [&](int i) {
        DriveBalls(w, built, Step);
        for (int k = 0; k < 2; ++k) {
            const float x = 4.0f * std::sin(0.01f * static_cast<float>(i) + static_cast<float>(k));
            w.MovePosition(sweepers[k], Vec3(x, 0.5f, w.Position(sweepers[k]).z));
        }
        w.Step(Step);
    };
    for (int i = 0; i < 1500; ++i)
        step(i);

    int enters = 0, exits = 0, collisions = 0;
    AllocationCounter::Start();
    for (int i = 1500; i < 2500; ++i) {
        step(i);
        enters += static_cast<int>(w.TriggerEnters().size());
        exits += static_cast<int>(w.TriggerExits().size());
        collisions += static_cast<int>(w.CollisionEnters().size());
    }
    const std::size_t allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(enters, 20);
    EXPECT_GT(exits, 20);
    EXPECT_GT(collisions, 20);
    for (std::size_t i = 0; i < built.drivenVelocity.size(); ++i) {
        const Vec3 p = w.Position(built.balls[i]);
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), scene.halfSize)
            << "driven ball " << i << " left the walls";
    }
}

}  // namespace
