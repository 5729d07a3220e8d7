#include "WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "backends/sdl/SdlDevices.h"
#include "backends/sdl/render/GlRenderer.h"
#include "backends/sdl/web/WebPageEvents.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Web {

Sdl::SdlPlatformOptions WebGame::PlatformOptions() {
    Sdl::SdlPlatformOptions options;
    options.assetsRoot = Assets;
    // The browser paces frames (requestAnimationFrame): no sleeping, no swap interval of our own.
    options.vsync = false;
    options.frameLimit = 0;
    // Phones' screens have 2 to 3.5 pixels per point: the scene starts at 2 and follows the frame time
    // down to 1 and back; the UI and its text keep every pixel.
    options.adaptiveSceneScale = true;
    // The canvas's size on the page (it fills the safe area and follows it).
    const int width = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientWidth : 0; });
    const int height = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientHeight : 0; });
    if (width > 0 && height > 0) {
        options.width = width;
        options.height = height;
    }
    return options;
}

namespace {
void TakePageLanguage() {
    char language[64] = {};
    EM_ASM({ stringToUTF8(navigator.language || "en", $0, $1); }, language,
           static_cast<int>(sizeof language));
    Engine::Runtime::SetSystemLocale(language);
}
}  // namespace

Source::GameBootOptions WebGame::OwnBoot(const std::string& savingOff) {
    Source::GameBootOptions boot;
    boot.assets = Assets;
    boot.saveDir = SaveFolder;
    boot.savingOff = savingOff;
    return boot;
}

WebGame::WebGame(const Source::GameBootOptions& boot) {
    TakePageLanguage();
    Sdl::SdlDevices devices = Sdl::MakeDevices(PlatformOptions());
    platform_ = &devices.platform;
    app_ = std::make_unique<Engine::App>(std::move(devices.devices));
    Sdl::Web::ForwardPageLifecycle();
    Source::GameBoot::Start(*app_, boot);
    // A hidden page opens the pause panel (the platform has already stopped the clock and the sounds).
    platform_->OnFocusChanged += [](bool focused) {
        if (Source::MonoGameFlow* flow = Source::MonoGameFlow::DefaultOrNull())
            flow->HandleFocusChanged(focused);
    };
    platform_->Renderer().Preload(app_->GetScene());
    last_ = platform_->Seconds();
}

WebGame::~WebGame() {
    app_->Stop();
}

void WebGame::Frame() {
    const double now = platform_->Seconds();
    const double ms = (now - last_) * 1000.0;
    last_ = now;
    frameMilliseconds_ = frameMilliseconds_ == 0.0 ? ms : frameMilliseconds_ * 0.9 + ms * 0.1;
    app_->FrameNow();
    const double busy = (platform_->Seconds() - now) * 1000.0;
    busyMilliseconds_ = busyMilliseconds_ == 0.0 ? busy : busyMilliseconds_ * 0.9 + busy * 0.1;
    if (!firstFrameShown_) {
        // when the first picture was drawn, in the page's clock (milliseconds since navigation)
        firstFrameShown_ = true;
        EM_ASM({ Module.orreryFirstFrameMs = performance.now(); });
    }

    if (const Source::MonoUI* ui = Source::MonoUI::DefaultOrNull()) {
        const int state = static_cast<int>(ui->CurState());
        if (state != loggedState_) {
            loggedState_ = state;
            Engine::Log::Info("ui: " + Engine::EnumName(ui->CurState()));
        }
    }
    if (const Source::LayerDefault* layer = Source::LayerDefault::DefaultOrNull()) {
        if (layer->CurLevelIndex() != loggedLevel_) {
            loggedLevel_ = layer->CurLevelIndex();
            Engine::Log::Info("level: " + std::to_string(loggedLevel_));
        }
    }
}

}  // namespace Orrery::Web
