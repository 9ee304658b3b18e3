/*
 * Stacks children downward from the container's top padding by pinning each to the top-left
 * corner, and works out the height of that same stack from the same padding, spacing and size
 * deltas.
 */
#include "平台/ui/VerticalLayoutGroup.h"

namespace 平台 {

float VerticalLayoutGroup::preferred_height(const std::vector<RectTransform*>& children,
                                            float /*width*/) const {
    Padding p = padding();
    float h = p.top + p.bottom;
    for (std::size_t i = 0; i < children.size(); ++i)
        h += children[i]->size_delta().y + (i > 0 ? spacing_ : 0.0f);
    return h;
}

void VerticalLayoutGroup::arrange(const std::vector<RectTransform*>& children, glm::vec2 size) {
    Padding p = padding();
    float inner_w = size.x - p.left - p.right;
    float y = p.top;
    for (RectTransform* r : children) {
        r->set_anchors({0.0f, 1.0f}, {0.0f, 1.0f});
        glm::vec2 s = r->size_delta();
        if (control_width_) s.x = inner_w;
        r->set_size_delta(s);
        glm::vec2 pv = r->pivot();
        float x = p.left + (inner_w - s.x) * horizontal_bias() + pv.x * s.x;
        // The anchor is the top edge, so y goes negative: top padding 10, height 40 and pivot y
        // 0.5 give -(10 + 20) = -30.
        r->set_anchored_position({x, -(y + (1.0f - pv.y) * s.y)});
        y += s.y + spacing_;
    }
}

} // namespace 平台
