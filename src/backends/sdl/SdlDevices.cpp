#include "backends/sdl/SdlDevices.h"

#include <memory>
#include <utility>

#include "backends/sdl/audio/SdlAudioDevice.h"
#include "backends/sdl/text/SdlTextMeasurer.h"

namespace Orrery::Sdl {

SdlDevices MakeDevices(SdlPlatformOptions options) {
    auto platform = std::make_unique<SdlPlatform>(std::move(options));
    SdlPlatform& view = *platform;
    // UI layout measures text with the faces the renderer draws.
    auto text = std::make_unique<SdlTextMeasurer>(view.Fonts());
    return {{std::move(platform), OpenAudioDevice(), std::move(text)}, view};
}

}  // namespace Orrery::Sdl
