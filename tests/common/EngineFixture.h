#pragma once
// A running application on the headless backend, for tests that need frames. A test that needs other
// devices (another audio device, another text measurer) adjusts the headless bundle and hands it in.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

namespace Orrery::Testing {

class EngineFixture : public ::testing::Test {
  protected:
    explicit EngineFixture(const Headless::HeadlessDeviceOptions& options = {})
        : EngineFixture(Headless::MakeDevices(options)) {}
    explicit EngineFixture(Headless::HeadlessDevices devices)
        : platform(devices.platform), app(std::move(devices.devices)) {
        Engine::Log::ClearMemory();
    }

    /// Starts the app on a fresh scene with a plain layer (or the given one).
    Engine::Layer& StartLayer(std::unique_ptr<Engine::Layer> layer = nullptr) {
        auto scene = std::make_unique<Engine::Scene>();
        Engine::Scene& s = *scene;
        if (!layer) layer = std::make_unique<Engine::Layer>(s);
        Engine::Layer& ref = *layer;
        app.Start(std::move(scene), std::move(layer));
        return ref;
    }

    /// Starts the app on a fresh scene with a layer of type L made for that scene.
    template <class L>
    L& StartLayerOf() {
        auto scene = std::make_unique<Engine::Scene>();
        auto layer = std::make_unique<L>(*scene);
        L& ref = *layer;
        app.Start(std::move(scene), std::move(layer));
        return ref;
    }

    Engine::Scene& GetScene() { return app.GetScene(); }

    /// Runs `count` frames of `seconds` each.
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            platform.Advance(seconds);
            app.Frame(seconds);
        }
    }

    Headless::HeadlessPlatform& platform;
    Engine::App app;
};

}  // namespace Orrery::Testing
