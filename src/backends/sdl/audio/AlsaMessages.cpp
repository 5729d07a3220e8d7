#include "backends/sdl/audio/AlsaMessages.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace Orrery::Sdl {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() noexcept {
    static bool done = false;
    if (done) return;
    done = true;
    // Same library instance SDL opens later; kept open so the handler stays installed.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
}
#else
void SilenceAlsaMessages() noexcept {}
#endif

}  // namespace Orrery::Sdl
