// orrery-sim: runs the engine headless at a fixed frame time. Until the game content lands it runs a
// small demo of the engine loop and prints one JSON line per simulated second.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/App.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;

namespace {

/// Orbits its object around the origin and reports every second through a routine.
class Orbiter : public CachedBehaviour, public ITick {
    ORRERY_TYPE(Orbiter, CachedBehaviour)
    float radius = 1.0f;
    float speed = 90.0f;
    void Tick(float dt) override {
        angle_ += speed * dt;
        GetTransform().SetPosition(Math::FromEuler({0.0f, angle_, 0.0f}) * Vec3(0.0f, 0.0f, radius));
    }

  protected:
    void Setup() override { StartRoutine(Report()); }

  private:
    Routine Report() {
        for (;;) {
            co_await WaitSeconds{1.0f};
            const Vec3 p = GetTransform().Position();
            std::printf("{\"t\": %.2f, \"frame\": %lld, \"object\": \"%s\", \"x\": %.3f, \"z\": %.3f}\n",
                        Time::Now(), static_cast<long long>(Time::FrameCount()), Owner().Name().c_str(), p.x,
                        p.z);
        }
    }
    float angle_ = 0.0f;
};

}  // namespace

ORRERY_DEFINE_TYPE(Orbiter, "Orrery.Sim.Orbiter") {
    type.Field("radius", &Orbiter::radius);
    type.Field("speed", &Orbiter::speed);
}

int main(int argc, char** argv) {
    double seconds = 5.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: orrery-sim [--seconds S]\n");
            return 0;
        }
    }
    Orrery::Headless::HeadlessPlatform platform;
    App app(platform);
    auto scene = std::make_unique<Scene>();
    auto layer = std::make_unique<Layer>(*scene);
    for (int i = 0; i < 3; ++i) {
        auto& orbiter = scene->CreateObject("planet " + std::to_string(i + 1)).AddComponent<Orbiter>();
        orbiter.radius = 1.0f + static_cast<float>(i);
        orbiter.speed = 90.0f / (1.0f + static_cast<float>(i));
    }
    app.Start(std::move(scene), std::move(layer));
    const double frame = 1.0 / 60.0;
    for (double t = 0.0; t < seconds; t += frame) {
        platform.Advance(frame);
        app.Frame(frame);
    }
    std::printf("{\"type\": \"summary\", \"frames\": %lld, \"t\": %.2f}\n",
                static_cast<long long>(Time::FrameCount()), Time::Now());
    return 0;
}
