// orrery: the game in a window (SDL2, OpenGL ES 3), the mouse as the finger.
//
//   orrery [--screenshot FILE --frames N] [--play] [--win] [--pause] [--hint] [--levels] [--settings]
//          [--intro]
//          [--save-dir DIR] [--assets DIR] [--scene FILE] [--auto-rotate] [--font FILE] [--overlay]
//          [--demo [--balls N]] [--version] [--replay SCRIPT] [--record FILE] [--watch] [--size WxH]
//          [--safe-area L,T,R,B] [--render-scale S|auto] [--code CODE|@FILE]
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
#include <utility>

#include "Autoplay.h"
#include "BuildInfo.h"
#include "DemoScene.h"
#include "DesktopShare.h"
#include "FailureReport.h"
#include "InputRecorder.h"
#include "Measure.h"
#include "ReplayPlatform.h"
#include "backends/sdl/SdlDevices.h"
#include "backends/sdl/platform/SdlPlatform.h"
#include "backends/sdl/render/GlRenderer.h"
#include "engine/app/App.h"
#include "engine/app/Runtime.h"
#include "engine/content/DataFolder.h"
#include "engine/content/IFileWatcher.h"
#include "engine/content/IncludeOrigins.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TickFailure.h"
#include "engine/storage/SaveFolderLock.h"
#include "engine/storage/SaveStore.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelEntry.h"
#include "game/core/LevelWatch.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/MonoHintButton.h"
#include "game/services/ProcessorOrientation.h"
#include "game/sharing/ShareCode.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoUI.h"

using namespace Orrery;

namespace {

// Frames from asking for the hint to the ghost half-way along its drag (its fade, press and half its
// slide).
constexpr int HintFrames = 75;

constexpr const char* Usage =
    "usage: orrery [options]\n"
    "  --screenshot FILE  draw --frames frames, write the last one to FILE (PNG) and exit\n"
    "  --frames N         frames to draw before exiting (default 1 with --screenshot)\n"
    "  --play             start playing at once, as the start button does\n"
    "  --win              with --play: win the level at the last frame (for the win panel)\n"
    "  --pause            with --play: pause at the last frame (for the pause panel)\n"
    "  --hint             with --play: ask for the hint (pause, \"Show me\") 1.25 s before the last\n"
    "                     frame, which then shows the ghost half-way along its drag\n"
    "  --levels           open the level select at the last frame\n"
    "  --settings         open the settings at the last frame\n"
    "  --intro            open the level's intro card at the last frame\n"
    "  --save-dir DIR     folder of the save files (default: the user's preference folder)\n"
    "  --assets DIR       folder of the game's assets (default: the game's own, found from where the\n"
    "                     program is)\n"
    "  --scene FILE       the scene, relative to the assets folder (default scenes/game.json)\n"
    "  --auto-rotate      follow the device's automatic rotation (the orientation service)\n"
    "  --quit-after S     quit after S seconds of real time\n"
    "  --measure          print the time to the first frame, peak memory and the CPU used over the\n"
    "                     last 10 s (tools/measure.sh); with --play also the mean frame time, frames\n"
    "                     drawn back to back\n"
    "  --size WxH         the window's size in screen points (default 540x960; 960x540 is landscape)\n"
    "  --render-scale S   draw the 3D scene at S (0 < S <= 1) of the window's resolution, the UI at all of\n"
    "                     it; auto follows the frame time as the web build does (default 1)\n"
    "  --safe-area L,T,R,B  points along the left, top, right and bottom edges kept free as a phone's\n"
    "                     notch and home indicator are (e.g. 0,47,0,34 with --size 390x844)\n"
    "  --font FILE        default font (default: DejaVu Sans)\n"
    "  --demo             the renderer's demo scene instead of the game\n"
    "  --balls N          balls in the demo scene (default 7)\n"
    "  --overlay          start with the F3 overlay shown\n"
    "  --replay SCRIPT    play a solution or recorded input script in the window (the mouse is ignored)\n"
    "  --record FILE      write the player's input during the level's play to FILE as a script\n"
    "  --code CODE|@FILE  play the level of a share code (given, or read from FILE) once its solution\n"
    "                     has won it; a refused code starts the game's own levels, saying why\n"
    "  --watch            reload a level when its file (or a material, clip or template it uses)\n"
    "                     changes; a version with problems keeps the last good one running and shows\n"
    "                     the problems in the window and on standard error\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "Keys: F3 shows frame time, draw calls and ball count; Escape, P or Backspace pause and resume,\n"
    "Space resumes, R restarts the level, M mutes.\n";

/// A command line that cannot be run; the message says which argument.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::filesystem::path screenshot;
    int frames = 0;
    std::filesystem::path saveDir;
    std::filesystem::path assets;  // empty: the game's own
    std::optional<std::filesystem::path> font;
    std::string scene = "scenes/game.json";
    int balls = 7;
    int width = 540, height = 960;
    float renderScale = 1.0f;
    bool adaptiveRenderScale = false;
    Engine::ScreenInsets insets;
    bool overlay = false;
    bool help = false;
    bool version = false;
    bool demo = false;
    bool play = false;
    bool win = false;
    bool pause = false;
    bool hint = false;
    bool levels = false;
    bool settings = false;
    bool intro = false;
    bool autoRotate = false;
    bool measure = false;
    bool watch = false;
    double quitAfter = 0.0;
    std::filesystem::path replay;
    std::filesystem::path record;
    /// A share code to start on (the argument, or what the file after "@" holds).
    std::string code;
};

int ParseCount(std::string_view option, const char* text, int minimum) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > 1000000)
        throw UsageError(std::string(option) + " wants a whole number of at least " +
                         std::to_string(minimum) + ", not '" + text + "'");
    return static_cast<int>(value);
}

double ParseSeconds(std::string_view option, const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Written so that NaN fails the range check too.
    if (end == text || *end != '\0' || !(value > 0.0 && value <= 1e6))
        throw UsageError(std::string(option) +
                         " wants a number of seconds above 0 and at most 1000000, not '" + text + "'");
    return value;
}

/// "WxH", each side from 64 to 8192 points.
void ParseSize(std::string_view option, const char* text, int& width, int& height) {
    char* mid = nullptr;
    char* end = nullptr;
    const long w = std::strtol(text, &mid, 10);
    const long h = mid != text && *mid == 'x' ? std::strtol(mid + 1, &end, 10) : 0;
    if (!end || end == mid + 1 || *end != '\0' || w < 64 || h < 64 || w > 8192 || h > 8192)
        throw UsageError(std::string(option) + " wants WIDTHxHEIGHT, each from 64 to 8192, not '" + text +
                         "'");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

/// "auto", or a fraction of the window's resolution above 0 and at most 1.
void ParseRenderScale(std::string_view option, const char* text, float& scale, bool& adaptive) {
    adaptive = std::string_view(text) == "auto";
    if (adaptive) return;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Written so that NaN fails the range check too.
    if (end == text || *end != '\0' || !(value > 0.0 && value <= 1.0))
        throw UsageError(std::string(option) + " wants auto or a number above 0 and at most 1, not '" + text +
                         "'");
    scale = static_cast<float>(value);
}

/// "L,T,R,B", each from 0 to 1000 points, leaving some of the window free.
Engine::ScreenInsets ParseInsets(std::string_view option, const char* text, int width, int height) {
    long sides[4] = {};
    const char* at = text;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        sides[i] = std::strtol(at, &end, 10);
        const bool last = i == 3;
        if (end == at || sides[i] < 0 || sides[i] > 1000 || *end != (last ? '\0' : ','))
            throw UsageError(std::string(option) +
                             " wants LEFT,TOP,RIGHT,BOTTOM in points, each from 0 to 1000, not '" + text +
                             "'");
        at = end + 1;
    }
    if (sides[0] + sides[2] >= width || sides[1] + sides[3] >= height)
        throw UsageError(std::string(option) + " '" + text + "' leaves nothing of a " +
                         std::to_string(width) + "x" + std::to_string(height) + " window");
    return {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
            static_cast<int>(sides[3])};
}

Options Parse(int argc, char** argv) {
    Options o;
    const char* safeArea = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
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
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--play") {
            o.play = true;
        } else if (arg == "--win") {
            o.win = true;
        } else if (arg == "--pause") {
            o.pause = true;
        } else if (arg == "--hint") {
            o.hint = true;
        } else if (arg == "--levels") {
            o.levels = true;
        } else if (arg == "--settings") {
            o.settings = true;
        } else if (arg == "--intro") {
            o.intro = true;
        } else if (arg == "--measure") {
            o.measure = true;
        } else if (arg == "--quit-after") {
            o.quitAfter = ParseSeconds(arg, value());
        } else if (arg == "--auto-rotate") {
            o.autoRotate = true;
        } else if (arg == "--replay") {
            o.replay = value();
        } else if (arg == "--record") {
            o.record = value();
        } else if (arg == "--watch") {
            o.watch = true;
        } else if (arg == "--code") {
            o.code = value();
        } else if (arg == "--scene") {
            o.scene = value();
        } else if (arg == "--size") {
            ParseSize(arg, value(), o.width, o.height);
        } else if (arg == "--render-scale") {
            ParseRenderScale(arg, value(), o.renderScale, o.adaptiveRenderScale);
        } else if (arg == "--safe-area") {
            safeArea = value();
        } else if (arg == "--balls") {
            o.balls = ParseCount(arg, value(), 0);
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
    // Read last: the window's size bounds it.
    if (safeArea) o.insets = ParseInsets("--safe-area", safeArea, o.width, o.height);
    return o;
}

/// The user's own folder for saves (SDL's per-user preference path).
std::filesystem::path DefaultSaveDir() {
    char* path = SDL_GetPrefPath("Orrery", "Orrery");
    if (!path) throw Engine::StorageError(std::string("no folder for the save files: ") + SDL_GetError());
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}

/// The program's own folder (SDL's base path); empty when SDL cannot tell.
std::filesystem::path ProgramFolder() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}

/// The system language from the environment (LC_ALL, LC_MESSAGES, then LANG).
void TakeSystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            Engine::Runtime::SetSystemLocale(value);
            return;
        }
}

/// The orientation service, registered on request; focus changes read the device's auto-rotation
/// setting, whose failure (off Android) is logged and leaves the service idle.
void RegisterOrientation(Engine::Layer& layer, Sdl::SdlPlatform& platform) {
    Source::ProcessorOrientation& orientation = layer.Add<Source::ProcessorOrientation>();
    Engine::Handle<Source::ProcessorOrientation> service(orientation);
    const auto report = [service](bool focused) {
        Source::ProcessorOrientation* o = service.Get();
        if (!o) return;
        try {
            o->HandleOnApplicationFocused(focused);
        } catch (const Engine::EngineError& e) {
            Engine::Log::Error(std::string("orientation: ") + e.what());
        }
    };
    platform.OnFocusChanged += report;
    report(true);
}

/// Starts the game, on the level of `code` when it is a share code that its proof wins.
void StartGame(Engine::App& app, const Options& options, Sdl::SdlPlatform& platform,
               const std::string& code) {
    Source::GameBootOptions boot;
    boot.assets = options.assets;
    boot.scene = options.scene;
    boot.saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    // Live reload builds levels again from their includes, which the loader keeps only when asked.
    Engine::IncludeOrigins::SetRecording(options.watch);
    Source::GameBoot::Start(app, Desktop::StartOn(boot, code));
    if (options.autoRotate) RegisterOrientation(*app.GetLayer(), platform);
}

/// The code of --code: the argument, or the file after "@".
std::string CodeOption(const std::string& given) {
    if (!given.starts_with("@")) return given;
    const std::filesystem::path file = given.substr(1);
    try {
        return Engine::BoundedFile::Read(file, Source::ShareCode::MaxCodeChars * 2, "a level code");
    } catch (const Engine::BoundedFile::Error& e) {
        throw UsageError("--code " + given + ": " + e.what());
    }
}

/// True when another running instance of the game holds `saveDir` (see SaveFolderLock): once the game has
/// started, its store says; before that, the lock is tried and let go at once.
bool FolderOfAnotherInstance(const std::filesystem::path& saveDir) {
    if (Engine::SaveStore::HasDefault()) return !Engine::SaveStore::Default().Writable();
    try {
        return !Engine::SaveFolderLock::TryAcquire(saveDir).has_value();
    } catch (const Engine::StorageError&) {
        return false;  // no lock file can be made there: no instance holds it
    }
}

int Run(const Options& options) {
    // A recording that cannot be written is known before anything is played.
    std::optional<Desktop::InputRecorder> recorder;
    if (!options.record.empty() && !options.demo) recorder.emplace(options.record);
    Sdl::SdlPlatformOptions platformOptions;
    platformOptions.assetsRoot = options.assets;
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    platformOptions.sceneScale = options.renderScale;
    platformOptions.adaptiveSceneScale = options.adaptiveRenderScale;
    platformOptions.insets = options.insets;
    if (options.font) platformOptions.defaultFont = *options.font;
    const bool scripted = options.frames > 0;
    if (scripted || (options.measure && options.play)) {
        // Frames as fast as they draw: nobody watches them.
        platformOptions.vsync = false;
        platformOptions.frameLimit = 0;
    }
    TakeSystemLanguage();
    Sdl::SdlDevices devices = Sdl::MakeDevices(platformOptions);
    Sdl::SdlPlatform& platform = devices.platform;
    platform.SetOverlayVisible(options.overlay);

    // With --replay the script's pointer stands in for the mouse.
    Desktop::ReplayPlatform* replay = nullptr;
    if (!options.replay.empty()) {
        auto wrapped = std::make_unique<Desktop::ReplayPlatform>(std::move(devices.devices.platform));
        replay = wrapped.get();
        devices.devices.platform = std::move(wrapped);
    }
    Engine::App app(std::move(devices.devices));
    // Losing focus opens the pause panel (the platform has already stopped the clock and the sounds).
    platform.OnFocusChanged += [](bool focused) {
        if (Source::MonoGameFlow* flow = Source::MonoGameFlow::DefaultOrNull())
            flow->HandleFocusChanged(focused);
    };
    auto share = std::make_unique<Desktop::DesktopShareHost>();
    Desktop::DesktopShareHost& shareHost = *share;
    Source::ShareHost::Set(std::move(share));
    if (options.demo) {
        Desktop::DemoOptions demoOptions;
        demoOptions.balls = options.balls;
        auto scene = std::make_unique<Engine::Scene>(Engine::Scene::Kind::Live, "Demo");
        const Desktop::DemoScene demo(*scene, demoOptions);
        auto layer = std::make_unique<Engine::Layer>(*scene);
        app.Start(std::move(scene), std::move(layer));
    } else {
        StartGame(app, options, platform, CodeOption(options.code));
    }
    platform.Renderer().Preload(app.GetScene());
    if (options.play && !options.demo) {
        // what the start button does
        Source::LayerDefault::Default().SetPlaying(true);
        Source::MonoUI::Default().SetCurState(Source::MonoUI::State::Play);
    }
    std::optional<Sim::Autoplay> autoplay;
    if (replay && !options.demo) {
        // a broken script stops here, every problem named
        const Sim::InputScript script = Sim::InputScript::Load(options.replay);
        autoplay.emplace(options.assets, options.replay);
        // The level the script is for is played, wherever the save left off.
        Source::LayerDefault& layer = Source::LayerDefault::Default();
        const int level = Sim::Autoplay::LevelOf(script, app.GetScene());
        if (level < 0)
            std::printf("orrery: %s names no level's objects; replaying it on level %d, where the save is\n",
                        options.replay.string().c_str(), layer.CurLevelIndex() + 1);
        else if (level != layer.CurLevelIndex())
            Source::LevelEntry::Choose(layer, level);
    }
    std::optional<Source::LevelWatch> watch;
    if (options.watch && !options.demo)
        watch.emplace(Source::LayerDefault::Default(), Engine::IFileWatcher::ForPlatform());
    // Before each frame: the replay's input for it (up to the win, whose panel stays open); after
    // each frame: what the recorder takes.
    bool replayWon = false;
    const auto drive = [&] {
        if (recorder) recorder->AfterFrame();
        if (watch) watch->Poll();
        if (!autoplay || replayWon) return;
        if (const Source::MonoUI* ui = Source::MonoUI::DefaultOrNull();
            ui && ui->CurState() == Source::MonoUI::State::Win) {
            replayWon = true;
            return;
        }
        autoplay->Frame(replay->Pointer(), app.GetScene(), Engine::Time::Now());
    };
    if (scripted) {
        constexpr double frame = 1.0 / 60.0;
        for (int i = 1; i <= options.frames && !Engine::Runtime::QuitRequested(); ++i) {
            if (i == options.frames && options.win && !options.demo) {
                // complete what is left of the level, then let the win panel open for a few frames
                Source::MonoLevelController* level = Source::MonoLevelController::Current();
                while (level && Source::LayerDefault::Default().Playing())
                    level->CompleteCurrentSection();
                for (int k = 0; k < 40; ++k)
                    app.Frame(frame);
            }
            if (i == options.frames - HintFrames && options.hint && !options.demo) {
                // what a player does: pause, then "Show me", which resumes under the ghost
                if (Source::MonoGameFlow* flow = Source::MonoGameFlow::DefaultOrNull()) flow->Pause();
                if (Engine::SceneObject* button = app.GetScene().Find("Canvas/Pause/Card/ButtonPauseHint"))
                    if (auto* hint = button->GetComponent<Source::MonoHintButton>()) hint->Tap();
            }
            if (i == options.frames &&
                (options.pause || options.levels || options.settings || options.intro) && !options.demo) {
                // open the panel, then let it animate in (on real time, the game clock being stopped)
                Source::MonoGameFlow* flow = Source::MonoGameFlow::DefaultOrNull();
                if (flow && options.pause) flow->Pause();
                if (flow && options.levels) flow->OpenLevels();
                if (flow && options.settings) flow->OpenSettings();
                if (Source::MonoLevelIntro* intro = Source::MonoLevelIntro::DefaultOrNull();
                    intro && options.intro)
                    intro->Show();
                for (int k = 0; k < 40; ++k)
                    app.Frame(frame);
            }
            if (i == options.frames && !options.screenshot.empty())
                platform.RequestScreenshot(options.screenshot);
            app.Frame(frame);
            drive();
        }
        const Engine::DrawStats& stats = platform.Stats();
        if (!options.screenshot.empty())
            std::printf("orrery: wrote %s (%dx%d, frame %d)\n", options.screenshot.string().c_str(),
                        platform.DrawableWidth(), platform.DrawableHeight(), options.frames);
        std::printf("orrery: last frame: %d draw calls, %d triangles, %d instances, %d balls\n",
                    stats.drawCalls, stats.triangles, stats.instances, stats.spheres);
    } else {
        Desktop::Measure measure;
        const bool measured = options.measure || options.quitAfter > 0.0;
        app.onFrameEnd = [&] {
            drive();
            if (measured && measure.FrameShown(options.quitAfter > 0.0 ? options.quitAfter : 1e9))
                Engine::Runtime::Quit();
        };
        // Measuring play: every frame advances the game by 1/60 s, however fast it drew, so that each
        // one has a step of physics and motion to draw. A level the player asks to play from the share
        // panel ends the loop: the game stops, the level is proven and the game starts again on it.
        for (std::optional<std::string> next;;) {
            app.Run(options.measure && options.play ? 1.0 / 60.0 : 0.0);
            if (!(next = shareHost.TakeNext())) break;
            watch.reset();
            app.Stop();
            StartGame(app, options, platform, *next);
            platform.Renderer().Preload(app.GetScene());
            if (options.watch)
                watch.emplace(Source::LayerDefault::Default(), Engine::IFileWatcher::ForPlatform());
            Engine::Runtime::ClearQuit();
        }
        if (options.measure) std::printf("%s\n", measure.Report().c_str());
    }
    if (recorder) recorder->Write();
    app.Stop();
    Source::ShareHost::Set(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Desktop::Measure::MarkStart();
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
    if (options.version) {
        std::printf("orrery %s\n", BuildInfo::Version);
        return 0;
    }
    int status = 1;
    try {
        if (options.assets.empty())
            options.assets = Engine::DataFolder::Locate(BuildInfo::GameDataSearch(ProgramFolder()));
        status = Run(options);
    } catch (const std::exception& e) {
        // What failed and where (a missing font or image names its file; a failing tick names its object),
        // kept in the save folder and shown to the player.
        std::filesystem::path saveDir = options.saveDir;
        if (saveDir.empty() && !options.demo) {
            try {
                saveDir = DefaultSaveDir();
            } catch (const std::exception& noDir) {
                std::fprintf(stderr, "orrery: %s\n", noDir.what());
            }
        }
        // An instance playing on another one's save folder writes nothing there: standard error only.
        const bool folderOfAnother = !saveDir.empty() && FolderOfAnotherInstance(saveDir);
        const std::string place = Engine::TickFailurePlace();
        // a message box only when someone plays: scripted, replayed and timed runs end on their own
        const bool watched = options.frames == 0 && options.replay.empty() && options.quitAfter <= 0.0;
        Desktop::ReportFailure(place.empty() ? e.what() : place + ": " + e.what(),
                               folderOfAnother ? std::filesystem::path() : saveDir, watched);
        status = 1;
    }
    SDL_Quit();
    return status;
}
