#pragma once

namespace 平台 {

// The size of the drawable surface in pixels and the display's scale factor. The window sets
// it on start and on every resize; headless runs take it from --window (default 1280x720).
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Drawable pixels per window unit (2 on a typical high-DPI laptop, 1 otherwise).
    static float dpi_scale() { return dpi_scale_; }
    static float aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    // Sizes below one pixel are taken as one; a scale at or below zero as one.
    static void set(int width, int height, float dpi_scale = 1.0f);

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

  private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_scale_ = 1.0f;
};

} // namespace 平台
