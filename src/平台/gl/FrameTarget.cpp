/*
 * Owns an off-screen framebuffer with colour and depth-stencil renderbuffers, and copies its
 * colour to the window or to another target. ensure must succeed before anything is drawn, and a
 * change of size discards the old picture. The blits leave their destination bound; blit_to_window
 * and blit_part_to_window keep the viewport as it was, while the others set it to the destination.
 * The GL context must be current throughout, the destructor included.
 */
#include "平台/internal/gl/FrameTarget.h"

#include <cstring>

#include "平台/Log.h"

namespace 平台 {

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second release do nothing and make ensure build afresh.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool FrameTarget::ensure(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the check, so success and failure both leave the window's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("无法创建离屏帧缓冲（状态 " + std::to_string(status) + "）");
        // The size stays 0 and fbo_ is cleared, so the next ensure tries again even with the same
        // size.
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void FrameTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::blit_to_window() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::blit_part_to_window(int x, int y, int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The same rectangle is used on both sides, so the part lands where it was, unscaled; y counts
    // from the bottom, as GL does.
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::bind_window(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void FrameTarget::blit_to(const FrameTarget& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo_);
    // The whole picture is stretched to the other target's size; with equal sizes it is an exact
    // copy.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    other.bind();
}

void FrameTarget::blit_part_to(const FrameTarget& other, int x, int y, int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo_);
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    other.bind();
}

void FrameTarget::blit_scaled_to(const FrameTarget* other, int w, int h) const {
    const GLuint to = other ? other->fbo_ : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Linear filtering smooths the change of size; GL allows it for colour but not for depth or
    // stencil.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glViewport(0, 0, w, h);
}

namespace {
bool can_invalidate() {
#ifdef LINYE_WEB
    return true; // WebGL 2 is GLES 3.0, which has glInvalidateFramebuffer
#else
    // Worked out once, on the first call, which therefore needs a current context.
    static const bool yes = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 ||
                            epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
    return yes;
#endif
}
} // namespace

void FrameTarget::discard_depth() const {
    // The depth and stencil contents are undefined afterwards, so this belongs after the last draw
    // that tests against them. It leaves this framebuffer bound.
    if (!fbo_ || !can_invalidate()) return;
    const GLenum what[] = {GL_DEPTH_STENCIL_ATTACHMENT};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, what);
}

void FrameTarget::discard_window_depth() {
    if (!can_invalidate()) return;
    // The window's framebuffer names its buffers GL_DEPTH and GL_STENCIL; the attachment names are
    // for framebuffer objects.
    const GLenum what[] = {GL_DEPTH, GL_STENCIL};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, what);
}

std::vector<std::uint8_t> FrameTarget::read_rgba() const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (!fbo_) return px;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must come without padding: under an alignment of 8, a width of 3 would take 16 bytes a
    // row instead of 12 and overrun px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4 swap, then 1 and 3, and row
    // 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &px[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &px[static_cast<std::size_t>(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

} // namespace 平台
