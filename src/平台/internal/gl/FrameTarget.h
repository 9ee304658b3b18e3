#pragma once
#include <cstdint>
#include <vector>

#include "平台/internal/gl/GlApi.h"

namespace 平台 {

// An offscreen frame: the kept 3D frame and composite of a still or partly redrawn screen (a
// moving frame goes to the window straight), and the last frame readable for screenshots.
class FrameTarget {
  public:
    ~FrameTarget();
    // (Re)creates the attachments when the size changed; false when the driver refuses.
    bool ensure(int width, int height);
    void bind() const;
    // Copies to the default framebuffer (window) at the same size.
    void blit_to_window() const;
    // The same for the pixels [x, x + w) × [y, y + h) only (origin bottom-left).
    void blit_part_to_window(int x, int y, int w, int h) const;
    // Makes the window the target of what is drawn next.
    static void bind_window(int width, int height);
    // Copies the colour into another target of the same size and leaves that one bound.
    void blit_to(const FrameTarget& other) const;
    // The same for the pixels [x, x + w) × [y, y + h) only (origin bottom-left).
    void blit_part_to(const FrameTarget& other, int x, int y, int w, int h) const;
    // Tells the driver the depth and stencil need not be kept (a tiled GPU then never writes them
    // back to memory).
    void discard_depth() const;
    // The same for the window's, after its frame is drawn.
    static void discard_window_depth();
    // Stretches the whole frame over [0, w) × [0, h) of another target, or of the window when
    // none, filtered; leaves that one bound with a viewport of w × h.
    void blit_scaled_to(const FrameTarget* other, int w, int h) const;
    // RGBA8, rows top first (as image files expect).
    std::vector<std::uint8_t> read_rgba() const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return fbo_ != 0; }

  private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace 平台
