#include "backends/sdl/SdlDevices.h"

#include <memory>
#include <utility>

#include "backends/sdl/audio/SdlAudioDevice.h"
#include "backends/sdl/haptics/SdlHaptics.h"
#include "backends/sdl/render/GlRenderer.h"
#include "backends/sdl/text/SdlTextMeasurer.h"

namespace Orrery::Sdl {

SdlDevices MakeDevices(SdlPlatformOptions options) {
    const std::filesystem::path assetsRoot = options.assetsRoot;
    auto platform = std::make_unique<SdlPlatform>(std::move(options));
    SdlPlatform& view = *platform;
    // The context is current: the renderer builds its programs and meshes in it.
    auto renderer = std::make_unique<GlRenderer>(assetsRoot, view.Fonts());
    view.UseRenderer(*renderer);
    // UI layout measures text with the faces the renderer draws.
    auto text = std::make_unique<SdlTextMeasurer>(view.Fonts());
    return {{std::move(platform), std::move(renderer), OpenAudioDevice(), std::move(text), OpenHaptics()},
            view};
}

}  // namespace Orrery::Sdl
