#pragma once
// A linked GLSL ES 300 program built from two sources held in the code. Compile and link failures throw
// EngineError with the driver's log and the program's name.

#include <string_view>

#include "backends/sdl/gl/GlApi.h"

namespace Orrery::Sdl {

class GlProgram {
  public:
    GlProgram(const GlApi& gl, std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const noexcept { return program_; }
    void Use() const noexcept { gl_->UseProgram(program_); }
    /// Location of a uniform; -1 (ignored by GL) when the driver optimised it away.
    GLint Uniform(const char* name) const noexcept { return gl_->GetUniformLocation(program_, name); }

  private:
    GLuint Compile(GLenum stage, const char* source, std::string_view name) const;

    const GlApi* gl_;
    GLuint program_ = 0;
};

}  // namespace Orrery::Sdl
