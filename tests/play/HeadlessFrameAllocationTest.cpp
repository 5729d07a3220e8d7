// A whole frame of the shipped game allocates nothing once it is running steadily: balls rolling and
// bouncing off walls and each other in play, the player dragging a force field, particle bursts flying
// and a steady stream of them, no ball spawned or removed during the counted frames.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/EngineFixture.h"
#include "common/GameArena.h"
#include "common/TempDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "game/camera_input/MonoCamera.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"
#include "game/levelgen/MonoLevelMaker.h"

namespace Orrery::Testing {
namespace {

class HeadlessFrameAllocationTest : public EngineFixture {
  protected:
    // The daily and first endless levels are made between frames from the start. Made by wall-clock
    // slices, a busy machine takes more frames for them, and the game's clock runs on meanwhile (into
    // the hint's offer after 30 s, for one): made by pieces of work, they take the same few frames on
    // any machine.
    HeadlessFrameAllocationTest() { Source::MonoLevelMaker::SliceByWork(1 << 16); }
    ~HeadlessFrameAllocationTest() override {
        app.Stop();
        Source::MonoLevelMaker::SliceByWork(0);
    }

    std::vector<Engine::Vec3> Velocities() {
        std::vector<Source::ActorBall*> balls;
        GetScene().FindObjectsOfType(balls);
        std::vector<Engine::Vec3> velocities;
        for (const Source::ActorBall* ball : balls)
            velocities.push_back(ball->velocity);
        return velocities;
    }

    TempDirectory saves;
};

TEST_F(HeadlessFrameAllocationTest, ASteadyFrameOfTheGameAllocatesNothing) {
    GameArena arena(app, saves.Path(), 200);
    Frames(240);  // panels settled, contact pools grown, balls spread over the arena
    // Making a level is no steady frame; wait for it.
    for (int i = 0; i < 6000 && Source::MonoLevelMaker::Default().Busy(); ++i)
        Frames(1);
    ASSERT_FALSE(Source::MonoLevelMaker::Default().Busy());

    // The finger goes down on the first level's field and drags it to and fro.
    Engine::SceneObject& field = *GetScene().Find("Levels/Level 1/Section 0/Field A");
    const Engine::Vec2 grab(
        Source::MonoCamera::Default().cam->WorldToScreenPoint(field.GetTransform().Position()));
    platform.PointerDown(grab);
    const auto drag = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            platform.PointerMove(grab + Engine::Vec2(150.0f * std::sin(0.05f * static_cast<float>(i)), 0.0f));
            Frames(1);
        }
    };
    drag(60);
    ASSERT_EQ(GetScene().FindObjectOfType<Source::MonoPlayerController>()->CurDragging(),
              field.GetComponent<Source::MonoForceField>());
    const std::vector<Engine::Vec3> before = Velocities();
    ASSERT_EQ(before.size(), 200u);

    // Every effect bursting, one streaming too, already once before counting (pools reserved).
    std::vector<Engine::ParticleEmitter*> effects;
    GetScene().FindObjectsOfType(effects);
    ASSERT_FALSE(effects.empty());
    effects.front()->rate = 40.0f;
    effects.front()->emitting = true;
    const auto burstAll = [&] {
        for (Engine::ParticleEmitter* e : effects)
            e->Play();
    };
    burstAll();
    drag(10);

    AllocationCounter::Start();
    for (int i = 0; i < 4; ++i) {
        burstAll();
        drag(30);
    }
    const std::size_t allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_FALSE(effects.front()->Particles().empty()) << "particles were flying while counting";

    const std::vector<Engine::Vec3> after = Velocities();
    ASSERT_EQ(after.size(), before.size()) << "no ball came or went while counting";
    int bounced = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (glm::distance(after[i], before[i]) > 1e-3f) ++bounced;
    EXPECT_GT(bounced, 20) << "the counted frames had their collisions";
}

}  // namespace
}  // namespace Orrery::Testing
