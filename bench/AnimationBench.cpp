// Tweening and animation figures: one tween pass over many live tweens, one animation pass over many
// players.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

using namespace Orrery::Engine;

namespace {

// Splits the load evenly by kind: of 1000 tweens, 500 write a float through callbacks and 500
// scale an object's transform.
void BM_TweenPass(benchmark::State& state) {
    Scene scene;
    TweenSystem& tweens = TweenSystem::Of(scene);
    const int n = static_cast<int>(state.range(0));
    // Sized once and never resized, because the tween callbacks hold pointers into it.
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        if (i % 2 == 0)
            tweens.FloatTo([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e9f);
        else
            tweens.ScaleTo(scene.CreateObject("ball").GetTransform(), 0.0f, 1e9f);
    }
    for (auto _ : state) {
        scene.RunSystems(FramePhase::AfterUpdate, 1.0f / 60.0f);
        // Makes the compiler treat memory as read here, so the pass's writes are not optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPass)->Arg(1000);

void BM_AnimationPass(benchmark::State& state) {
    Scene scene;
    AnimationClip clip;
    // Looping keeps the one-second curves running however many iterations the benchmark takes.
    clip.SetLoop(true);
    // The first argument matches the name of the child created below; the channel with an empty
    // name has no child to match.
    clip.AddChannel("Spring", "Transform.localPosition.y", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    clip.AddChannel("Spring", "Transform.localScale", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
    clip.AddChannel("", "Transform.localEulerAngles.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 360.0f));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("trampoline");
        scene.CreateObject("Spring", &o.GetTransform());
        o.AddComponent<AnimationPlayer>().Play(clip);
    }
    for (auto _ : state) {
        scene.RunSystems(FramePhase::AfterLateUpdate, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // An item is one player with its three channels, so the rate is players per second, not
    // channels.
    state.SetItemsProcessed(state.iterations() * n);
}
// Two sizes, so that the cost per player can be compared as the count grows tenfold.
BENCHMARK(BM_AnimationPass)->Arg(100)->Arg(1000);

}  // namespace
