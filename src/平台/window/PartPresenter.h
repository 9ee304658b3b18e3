#pragma once

namespace 平台 {

// Shows one rectangle of the back buffer in the window without a whole swap, where the system
// offers it: under X11 with GLX, GLX_MESA_copy_sub_buffer copies the rectangle from the back
// buffer to the window and leaves the rest of the window as it was. A software rasteriser pays
// for every pixel a swap shows, so a small change of the UI shown this way costs next to nothing.
// Elsewhere it is not available and the caller swaps as before.
class PartPresenter {
  public:
    // Looks for the extension on the current GL context (call with the window's context current).
    PartPresenter();
    bool available() const { return copy_ != nullptr; }
    // Copies [x, x + w) × [y, y + h) of the back buffer (origin bottom-left) to the window; false
    // when not available.
    bool present(int x, int y, int w, int h) const;

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    CopySubBuffer copy_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

} // namespace 平台
