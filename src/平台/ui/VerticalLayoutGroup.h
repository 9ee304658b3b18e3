#pragma once
#include "平台/ChangeStamp.h"
#include "平台/ui/LayoutGroup.h"

namespace 平台 {

// Children stacked from the top, each keeping its height; widths follow the container's
// (minus padding) while control_child_width is on.
class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup, LayoutGroup> {
  public:
    float spacing() const { return spacing_; }
    void set_spacing(float s) { set_ui_field(spacing_, s); }
    bool control_child_width() const { return control_width_; }
    void set_control_child_width(bool v) { set_ui_field(control_width_, v); }

    float preferred_height(const std::vector<RectTransform*>& children, float width) const override;

  protected:
    void arrange(const std::vector<RectTransform*>& children, glm::vec2 size) override;

  private:
    float spacing_ = 0.0f;
    bool control_width_ = true;
};

} // namespace 平台
