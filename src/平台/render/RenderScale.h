#pragma once
#include <optional>
#include <string>
#include <vector>

namespace 平台 {

// The 3D render scale: the world drawn at a fraction of the window's pixels and scaled up, the UI
// always at full resolution. Fixed, or automatic: lowered a step when the frames run over the
// budget, raised a step when the frames at the next scale up would still fit with room to spare.
// A software rasteriser's (and a phone GPU's) frame goes mostly to pixels, so a frame's time is
// taken to grow with the scale's square.
class RenderScale {
  public:
    static constexpr float kMin = 0.5f, kMax = 1.0f, kStep = 0.125f;
    // 60 frames a second.
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    // Frames judged together; after a change the next judgement waits for as many fresh ones.
    static constexpr int kWindow = 30;
    // A step up is taken only when the frames would then fill at most this part of the budget,
    // so the scale does not swing between two steps.
    static constexpr double kRaiseRoom = 0.8;

    // Fixed at 1 (full resolution).
    RenderScale() = default;

    // A fixed scale, clamped to [kMin, kMax].
    void set_fixed(float scale);
    // Automatic from the current scale on.
    void set_automatic();
    bool automatic() const { return automatic_; }
    float scale() const { return scale_; }

    // The size the world is drawn at for a window of w × h: each side rounded, at least 1 pixel,
    // the window's own size at scale 1.
    static void scaled_size(int w, int h, float scale, int& sw, int& sh);

    // The sun's shadow map for a frame at this scale: half the texels at three quarters and below,
    // where the world's own pixels are as coarse.
    static int shadow_map_size(float scale);

    // One drawn moving frame's time (logic and drawing). Returns true when the scale changed.
    bool frame(double ms);

    // The setting as text: "自动" or the scale ("0.75"); nullopt when the text is neither.
    static std::optional<RenderScale> parse(const std::string& text);
    std::string text() const;

  private:
    float scale_ = kMax;
    bool automatic_ = false;
    std::vector<double> window_;
};

} // namespace 平台
