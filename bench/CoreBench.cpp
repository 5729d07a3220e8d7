// Engine core figures: ticking many registered behaviours, and creating and destroying objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/core/FieldTraits.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

// Does one multiply and one add per tick, so the figures mostly show the cost of reaching a
// behaviour rather than its own work.
class Spinner : public CachedBehaviour, public ITick {
    ORRERY_TYPE(Spinner, CachedBehaviour)
    void Tick(float dt) override { angle += dt * 90.0f; }
    float angle = 0.0f;
};

}  // namespace

ORRERY_DEFINE_TYPE(Spinner, "Orrery.Bench.Spinner") {}

namespace {

// Each spinner is bound to the layer whose engine the benchmarks tick.
void AddSpinners(Scene& s, Layer& l, int n) {
    for (int i = 0; i < n; ++i)
        s.CreateObject("spinner").AddComponent<Spinner>().Bind(l);
}

/// A running app with a plain layer and `spinners` ticking behaviours.
struct BenchApp {
    // The members below are already built when this body runs, so app is ready to start. The layer
    // is made from a reference to the scene; moving the unique_ptr afterwards leaves the scene at
    // the same address.
    explicit BenchApp(int spinners = 0) {
        auto scene = std::make_unique<Scene>();
        auto layer = std::make_unique<Layer>(*scene);
        AddSpinners(*scene, *layer, spinners);
        app.Start(std::move(scene), std::move(layer));
    }
    // Must stay declared before app, whose initialiser moves the inner devices out of it.
    Orrery::Headless::HeadlessDevices devices = Orrery::Headless::MakeDevices();
    App app{std::move(devices.devices)};
};

// Ticks the layer's engine directly, leaving out the rest of a frame; BM_FrameWithBehaviours runs
// the same load through App::Frame, so the gap between the two is the frame's other work.
void BM_TickBehaviours(benchmark::State& state) {
    BenchApp bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.app.GetLayer()->Engine().Tick(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickBehaviours)->Arg(10000);

void BM_FrameWithBehaviours(benchmark::State& state) {
    BenchApp bench(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bench.app.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000);

void BM_CreateDestroyObjects(benchmark::State& state) {
    // Starts without spinners, so the only ones bound to the layer are the copies made in the
    // loop.
    BenchApp bench;
    App& app = bench.app;
    Layer& l = *app.GetLayer();
    Scene& s = app.GetScene();
    const int n = static_cast<int>(state.range(0));
    Scene templates(Scene::Kind::Template);
    SceneObject& proto = templates.CreateObject("ball");
    // The loop dereferences GetComponent<Spinner>() on each copy without a null check, so the
    // prototype has to carry one.
    proto.AddComponent<Spinner>();
    // Allocated once outside the timed loop; every slot is overwritten in each iteration before it
    // is read.
    std::vector<SceneObject*> made(static_cast<std::size_t>(n));
    for (auto _ : state) {
        // one frame: n copies made and bound, then all destroyed at the frame's end
        for (int i = 0; i < n; ++i) {
            SceneObject& o = l.Pool().Spawn(proto, Vec3(static_cast<float>(i), 0.0f, 0.0f), Math::Identity());
            o.GetComponent<Spinner>()->Bind(l);
            made[static_cast<std::size_t>(i)] = &o;
        }
        for (SceneObject* o : made)
            s.Destroy(*o);
        // Part of the measured work: this frame carries out the destruction, so objects do not
        // pile up from one iteration to the next.
        app.Frame(1.0 / 60.0);
    }
    // An item is one object's full life: spawn, bind and destroy.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateDestroyObjects)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered in the program, including those of other
// sources linked with it.
BENCHMARK_MAIN();
