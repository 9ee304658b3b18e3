#pragma once
#include "平台/ChangeStamp.h"
#include <vector>

#include "平台/Component.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
};

// Base of the layout containers: they place their active children (in sibling order, skipping
// inactive ones and ones marked for destruction) in the layout pass, which runs after deferred
// destruction and before drawing and hit tests.
class LayoutGroup : public Component {
  public:
    Padding padding() const { return padding_; }
    void set_padding(Padding p) { set_ui_field(padding_, p); }
    // Only the horizontal part is used: left, centre or right of the content block.
    TextAlign child_alignment() const { return align_; }
    void set_child_alignment(TextAlign a) { set_ui_field(align_, a); }

    // Grows or shrinks the group's own height to what its children need (a scroll view's content).
    bool fit_height() const { return fit_height_; }
    void set_fit_height(bool v) { set_ui_field(fit_height_, v); }

    // The children this group arranges now.
    std::vector<RectTransform*> layout_children() const;
    void arrange();
    // The height the children need at the given width, padding included.
    virtual float preferred_height(const std::vector<RectTransform*>& children, float width) const = 0;

  protected:
    virtual void arrange(const std::vector<RectTransform*>& children, glm::vec2 size) = 0;
    // 0 left, 0.5 centre, 1 right.
    float horizontal_bias() const;

  private:
    Padding padding_;
    TextAlign align_ = TextAlign::UpperLeft;
    bool fit_height_ = false;
};

} // namespace 平台
