// orrery: the game in a window (SDL2, OpenGL ES 3). Until the game scene loads it shows the demo scene.
//
//   orrery [--screenshot FILE --frames N] [--save-dir DIR] [--assets DIR] [--font FILE] [--balls N]
//          [--overlay]
//
// With --screenshot the app draws N frames of 1/60 s, writes frame N to FILE as a PNG and exits; with
// SDL_VIDEODRIVER=offscreen it needs no display.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DemoScene.h"
#include "backends/sdl/audio/SdlAudioDevice.h"
#include "backends/sdl/platform/SdlPlatform.h"
#include "backends/sdl/render/GlRenderer.h"
#include "engine/app/App.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"

using namespace Orrery;

namespace {

constexpr const char* Usage =
    "usage: orrery [options]\n"
    "  --screenshot FILE  draw --frames frames, write the last one to FILE (PNG) and exit\n"
    "  --frames N         frames to draw before exiting (default 1 with --screenshot)\n"
    "  --save-dir DIR     folder of the save files\n"
    "  --assets DIR       folder of the game's assets (default: " ORRERY_DEFAULT_ASSETS
    ")\n"
    "  --font FILE        default font (default: DejaVu Sans)\n"
    "  --balls N          balls in the demo scene (default 7)\n"
    "  --overlay          start with the F3 overlay shown\n"
    "  --help             this text\n"
    "Keys: F3 shows frame time, draw calls and ball count.\n";

/// A command line that cannot be run; the message says which argument.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::filesystem::path screenshot;
    int frames = 0;
    std::filesystem::path saveDir;
    std::filesystem::path assets = ORRERY_DEFAULT_ASSETS;
    std::optional<std::filesystem::path> font;
    int balls = 7;
    bool overlay = false;
    bool help = false;
};

int ParseCount(std::string_view option, const char* text, int minimum) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > 1000000)
        throw UsageError(std::string(option) + " wants a whole number of at least " +
                         std::to_string(minimum) + ", not '" + text + "'");
    return static_cast<int>(value);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--screenshot") {
            o.screenshot = value();
        } else if (arg == "--frames") {
            o.frames = ParseCount(arg, value(), 1);
        } else if (arg == "--save-dir") {
            o.saveDir = value();
        } else if (arg == "--assets") {
            o.assets = value();
        } else if (arg == "--font") {
            o.font = std::filesystem::path(value());
        } else if (arg == "--overlay") {
            o.overlay = true;
        } else if (arg == "--balls") {
            o.balls = ParseCount(arg, value(), 0);
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
    return o;
}

int Run(const Options& options) {
    Sdl::SdlPlatformOptions platformOptions;
    platformOptions.assetsRoot = options.assets;
    if (options.font) platformOptions.defaultFont = *options.font;
    const bool scripted = options.frames > 0;
    if (scripted) {
        // Frames as fast as they draw: nobody watches them.
        platformOptions.vsync = false;
        platformOptions.frameLimit = 0;
    }
    Sdl::SdlPlatform platform(platformOptions);
    platform.SetOverlayVisible(options.overlay);
    Sdl::InstallAudioDevice();
    if (!options.saveDir.empty()) Engine::Log::Info("saves: " + options.saveDir.string());

    Desktop::DemoOptions demoOptions;
    demoOptions.balls = options.balls;
    auto scene = std::make_unique<Engine::Scene>(Engine::Scene::Kind::Live, "Demo");
    const Desktop::DemoScene demo(*scene, demoOptions);

    Engine::App app(platform);
    auto layer = std::make_unique<Engine::Layer>(*scene);
    app.Start(std::move(scene), std::move(layer));
    platform.Renderer().Preload(app.GetScene());
    if (scripted) {
        constexpr double frame = 1.0 / 60.0;
        for (int i = 1; i <= options.frames && !Engine::Application::QuitRequested(); ++i) {
            if (i == options.frames && !options.screenshot.empty())
                platform.RequestScreenshot(options.screenshot);
            app.Frame(frame);
        }
        const Engine::DrawStats& stats = platform.Stats();
        if (!options.screenshot.empty())
            std::printf("orrery: wrote %s (%dx%d, frame %d)\n", options.screenshot.string().c_str(),
                        platform.DrawableWidth(), platform.DrawableHeight(), options.frames);
        std::printf("orrery: last frame: %d draw calls, %d triangles, %d instances, %d balls\n",
                    stats.drawCalls, stats.triangles, stats.instances, stats.spheres);
    } else {
        app.Run();
    }
    app.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "orrery: %s\n%s", e.what(), Usage);
        return 2;
    }
    if (options.help) {
        std::printf("%s", Usage);
        return 0;
    }
    int status = 1;
    try {
        status = Run(options);
    } catch (const std::exception& e) {
        // One clear line: what failed and where (a missing font or image names its file).
        std::fprintf(stderr, "orrery: %s\n", e.what());
        status = 1;
    }
    Engine::Audio::SetDevice(nullptr);
    SDL_Quit();
    return status;
}
