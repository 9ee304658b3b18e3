/*
 * Sets the fraction of the window's size at which the world is drawn, either fixed or steered by
 * frame times. In automatic mode frame() gathers times until the window is full, judges them
 * together and moves the scale by one step at most. Both mode setters empty the window, so times
 * from before the switch do not count.
 */
#include "平台/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace 平台 {

void RenderScale::set_fixed(float scale) {
    // NaN would pass through the clamp unchanged, so a non-finite scale becomes kMax first.
    scale_ = std::clamp(std::isfinite(scale) ? scale : kMax, kMin, kMax);
    automatic_ = false;
    window_.clear();
}

void RenderScale::set_automatic() {
    automatic_ = true;
    window_.clear();
}

void RenderScale::scaled_size(int w, int h, float scale, int& sw, int& sh) {
    if (scale >= kMax) {
        sw = w;
        sh = h;
        return;
    }
    sw = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * scale)));
    sh = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * scale)));
}

int RenderScale::shadow_map_size(float scale) {
    return scale <= 0.75f ? 512 : 1024;
}

bool RenderScale::frame(double ms) {
    if (!automatic_) return false;
    window_.push_back(ms);
    if (static_cast<int>(window_.size()) < kWindow) return false;
    // The judgement is the window's 90th percentile: a lone slow frame (an autosave) moves nothing.
    std::vector<double> sorted = window_;
    window_.clear();
    // With 30 frames the rank is 27: the 28th smallest decides, and two slower ones are ignored.
    const std::size_t rank = sorted.size() * 9 / 10;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank), sorted.end());
    const double p90 = sorted[rank];
    const float before = scale_;
    if (p90 > kBudgetMs) {
        scale_ = std::max(kMin, scale_ - kStep);
    } else if (scale_ < kMax) {
        const float up = std::min(kMax, scale_ + kStep);
        const double ratio = static_cast<double>(up) / static_cast<double>(scale_);
        // From 0.75 to 0.875 the squared ratio is about 1.36: a p90 of 9 ms predicts 12.25 ms,
        // under the 13.33 ms limit, so the step is taken; 10 ms predicts 13.6 and is refused.
        if (p90 * ratio * ratio <= kBudgetMs * kRaiseRoom) scale_ = up;
    }
    return scale_ != before;
}

std::optional<RenderScale> RenderScale::parse(const std::string& text) {
    RenderScale s;
    if (text == "自动" || text == "auto") {
        s.set_automatic();
        return s;
    }
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < kMin - 1e-6 || v > kMax + 1e-6)
        return std::nullopt;
    s.set_fixed(static_cast<float>(v));
    return s;
}

std::string RenderScale::text() const {
    if (automatic_) return "自动";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(scale_));
    return buf;
}

} // namespace 平台
