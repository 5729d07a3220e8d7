#pragma once
// Headless devices that measure UI text with the shipped font itself (SDL2_ttf), for tests that judge
// whether text fits as a player would see it.

#include <memory>
#include <string>

#include "backends/headless/HeadlessDevices.h"
#include "backends/sdl/text/FontLibrary.h"
#include "backends/sdl/text/SdlTextMeasurer.h"

namespace Orrery::Testing {

/// The shipped font, for the whole test process (the measurer keeps a reference to it).
inline Sdl::FontLibrary& ShippedFonts() {
    static Sdl::FontLibrary fonts(ORRERY_ASSETS_DIR,
                                  std::string(ORRERY_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf");
    return fonts;
}

inline Headless::HeadlessDevices WithShippedFont() {
    Headless::HeadlessDevices d = Headless::MakeDevices();
    d.devices.text = std::make_unique<Sdl::SdlTextMeasurer>(ShippedFonts());
    return d;
}

}  // namespace Orrery::Testing
