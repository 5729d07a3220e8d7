#pragma once
// The desktop (and Android) platform: an SDL2 window with an OpenGL ES 3.0 context, input from the
// mouse, the first touch and the accelerometer, the frame cap, and presenting the frames the GL renderer
// of the bundle draws (SdlDevices.h makes the renderer and attaches it with UseRenderer).
//
// - Screen: sizes are drawable pixels (high-DPI aware). A requested orientation is honoured on the
//   desktop by giving the window the swapped size when portrait turns to landscape or back. The insets
//   are the options' (none by default), turned a quarter with the window when it is turned.
// - Pointer: the left mouse button, or the first finger down until it lifts (other fingers are
//   ignored); (0, 0) at the bottom left, pixel centres. Focus loss lets go of a held pointer.
// - Pausing: losing the window's focus, minimising or going to the background pauses the game (time
//   scale 0, every sound held) and OnFocusChanged(false) is raised; coming back restores the time scale
//   the game had, releases the sounds and raises OnFocusChanged(true).
// - Frame cap: vsync when the driver honours it, otherwise (or when frames come back faster than a
//   display could show them) a sleep that holds the loop to `frameLimit` frames per second.
// - Scene resolution: the 3D scene draws at a fraction of the drawable (sceneScale), or at one that
//   follows the frame time (adaptiveSceneScale: AdaptiveRenderScale between `sceneDensity` pixels per
//   screen point and one); the UI always draws at the drawable's full resolution.
// - Text: Fonts() are the faces the renderer draws; the SDL devices bundle measures UI text with them.
// - F3 shows or hides the overlay with frame time, draw calls and ball count.
// One instance at a time (SDL's video subsystem is process-wide).

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/gl/GlApi.h"
#include "engine/app/Platform.h"
#include "engine/core/Delegate.h"
#include "engine/render/AdaptiveRenderScale.h"
#include "engine/render/DrawStats.h"

namespace Orrery::Sdl {

class FontLibrary;
class FrameThrottle;
class GlRenderer;
class StatsOverlay;

struct SdlPlatformOptions {
    std::string title = "Orrery";
    /// Window size in screen points (a 9:16 portrait phone by default); the drawable may be larger on a
    /// high-DPI display.
    int width = 540;
    int height = 960;
    /// Edges of the window kept free as a phone's notch and home indicator would be, in screen points
    /// for the window's shape as given (turned with it).
    Engine::ScreenInsets insets;
    /// Ask for vertical sync.
    bool vsync = true;
    /// Frames per second the loop is held to when vsync does not hold it; 0: no limit (screenshots,
    /// tests).
    int frameLimit = 60;
    /// The folder texture and font paths of content are relative to.
    std::filesystem::path assetsRoot = ".";
    /// The font of text that names none, and of the overlay; a relative path is read from the assets
    /// folder (the game ships DejaVu Sans: Latin and Cyrillic).
    std::filesystem::path defaultFont = "Fonts/DejaVuSans.ttf";
    /// The 3D scene's resolution as a fraction of the drawable's, in (0, 1]; 1 draws every pixel.
    float sceneScale = 1.0f;
    /// Follow the frame time instead: the scene starts at `sceneDensity` pixels per screen point (or
    /// the drawable's own, when that is less), drops towards one pixel per point while frames miss
    /// 16.7 ms and rises again when there is room.
    bool adaptiveSceneScale = false;
    float sceneDensity = 2.0f;
};

class SdlPlatform final : public Engine::IPlatform {
  public:
    /// Opens the window, the GL context and the default font. Throws EngineError with
    /// SDL's reason when the window or context cannot be made, ContentError naming the file when the
    /// default font is missing.
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Poll(Engine::InputState& input, Engine::ScreenState& screen) override;
    /// Draws with `renderer` unless nothing changed, adds the overlay and a requested screenshot (both
    /// through the attached GL renderer), swaps and throttles.
    void Present(Engine::Scene& scene, Engine::ISceneRenderer& renderer) override;
    double Seconds() override;
    void WaitForNextFrame() override;

    /// Raised with false when the game pauses for lost focus or the background, true when it resumes.
    /// Starts with one do-nothing handler.
    Engine::Event<bool> OnFocusChanged;
    /// True while paused for lost focus, minimising or the background.
    bool Paused() const noexcept { return paused_; }
    /// Frames that kept the previous picture because nothing had changed.
    std::uint64_t FramesKept() const noexcept { return framesKept_; }

    /// The GL renderer of the bundle, which owns it (the overlay and screenshots draw and read with it);
    /// it must be destroyed before the platform, while the context lives.
    void UseRenderer(GlRenderer& renderer) noexcept { renderer_ = &renderer; }
    GlRenderer& Renderer() noexcept { return *renderer_; }
    /// The context's GL entry points.
    const GlApi& Gl() const noexcept { return gl_; }
    FontLibrary& Fonts() noexcept { return *fonts_; }
    /// Figures of the last frame drawn (the overlay's own drawing not counted).
    const Engine::DrawStats& Stats() const noexcept;

    bool OverlayVisible() const noexcept { return overlayVisible_; }
    void SetOverlayVisible(bool visible) noexcept { overlayVisible_ = visible; }

    /// Writes the next presented frame to `file` as a PNG (before it is shown). Throws EngineError from
    /// that Present when the file cannot be written.
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    bool ScreenshotPending() const noexcept { return !screenshot_.empty(); }

    /// Whether the driver accepted vsync and frames keep its pace.
    bool VsyncHolds() const noexcept { return vsync_; }
    bool HasAccelerometer() const noexcept { return accelerometer_ != nullptr; }
    SDL_Window* Window() const noexcept { return window_; }
    /// The drawable's size in pixels.
    int DrawableWidth() const noexcept { return drawableWidth_; }
    int DrawableHeight() const noexcept { return drawableHeight_; }
    /// The fraction of the drawable's resolution the scene was last drawn at.
    float SceneScale() const noexcept;
    /// From the next frame: the scene at `scale` of the drawable's resolution, or (`adaptive`) at a
    /// scale that follows the frame time, as the options say.
    void SetSceneScale(float scale, bool adaptive = false) noexcept {
        options_.sceneScale = scale;
        options_.adaptiveSceneScale = adaptive;
    }

  private:
    void Release() noexcept;
    void Handle(const SDL_Event& e, Engine::InputState& input);
    void HandleWindow(const SDL_WindowEvent& e);
    /// The mouse's left button and the first finger.
    void HandlePointer(const SDL_Event& e, Engine::PointerState& pointer);
    void SetFocus(bool focused, bool background);
    void Pause(bool paused);
    void ApplyOrientation(Engine::ScreenState& screen);
    /// The options' insets for the window's shape now, in drawable pixels.
    Engine::ScreenInsets DrawableInsets() const noexcept;
    /// Window coordinates (rows from the top) to drawable pixels ((0, 0) at the bottom left).
    Engine::Vec2 WindowToPixels(float x, float y) const noexcept;
    /// A finger's normalised position to drawable pixels.
    Engine::Vec2 FingerToPixels(const SDL_TouchFingerEvent& finger) const noexcept;
    void WritePng(const std::filesystem::path& file);
    /// The scene scale for the frame about to be drawn, `milliseconds` after the one before.
    void ChooseSceneScale(float milliseconds);

    SdlPlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    GlApi gl_;
    GlRenderer* renderer_ = nullptr;  // the bundle's
    std::unique_ptr<FrameThrottle> throttle_;
    std::unique_ptr<StatsOverlay> overlay_;
    SDL_Sensor* accelerometer_ = nullptr;
    bool sensorsStarted_ = false;

    int drawableWidth_ = 0, drawableHeight_ = 0;
    Engine::ScreenOrientation orientation_ = Engine::ScreenOrientation::Portrait;
    /// Polls left for a requested window turn to arrive before the window's shape decides again.
    static constexpr int TurnPatience = 30;
    int turnPending_ = 0;

    bool quit_ = false;
    bool focused_ = true, background_ = false, minimized_ = false;
    std::uint64_t drawnStamp_ = 0;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    bool pictureLost_ = true;  // the window system asks for the picture again
    std::uint64_t framesKept_ = 0;
    bool keptFrame_ = false;  // the last Present kept the previous picture (no swap)
    bool drewLast_ = false;   // the last Present drew
    Engine::AdaptiveRenderScale adaptiveScale_{1.0f, 1.0f};
    bool paused_ = false;
    float resumeTimeScale_ = 1.0f;
    /// The finger that is the primary pointer while it is down.
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;

    bool vsync_ = false;
    int fastFrames_ = 0;
    Uint64 frequency_ = 1, start_ = 0;
    double lastPresent_ = 0.0, frameStart_ = 0.0;
    float frameMilliseconds_ = 0.0f;
    bool overlayVisible_ = false;
    std::filesystem::path screenshot_;
    std::vector<unsigned char> pixels_;
};

}  // namespace Orrery::Sdl
