/*
 * Checks who owns the engine's device globals: an App takes a bundle of devices, publishes them
 * through Audio, TextMetrics and App::Current, and withdraws them when it is destroyed. Apps nest
 * like a stack, so the tests use inner scopes to end one App and then look at the globals it
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/ui/TextMetrics.h"

using namespace Orrery::Engine;
using Orrery::Headless::HeadlessDevices;
using Orrery::Headless::MakeDevices;

namespace {

TEST(AppDevices, TheAppsDevicesAreTheEnginesForItsLifetimeOnly) {
    {
        HeadlessDevices headless = MakeDevices();
        // The raw pointers are taken before the move, because the bundle's own pointers are handed
        // over to the App.
        const ITextMeasurer* text = headless.devices.text.get();
        const ISceneRenderer* renderer = headless.devices.renderer.get();
        App app(std::move(headless.devices));
        EXPECT_EQ(&Audio::Device(), &headless.audio);
        EXPECT_EQ(&TextMetrics::Measurer(), text);
        EXPECT_EQ(&app.Platform(), &headless.platform);
        EXPECT_EQ(&app.Renderer(), renderer);
    }
    // With no App alive, Active answers null while Device throws, so code that may run without an
    // App has to ask Active.
    EXPECT_EQ(Audio::Active(), nullptr);
    EXPECT_THROW(Audio::Device(), EngineError);
    EXPECT_THROW(TextMetrics::Measurer(), EngineError);
}

TEST(AppDevices, AnAppMadeWhileAnotherLivesGivesItBackItsPlaceAndDevices) {
    HeadlessDevices outer = MakeDevices();
    const ITextMeasurer* text = outer.devices.text.get();
    App app(std::move(outer.devices));
    {
        HeadlessDevices inner = MakeDevices();
        App headless(std::move(inner.devices));
        EXPECT_EQ(App::Current(), &headless);
        EXPECT_EQ(&Audio::Device(), &inner.audio);
    }
    EXPECT_EQ(App::Current(), &app);
    EXPECT_EQ(&Audio::Device(), &outer.audio);
    EXPECT_EQ(&TextMetrics::Measurer(), text);
}

TEST(AppDevices, ABundleWithoutEveryDeviceIsRefusedNamingWhatIsMissing) {
    const struct {
        const char* missing;
        void (*drop)(Devices&);
    } cases[] = {
        {"a platform", [](Devices& d) { d.platform.reset(); }},
        {"a renderer", [](Devices& d) { d.renderer.reset(); }},
        {"an audio device", [](Devices& d) { d.audio.reset(); }},
        {"a text measurer", [](Devices& d) { d.text.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each case starts from a full bundle and drops one device, so the error can only be about
        // that one.
        Devices devices = MakeDevices().devices;
        c.drop(devices);
        try {
            App app(std::move(devices));
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos) << e.what();
        }
        // A refused bundle must leave no trace: a constructor that throws runs no destructor to
        // withdraw what it had published.
        EXPECT_EQ(App::Current(), nullptr);
        EXPECT_EQ(Audio::Active(), nullptr);
    }
}

TEST(AppDevices, FrameNowRunsAFrameAsLongAsTheRealTimeSinceTheLastOne) {
    HeadlessDevices headless = MakeDevices();
    App app(std::move(headless.devices));
    headless.platform.Advance(5.0);
    app.FrameNow();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.0f) << "the first frame has nothing to measure from";
    headless.platform.Advance(0.25);
    app.FrameNow();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::FrameCount(), 2);
}

}  // namespace
