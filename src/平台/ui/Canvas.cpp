/*
 * Turns a screen size into pixels per layout unit, from a fixed factor or the reference
 * resolution.
 */
#include "平台/ui/Canvas.h"

#include <cmath>

#include "平台/input/Input.h"

namespace 平台 {

float Canvas::scale_factor_for(float w, float h) const {
    if (mode_ == ScaleMode::ConstantPixelSize || w <= 0.0f || h <= 0.0f) return constant_;
    float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
    // Twice the reference width and half its height give 1 at match 0.5, where a plain average
    // gives 1.25.
    return std::exp2(lw + (lh - lw) * match_);
}

float Canvas::scale_factor() const {
    auto& in = Input::get();
    return scale_factor_for(static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height()));
}

} // namespace 平台
