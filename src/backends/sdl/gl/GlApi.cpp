/*
 * Fills the function table by expanding the header's entry-point list into one lookup and one null
 * check per function, so a table that is returned has no gaps.
 */
#include "backends/sdl/gl/GlApi.h"

#include <SDL.h>

#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Sdl {

GlApi GlApi::Load() {
    GlApi gl;
#define ORRERY_GL_LOAD(name, type)                                                               \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                         \
    if (!gl.name)                                                                                \
        throw Engine::EngineError(std::string("OpenGL ES: the driver offers no gl" #name " (") + \
                                  SDL_GetError() + ")");
    // The entry Clear, for example, looks up "glClear" and stores it in gl.Clear.
    ORRERY_GL_FUNCTIONS(ORRERY_GL_LOAD)
#undef ORRERY_GL_LOAD
    return gl;
}

}  // namespace Orrery::Sdl
