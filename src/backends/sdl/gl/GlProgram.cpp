/*
 * Compiles two shaders and links them into one program, checking the status after each step. A
 * constructor that throws never runs its destructor, so each failure path deletes the GL objects
 * made so far, after copying the driver's log out of the failing one.
 */
#include "backends/sdl/gl/GlProgram.h"

#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Sdl {

namespace {

/// The driver's log of a shader or a program (the two have the same pair of queries).
std::string InfoLog(GLuint object, PFNGLGETSHADERIVPROC getLength, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length and reports 0 when there is no log; one byte
    // then still gives a valid buffer and an empty result.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Going through c_str() drops the terminating null that the buffer's size included.
    return log.c_str();
}

}  // namespace

GlProgram::GlProgram(const GlApi& gl, std::string_view name, const char* vertexSource,
                     const char* fragmentSource)
    : gl_(&gl) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        // The vertex shader is still a bare handle here, so nothing else would free it.
        gl.DeleteShader(vs);
        throw;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vs);
    gl.AttachShader(program_, fs);
    gl.LinkProgram(program_);
    // Attached shaders are only marked for deletion, and GL frees them together with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program_, gl.GetProgramiv, gl.GetProgramInfoLog);
        gl.DeleteProgram(program_);
        throw Engine::EngineError("OpenGL ES: shader program '" + std::string(name) +
                                  "' does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (program_) gl_->DeleteProgram(program_);
}

GLuint GlProgram::Compile(GLenum stage, const char* source, std::string_view name) const {
    const GLuint shader = gl_->CreateShader(stage);
    gl_->ShaderSource(shader, 1, &source, nullptr);
    gl_->CompileShader(shader);
    GLint ok = GL_FALSE;
    gl_->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, gl_->GetShaderiv, gl_->GetShaderInfoLog);
        gl_->DeleteShader(shader);
        throw Engine::EngineError("OpenGL ES: the " +
                                  std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                  " shader of '" + std::string(name) + "' does not compile: " + log);
    }
    return shader;
}

}  // namespace Orrery::Sdl
