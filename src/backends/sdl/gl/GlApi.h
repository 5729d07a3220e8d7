/*
 * Turns one macro list of names and prototype types into a struct of typed function pointers, so
 * GL calls in the backend go through a GlApi object instead of linked functions.
 * GL_GLES_PROTOTYPES is set to 0 before gl3.h is included, which leaves out the function
 * declarations but keeps the GL types, constants and PFNGL pointer types the list needs; set after
 * the first include of gl3.h it would have no effect. FrameThrottle and GlProgram keep a reference
 * or pointer to the GlApi they are given, not a copy, so it must outlive them.
 */
#pragma once
// The OpenGL ES 3.0 entry points the desktop renderer uses, loaded through SDL_GL_GetProcAddress once a
// context is current (the same code serves Android, where the ES library is the system's). Only the
// backend's GL files include this; nothing outside src/backends/sdl sees GL types.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace Orrery::Sdl {

// Name, prototype type: one line per entry point.
#define ORRERY_GL_FUNCTIONS(X)                                   \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                     \
    X(AttachShader, PFNGLATTACHSHADERPROC)                       \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)           \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                           \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                 \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)               \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                         \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                 \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)             \
    X(BufferData, PFNGLBUFFERDATAPROC)                           \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                     \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)   \
    X(Clear, PFNGLCLEARPROC)                                     \
    X(ClearColor, PFNGLCLEARCOLORPROC)                           \
    X(ClearDepthf, PFNGLCLEARDEPTHFPROC)                         \
    X(ClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                   \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                     \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                     \
    X(CreateShader, PFNGLCREATESHADERPROC)                       \
    X(CullFace, PFNGLCULLFACEPROC)                               \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)           \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)         \
    X(DeleteShader, PFNGLDELETESHADERPROC)                       \
    X(DeleteSync, PFNGLDELETESYNCPROC)                           \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                   \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)           \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                             \
    X(DepthMask, PFNGLDEPTHMASKPROC)                             \
    X(Disable, PFNGLDISABLEPROC)                                 \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                           \
    X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)     \
    X(Enable, PFNGLENABLEPROC)                                   \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(FenceSync, PFNGLFENCESYNCPROC)                             \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)       \
    X(FrontFace, PFNGLFRONTFACEPROC)                             \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                           \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                 \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)               \
    X(GenTextures, PFNGLGENTEXTURESPROC)                         \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                 \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                   \
    X(GetError, PFNGLGETERRORPROC)                               \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                         \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                         \
    X(GetString, PFNGLGETSTRINGPROC)                             \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                         \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                         \
    X(ReadPixels, PFNGLREADPIXELSPROC)                           \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)         \
    X(Scissor, PFNGLSCISSORPROC)                                 \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                       \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                           \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                     \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                     \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                             \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                             \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                             \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)               \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                           \
    X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)         \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)         \
    X(Viewport, PFNGLVIEWPORTPROC)

/// The loaded entry points of the current context.
struct GlApi {
// Makes one member from one line of the list: X(FenceSync, PFNGLFENCESYNCPROC) becomes
// "PFNGLFENCESYNCPROC FenceSync = nullptr;". The member drops the gl prefix, so glFenceSync is
// called as gl.FenceSync(...), and the pointer type lets the compiler check the arguments as it
// would for a declared function. The null default means that a GlApi made without Load has nothing
// to call: a call through such a member is undefined behaviour, not a GL error.
#define ORRERY_GL_MEMBER(name, type) type name = nullptr;
    // The list is expanded here with the member macro in place of X, and the macro is undefined
    // right after so that it does not leak into files that include this header. To use another GL
    // function, add its line to the list; the member follows from it. Each line of the list but
    // the last must end in a backslash, or the macro stops there and the lines after it are read
    // as ordinary code.
    ORRERY_GL_FUNCTIONS(ORRERY_GL_MEMBER)
#undef ORRERY_GL_MEMBER

    /// Loads every entry point from the current context. Throws EngineError naming the first one the
    /// driver does not offer.
    static GlApi Load();
};

}  // namespace Orrery::Sdl
