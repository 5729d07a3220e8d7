/*
 * Redirects scene drawing into an off-screen framebuffer, then stretches the result over the
 * framebuffer that was bound before. Bind records that framebuffer, rebuilds the target through
 * Resize when the size differs and leaves the target bound; Present goes back and draws the colour
 * texture with one triangle. The two must alternate: a second Bind with no Present between them
 * would record the target itself as the screen. Present also divides by the target's size, so it
 * needs a successful Bind first.
 */
#include "backends/sdl/render/SceneTarget.h"

#include <string>

#include "backends/sdl/render/GlShaders.h"
#include "engine/core/Errors.h"

namespace Orrery::Sdl {

SceneTarget::SceneTarget(const GlApi& gl)
    : gl_(&gl), program_(gl, "stretch", Shaders::FullScreenVertex, Shaders::StretchFragment) {
    texture_ = program_.Uniform("u_texture");
    // Present's three vertices read no attributes, so this vertex array stays empty and exists
    // only to be bound for that draw.
    gl_->GenVertexArrays(1, &vao_);
}

SceneTarget::~SceneTarget() {
    Release();
    gl_->DeleteVertexArrays(1, &vao_);
}

// The size goes to 0 along with the names, so Bind cannot mistake a released target for one that
// fits, and a second call finds nothing to delete.
void SceneTarget::Release() noexcept {
    if (framebuffer_ != 0) gl_->DeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) gl_->DeleteTextures(1, &color_);
    if (depth_ != 0) gl_->DeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void SceneTarget::Resize(int width, int height) {
    Release();
    gl_->GenTextures(1, &color_);
    gl_->BindTexture(GL_TEXTURE_2D, color_);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Filter settings belong to the texture object, so the remembered value has to start again
    // with each new texture.
    filter_ = GL_LINEAR;
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->BindTexture(GL_TEXTURE_2D, 0);
    gl_->GenRenderbuffers(1, &depth_);
    gl_->BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl_->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_->BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_->GenFramebuffers(1, &framebuffer_);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (const GLenum status = gl_->CheckFramebufferStatus(GL_FRAMEBUFFER);
        status != GL_FRAMEBUFFER_COMPLETE) {
        // Drawing goes back to the earlier framebuffer before the throw, so a caller that catches
        // the error is not left with a deleted target bound.
        gl_->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
        Release();
        throw Engine::EngineError("OpenGL ES: no " + std::to_string(width) + "x" + std::to_string(height) +
                                  " target to draw the scene in (framebuffer status " +
                                  std::to_string(status) + ")");
    }
    width_ = width;
    height_ = height;
}

void SceneTarget::Bind(int width, int height) {
    // The screen is not always framebuffer 0 (some platforms draw the window through one of their own).
    gl_->GetIntegerv(GL_FRAMEBUFFER_BINDING, &screen_);
    // The binding had to be read before this point because Resize changes it. Resize ends with the
    // new framebuffer bound, so only an unchanged size needs a bind here.
    if (width != width_ || height != height_)
        Resize(width, height);
    else
        gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_->Viewport(0, 0, width, height);
}

void SceneTarget::Present(int width, int height, Engine::DrawStats& stats) {
    gl_->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
    gl_->Viewport(0, 0, width, height);
    // The triangle must replace every pixel whatever the scene left enabled. These three are not
    // switched back on afterwards.
    gl_->Disable(GL_DEPTH_TEST);
    gl_->Disable(GL_BLEND);
    gl_->Disable(GL_CULL_FACE);
    program_.Use();
    gl_->ActiveTexture(GL_TEXTURE0);
    gl_->BindTexture(GL_TEXTURE_2D, color_);
    // Stretched a whole number of times, each pixel becomes a square of them (a software renderer
    // does that for a fraction of a blend's cost); any other factor blends neighbours.
    const bool whole = width % width_ == 0 && height % height_ == 0 && width / width_ == height / height_;
    // A 960x540 target on a 1920x1080 screen divides by 2 both ways and takes nearest; a 1280x720
    // one leaves a remainder of 640 and takes linear.
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    if (filter != filter_) {
        filter_ = filter;
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    gl_->Uniform1i(texture_, 0);
    gl_->BindVertexArray(vao_);
    gl_->DrawArrays(GL_TRIANGLES, 0, 3);
    gl_->BindVertexArray(0);
    gl_->BindTexture(GL_TEXTURE_2D, 0);
    gl_->UseProgram(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

}  // namespace Orrery::Sdl
