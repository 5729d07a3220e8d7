// Whole frames of play in steady state reach the heap not once: fifty balls rolling between walls,
// bouncing off them and off each other, through plain triggers, trampolines and teleports.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/GameFixture.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/level/MonoTeleport.h"
#include "game/level/MonoTrampoline.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;
using Orrery::Testing::AllocationCounter;

namespace {

int enters = 0;

/// A plain trigger that only counts what enters it.
class CountingTrigger : public Behaviour, public ITriggerHandler {
    ORRERY_TYPE(CountingTrigger, Behaviour)
    void OnTriggerEnter(Collider&) override { ++enters; }
};

}  // namespace

ORRERY_DEFINE_TYPE(CountingTrigger, "Orrery.Tests.CountingTrigger") {}

namespace {

constexpr float Half = 10.0f;  // the arena is 20 × 20 inside its walls

class LevelObjectsAllocationTest : public Orrery::Testing::GameFixture {
  protected:
    LevelObjectsAllocationTest() {
        enters = 0;
        Data().ballsReflecting = true;
        for (const Vec3 at : {Vec3(Half + 0.5f, 0, 0), Vec3(-Half - 0.5f, 0, 0)})
            MakeBox("Wall", at, {1, 4, 2 * Half + 2});
        for (const Vec3 at : {Vec3(0, 0, Half + 0.5f), Vec3(0, 0, -Half - 0.5f)})
            MakeBox("Wall", at, {2 * Half + 2, 4, 1});
        idle.SetLength(1.0f);
        idle.SetLoop(true);
        idle.AddChannel("Spring", "Transform.localPosition.y", AnimationCurve::Linear(0, 0, 1, 0.1f));
        enter.SetLength(0.2f);
        enter.AddChannel("Spring", "Transform.localPosition.y", AnimationCurve::Linear(0, 0, 0.2f, -0.2f));
        for (int i = 0; i < 10; ++i) {
            SceneObject& t =
                MakeTrigger("Trigger", {-7.0f + 1.5f * static_cast<float>(i), 0, 6.0f}, {0.8f, 2, 0.8f});
            t.AddComponent<CountingTrigger>();
        }
        // Trampolines throw balls 3 units toward the middle, landing at the height balls roll at.
        for (int i = 0; i < 5; ++i) {
            SceneObject& o =
                MakeTrigger("Trampoline", {-6.0f + 3.0f * static_cast<float>(i), 0, -6.0f}, {1, 2, 1});
            o.GetTransform().SetEulerAngles({0, 72.0f * static_cast<float>(i), 0});
            GetScene().CreateObject("Spring", &o.GetTransform());
            auto& player = o.AddComponent<AnimationPlayer>();
            player.AddClip(idle);
            player.SetDefaultClip(&idle);
            auto& trampoline = o.AddComponent<MonoTrampoline>();
            trampoline.animationPlayer = &player;
            trampoline.animOnEnter = &enter;
            trampoline.curveHeightMove = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
            trampoline.height = 1.5f;
            trampoline.distance = 3.0f;
            trampoline.Bind(Layer());
        }
        // Teleports send balls out at exits in the other half of the arena, sideways along +-Z.
        for (int i = 0; i < 5; ++i) {
            SceneObject& o =
                MakeTrigger("Teleport", {-6.0f + 3.0f * static_cast<float>(i), 0, 0.0f}, {1, 2, 1});
            SceneObject& exit = GetScene().CreateObject("Exit");
            exit.GetTransform().SetPosition({6.0f - 3.0f * static_cast<float>(i), 0, 3.0f});
            exit.GetTransform().SetEulerAngles({i % 2 == 0 ? 90.0f : -90.0f, 0, 0});
            auto& teleport = o.AddComponent<MonoTeleport>();
            teleport.pointExit = &exit.GetTransform();
            teleport.Bind(Layer());
        }
        std::uint32_t seed = 7u;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 50; ++i) {
            const int row = i / 10, column = i % 10;
            const Vec3 at(-9.0f + 1.8f * static_cast<float>(column), 0,
                          -8.5f + 3.6f * static_cast<float>(row));
            const float angle = next() * 2.0f * Math::Pi;
            balls.emplace_back(SpawnBall(at, Vec3(std::cos(angle), 0, std::sin(angle)) * Data().ballSpeed));
        }
        Layer().SetPlaying(true);
    }
    int Alive() const {
        int n = 0;
        for (const auto& b : balls)
            n += b.Alive() && !b->Destroyed() ? 1 : 0;
        return n;
    }

    AnimationClip idle, enter;
    std::vector<Handle<ActorBall>> balls;
};

TEST_F(LevelObjectsAllocationTest, ThousandStepsOfPlayAllocateNothing) {
    Steps(2000);  // every list, pool and free list grows to its working size (40 s of play)
    ASSERT_EQ(Alive(), 50) << "no ball left the arena or was removed";
    const int entersBefore = enters;
    int flying = 0, teleporting = 0;  // steps with a ball on a trampoline, in a teleport
    AllocationCounter::Start();
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        bool flight = false, teleport = false;
        for (const auto& b : balls) {
            flight = flight || !b->move;
            teleport = teleport || b->GetTransform().LocalScale().x < 1.0f;
        }
        flying += flight ? 1 : 0;
        teleporting += teleport ? 1 : 0;
    }
    const std::size_t allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Alive(), 50);
    EXPECT_GT(enters - entersBefore, 50) << "the plain triggers were busy";
    EXPECT_GT(flying, 100);
    EXPECT_GT(teleporting, 100);
}

}  // namespace
