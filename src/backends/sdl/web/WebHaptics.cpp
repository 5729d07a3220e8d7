#include "backends/sdl/web/WebHaptics.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, OrreryCanVibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, OrreryVibrate, (int milliseconds), {
    // Refused (no tap yet, or the user turned it off) is the same as none.
    try { navigator.vibrate(milliseconds); } catch (e) {}
});
// clang-format on

}  // namespace

namespace Orrery::Sdl::Web {

bool WebHaptics::Available() const noexcept {
    return OrreryCanVibrate() != 0;
}

void WebHaptics::Pulse(float /*strength*/, int milliseconds) noexcept {
    if (milliseconds > 0 && Available()) OrreryVibrate(milliseconds);
}

}  // namespace Orrery::Sdl::Web
