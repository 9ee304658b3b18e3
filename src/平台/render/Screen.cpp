/*
 * Clamps the sizes before storing them, so aspect() never divides by zero.
 */
#include "平台/render/Screen.h"

namespace 平台 {

void Screen::set(int width, int height, float dpi_scale) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    dpi_scale_ = dpi_scale > 0.0f ? dpi_scale : 1.0f;
}

} // namespace 平台
