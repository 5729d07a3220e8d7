#pragma once
// A window on SDL's offscreen video driver (no display needed: Mesa's software GL draws it), with the
// frame loop around it, for backend tests. Frames run unthrottled; pictures are read back from the
// renderer before anything is swapped.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "backends/sdl/SdlDevices.h"
#include "backends/sdl/platform/SdlPlatform.h"
#include "backends/sdl/render/GlRenderer.h"
#include "common/TempDirectory.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

namespace Orrery::Testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class SdlFixture : public ::testing::Test {
  protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    SdlFixture() : SdlFixture(std::filesystem::path()) {}
    /// With `assetsRoot` the platform reads its files there (the shipped assets, say) instead of in the
    /// fixture's own empty folder.
    explicit SdlFixture(const std::filesystem::path& assetsRoot) {
        Engine::Log::ClearMemory();
        Sdl::SdlPlatformOptions options;
        options.vsync = false;
        options.frameLimit = 0;
        options.assetsRoot = assetsRoot.empty() ? assets.Path() : assetsRoot;
        options.defaultFont = std::string(ORRERY_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf";
        Sdl::SdlDevices devices = Sdl::MakeDevices(options);
        platform = &devices.platform;
        app = std::make_unique<Engine::App>(std::move(devices.devices));
        auto scene = std::make_unique<Engine::Scene>();
        auto layer = std::make_unique<Engine::Layer>(*scene);
        app->Start(std::move(scene), std::move(layer));
    }

    Engine::Scene& GetScene() { return app->GetScene(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app->Frame(1.0 / 60.0);
    }

    /// Draws the scene now and reads the picture back (rows from the top).
    void Draw() {
        platform->Renderer().Render(GetScene(), platform->DrawableWidth(), platform->DrawableHeight());
        platform->Renderer().ReadPixels(platform->DrawableWidth(), platform->DrawableHeight(), pixels);
    }
    /// The drawn pixel at (x, y) in engine screen coordinates: (0, 0) at the bottom left.
    Rgba Pixel(int x, int y) const {
        const int w = platform->DrawableWidth(), h = platform->DrawableHeight();
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Rgba Pixel(Engine::Vec2 screen) const {
        return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    TempDirectory assets;
    /// The app's platform (the app owns it).
    Sdl::SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine::App> app;
    std::vector<unsigned char> pixels;
};

/// Colour components 0..255 from a colour, for comparisons with drawn pixels.
inline Rgba Bytes(Engine::Color c) {
    const auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// Within `tolerance` per colour channel (alpha is not compared: the screen has none).
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    const auto off = [&](int a, int e) { return a - e > tolerance || e - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "drew (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
               << expected.r << ", " << expected.g << ", " << expected.b << ") ±" << tolerance;
    return ::testing::AssertionSuccess();
}

}  // namespace Orrery::Testing
