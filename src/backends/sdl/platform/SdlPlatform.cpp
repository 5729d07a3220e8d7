#include "backends/sdl/platform/SdlPlatform.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/sdl/gl/FrameThrottle.h"
#include "backends/sdl/render/GlRenderer.h"
#include "backends/sdl/render/StatsOverlay.h"
#include "backends/sdl/text/FontLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/core/ChangeStamp.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Orrery::Sdl {

using Engine::ScreenOrientation;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr Uint32 VideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
/// Frames per second while paused: nothing moves, so the loop only keeps the window alive.
constexpr int PausedFrameRate = 10;
/// Frames in a row faster than half a display refresh before vsync counts as not holding.
constexpr int FastFramesBeforeSleeping = 10;

bool IsPortrait(ScreenOrientation o) noexcept {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsLandscape(ScreenOrientation o) noexcept {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

[[noreturn]] void SdlFailure(const std::string& what) {
    throw Engine::EngineError(what + ": " + SDL_GetError());
}

}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
    // Touches are touches and the mouse is the mouse: no events made up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(VideoSystems) != 0) SdlFailure("SDL video does not start");
    try {
        // The GL driver is loaded here and never unloaded while SDL video runs: closing the window
        // would otherwise unload Mesa's driver, which leaves its shader compiler's memory behind.
        if (SDL_GL_LoadLibrary(nullptr) != 0) SdlFailure("SDL cannot load the OpenGL ES library");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_)
            SdlFailure("SDL cannot open a " + std::to_string(options_.width) + "x" +
                       std::to_string(options_.height) + " window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) SdlFailure("SDL cannot create an OpenGL ES 3.0 context");
        if (SDL_GL_MakeCurrent(window_, context_) != 0) SdlFailure("SDL cannot make the GL context current");
        vsync_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!vsync_) SDL_GL_SetSwapInterval(0);

        fonts_ = std::make_unique<FontLibrary>(options_.assetsRoot, options_.defaultFont);
        gl_ = GlApi::Load();
        throttle_ = std::make_unique<FrameThrottle>(gl_);
        overlay_ = std::make_unique<StatsOverlay>(gl_, *fonts_);

        // The accelerometer, when the device has one (phones; desktops usually not).
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            sensorsStarted_ = true;
            for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
        }
    } catch (...) {
        Release();
        throw;
    }
    frequency_ = SDL_GetPerformanceFrequency();
    start_ = SDL_GetPerformanceCounter();
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    orientation_ =
        drawableHeight_ >= drawableWidth_ ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    Engine::ScreenState& screen = Engine::Screen::State();
    screen.width = drawableWidth_;
    screen.height = drawableHeight_;
    screen.insets = DrawableInsets();
    screen.orientation = orientation_;

    const auto* gl = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    Engine::Log::Info(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", " + (gl ? gl : "unknown GL") +
                      ", " + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) +
                      (vsync_ ? ", vsync" : ", no vsync") + (accelerometer_ ? ", accelerometer" : ""));
}

SdlPlatform::~SdlPlatform() {
    Release();
}

void SdlPlatform::Release() noexcept {
    // GL objects go while their context is current.
    overlay_.reset();
    throttle_.reset();
    renderer_ = nullptr;
    fonts_.reset();
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    accelerometer_ = nullptr;
    if (sensorsStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    sensorsStarted_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(VideoSystems);
}

double SdlPlatform::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(frequency_);
}

const Engine::DrawStats& SdlPlatform::Stats() const noexcept {
    return renderer_->Stats();
}

// ---- input ---------------------------------------------------------------------------------------

namespace {
/// The game's key for an SDL key, or -1.
int GameKey(SDL_Keycode sym) noexcept {
    using Engine::Key;
    switch (sym) {
        case SDLK_ESCAPE:
            return static_cast<int>(Key::Escape);
        case SDLK_AC_BACK:
            return static_cast<int>(Key::Back);
        case SDLK_p:
            return static_cast<int>(Key::P);
        case SDLK_SPACE:
            return static_cast<int>(Key::Space);
        case SDLK_m:
            return static_cast<int>(Key::M);
        case SDLK_r:
            return static_cast<int>(Key::R);
        case SDLK_BACKSPACE:
            return static_cast<int>(Key::Backspace);
        default:
            return -1;
    }
}
}  // namespace

bool SdlPlatform::Poll(Engine::InputState& input, Engine::ScreenState& screen) {
    input.pointer.pressed = false;
    input.pointer.released = false;
    input.keysPressed = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e, input);
    if (accelerometer_) {
        // SDL reports the reaction to gravity in m/s² (a phone lying still reads +g along its z); the
        // engine's reading is the acceleration in units of gravity, pointing down at rest.
        float data[3] = {0.0f, 0.0f, 0.0f};
        if (SDL_SensorGetData(accelerometer_, data, 3) == 0)
            input.acceleration = -Vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
    }
    ApplyOrientation(screen);
    return !quit_;
}

Vec2 SdlPlatform::WindowToPixels(float x, float y) const noexcept {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, w));
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, h));
    // SDL counts rows from the top; the engine from the bottom.
    return Vec2(x * sx, (static_cast<float>(h) - 1.0f - y) * sy);
}

Vec2 SdlPlatform::FingerToPixels(const SDL_TouchFingerEvent& finger) const noexcept {
    // Fingers come normalised to the window, rows from the top.
    return Vec2(finger.x * static_cast<float>(drawableWidth_),
                (1.0f - finger.y) * static_cast<float>(drawableHeight_));
}

void SdlPlatform::Handle(const SDL_Event& e, Engine::InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetFocus(focused_, true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetFocus(focused_, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == SDL_GetWindowID(window_)) HandleWindow(e.window);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat != 0) break;
            if (e.key.keysym.sym == SDLK_F3) overlayVisible_ = !overlayVisible_;
            if (const int key = GameKey(e.key.keysym.sym); key >= 0) input.keysPressed |= 1u << key;
            break;
        default:
            HandlePointer(e, input.pointer);
            break;
    }
    // A pointer held when the game pauses is let go, so no drag hangs on after the pause.
    Engine::PointerState& p = input.pointer;
    if (paused_ && p.held) {
        mouseDown_ = false;
        fingerDown_ = false;
        p.held = false;
        p.released = true;
    }
}

void SdlPlatform::HandleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(false, background_);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true, background_);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            SetFocus(focused_, background_);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimized_ = false;
            pictureLost_ = true;
            SetFocus(focused_, background_);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            pictureLost_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::HandlePointer(const SDL_Event& e, Engine::PointerState& p) {
    const auto down = [&p](Vec2 at) {
        p.position = at;
        p.pressed = true;
        p.held = true;
    };
    const auto up = [&p](Vec2 at) {
        p.position = at;
        p.released = true;
        p.held = false;
    };
    // Mouse events that SDL makes up from touches are left out: the finger events carry the touch.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                mouseDown_ = true;
                p.touch = false;
                down(WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                up(WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
                p.touch = false;
                p.position = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
            if (!fingerDown_ && !mouseDown_) {
                fingerDown_ = true;
                p.touch = true;
                finger_ = e.tfinger.fingerId;
                down(FingerToPixels(e.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) p.position = FingerToPixels(e.tfinger);
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                up(FingerToPixels(e.tfinger));
            }
            break;
        default:
            break;
    }
}

// ---- pausing -------------------------------------------------------------------------------------

void SdlPlatform::SetFocus(bool focused, bool background) {
    focused_ = focused;
    background_ = background;
    const bool pause = !focused_ || background_ || minimized_;
    if (pause != paused_) Pause(pause);
}

void SdlPlatform::Pause(bool paused) {
    paused_ = paused;
    if (paused) {
        resumeTimeScale_ = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0.0f);
        Engine::Audio::Device().PauseAll();
    } else {
        Engine::Time::SetTimeScale(resumeTimeScale_);
        Engine::Audio::Device().ResumeAll();
    }
    OnFocusChanged.Invoke(!paused);
}

// ---- screen --------------------------------------------------------------------------------------

void SdlPlatform::ApplyOrientation(Engine::ScreenState& screen) {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (screen.orientationRequested) {
        screen.orientationRequested = false;
        const ScreenOrientation want = screen.requested;
        if (IsPortrait(want) || IsLandscape(want)) {
            const bool portrait = drawableHeight_ >= drawableWidth_;
            if (IsPortrait(want) != portrait) {
                // The desktop cannot turn the display: turn the window instead.
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                SDL_SetWindowSize(window_, h, w);
                SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
                turnPending_ = TurnPatience;
            }
            orientation_ = want;
        }
    }
    // A window resized across the square by hand takes the matching orientation; a turn asked for
    // above is given a few frames to arrive (window managers resize asynchronously).
    const bool portrait = drawableHeight_ >= drawableWidth_;
    if (portrait == IsPortrait(orientation_)) {
        turnPending_ = 0;
    } else if (turnPending_ > 0) {
        --turnPending_;
    } else {
        orientation_ = portrait ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    }
    screen.width = drawableWidth_;
    screen.height = drawableHeight_;
    screen.insets = DrawableInsets();
    screen.orientation = orientation_;
}

Engine::ScreenInsets SdlPlatform::DrawableInsets() const noexcept {
    const Engine::ScreenInsets& in = options_.insets;
    if (in == Engine::ScreenInsets{}) return in;
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const float scale = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, h));
    const auto px = [scale](int points) {
        return static_cast<int>(std::lround(static_cast<float>(points) * scale));
    };
    // A window turned from the shape it was opened with carries its insets round a quarter turn (a
    // phone turned to the left: the top edge becomes the left one).
    if ((options_.height >= options_.width) != (h >= w))
        return {px(in.top), px(in.right), px(in.bottom), px(in.left)};
    return {px(in.left), px(in.top), px(in.right), px(in.bottom)};
}

// ---- frames --------------------------------------------------------------------------------------

void SdlPlatform::Present(Engine::Scene& scene, Engine::ISceneRenderer& renderer) {
    const double now = Seconds();
    const float ms = static_cast<float>((now - lastPresent_) * 1000.0);
    // Smoothed, so the overlay's figure can be read.
    frameMilliseconds_ = frameMilliseconds_ == 0.0f ? ms : frameMilliseconds_ * 0.9f + ms * 0.1f;
    lastPresent_ = now;
    if (minimized_ && screenshot_.empty()) {
        drewLast_ = false;
        return;
    }
    // A frame with nothing changed since the last one drawn keeps that picture: an idle menu costs next to
    // nothing. The window system saying that the window's picture was lost (shown, uncovered, restored)
    // draws it again.
    const std::uint64_t stamp = Engine::ChangeStamp::Current();
    const bool unchanged = stamp == drawnStamp_ && drawableWidth_ == drawnWidth_ &&
                           drawableHeight_ == drawnHeight_ && !pictureLost_;
    if (unchanged && screenshot_.empty() && !overlayVisible_) {
        ++framesKept_;
        keptFrame_ = true;
        drewLast_ = false;
        return;
    }
    // Only the time between two drawn frames tells what drawing costs.
    ChooseSceneScale(drewLast_ ? ms : 0.0f);
    drewLast_ = true;
    drawnStamp_ = stamp;
    drawnWidth_ = drawableWidth_;
    drawnHeight_ = drawableHeight_;
    pictureLost_ = false;

    renderer.Render(scene, drawableWidth_, drawableHeight_);
    if (overlayVisible_ && renderer_)
        overlay_->Draw(*renderer_, renderer.Stats(), frameMilliseconds_, drawableWidth_, drawableHeight_);
    if (!screenshot_.empty()) {
        const std::filesystem::path file = std::move(screenshot_);
        screenshot_.clear();
        WritePng(file);
    }
    SDL_GL_SwapWindow(window_);
    throttle_->EndFrame();
}

float SdlPlatform::SceneScale() const noexcept {
    return renderer_ ? renderer_->SceneScale() : 1.0f;
}

void SdlPlatform::ChooseSceneScale(float milliseconds) {
    if (!renderer_) return;
    if (!options_.adaptiveSceneScale) {
        renderer_->SetSceneScale(options_.sceneScale);
        return;
    }
    // Pixels per screen point: the drawable's width over the window's (3 on a dense phone screen).
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const float ratio =
        width > 0 ? std::max(1.0f, static_cast<float>(drawableWidth_) / static_cast<float>(width)) : 1.0f;
    const float highest = std::min(1.0f, options_.sceneDensity / ratio);
    adaptiveScale_.SetBounds(highest, std::min(highest, 1.0f / ratio));
    if (milliseconds > 0.0f) adaptiveScale_.AddFrame(milliseconds);
    renderer_->SetSceneScale(adaptiveScale_.Scale());
}

void SdlPlatform::WritePng(const std::filesystem::path& file) {
    if (!renderer_)
        throw Engine::EngineError("screenshot: no GL renderer to read " + file.string() + " from");
    renderer_->ReadPixels(drawableWidth_, drawableHeight_, pixels_);
    // The screen has no transparency, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        pixels_[i] = 255;
    if (stbi_write_png(file.string().c_str(), drawableWidth_, drawableHeight_, 4, pixels_.data(),
                       drawableWidth_ * 4) == 0)
        throw Engine::EngineError("screenshot: cannot write " + file.string());
}

void SdlPlatform::WaitForNextFrame() {
    const int limit = options_.frameLimit;
    if (limit <= 0) return;
    const double now = Seconds();
    const double frame = now - frameStart_;
    const bool swapped = !keptFrame_;
    keptFrame_ = false;
    if (vsync_ && swapped) {
        // Some drivers accept vsync and then do not wait for it; sleep instead when frames come back
        // much faster than any display shows them.
        fastFrames_ = frame < 0.5 / static_cast<double>(limit) ? fastFrames_ + 1 : 0;
        if (fastFrames_ >= FastFramesBeforeSleeping) {
            vsync_ = false;
            Engine::Log::Info("video: vsync does not hold the frames; sleeping to " + std::to_string(limit) +
                              " frames per second");
        }
    }
    // A kept frame did not swap, so vsync held nothing: sleep to the frame rate instead.
    if (!vsync_ || paused_ || !swapped) {
        const int rate = paused_ ? std::min(limit, PausedFrameRate) : limit;
        const double wait = 1.0 / static_cast<double>(rate) - frame;
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    frameStart_ = Seconds();
}

}  // namespace Orrery::Sdl

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: SDL frees its EGL bookkeeping only when the GL driver unloads, which it never does
// here (see the constructor), so quitting SDL leaves that one block behind.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
