#pragma once
#include "平台/ChangeStamp.h"
#include "平台/Component.h"
#include "平台/Registry.h"

namespace 平台 {

// An overlay layer covering the screen. Higher sort orders draw on top and are hit first.
// The UI scale factor makes layouts authored for a reference resolution readable at any screen
// size; positions and rectangles are still reported in screen pixels.
//
// A canvas inside another one is an ordinary part of it, unless it overrides the sorting: then it
// is a layer of its own at its sort order, covering the whole screen at its parent's scale,
// wherever its object sits in the hierarchy (a modal dialog that belongs to a small button).
class Canvas : public Behaviour<Canvas>, public Registered<Canvas> {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sort_order() const { return sort_order_; }
    void set_sort_order(int s) { set_ui_field(sort_order_, s); }
    bool override_sorting() const { return override_sorting_; }
    void set_override_sorting(bool v) { set_ui_field(override_sorting_, v); }
    ScaleMode scale_mode() const { return mode_; }
    void set_scale_mode(ScaleMode m) { set_ui_field(mode_, m); }
    // ConstantPixelSize: the factor itself (values ≤ 0 fall back to 1).
    void set_constant_scale(float f) { set_ui_field(constant_, f > 0.0f ? f : 1.0f); }
    // ScaleWithScreenSize: the layout's design resolution and how much height (1) rather than
    // width (0) decides the factor (blended logarithmically).
    void set_reference_resolution(glm::vec2 r) { set_ui_field(reference_, glm::max(r, glm::vec2(1.0f))); }
    glm::vec2 reference_resolution() const { return reference_; }
    void set_match(float m) { set_ui_field(match_, m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m)); }
    // Pixels per layout unit for a screen of the given size.
    float scale_factor_for(float screen_w, float screen_h) const;
    // For the current screen size.
    float scale_factor() const;

  private:
    int sort_order_ = 0;
    bool override_sorting_ = false;
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float constant_ = 1.0f;
    glm::vec2 reference_{1280.0f, 720.0f};
    float match_ = 0.5f;
};

} // namespace 平台
