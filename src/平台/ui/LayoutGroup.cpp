/*
 * Picks the children that take part in a layout, optionally fits the group's own height to them,
 * then hands them to the derived class to place. The measuring and placing steps share one child
 * list.
 */
#include "平台/ui/LayoutGroup.h"

namespace 平台 {

std::vector<RectTransform*> LayoutGroup::layout_children() const {
    std::vector<RectTransform*> out;
    for (auto& ch : object().children())
        if (ch->active_self() && !ch->marked_for_destruction() && ch->alive())
            if (auto* r = ch->get_component<RectTransform>()) out.push_back(r);
    return out;
}

void LayoutGroup::arrange() {
    auto* own = object().get_component<RectTransform>();
    auto children = layout_children();
    // Height is fitted before placing, so the derived class receives the new size; the width is
    // kept as the input.
    if (own && fit_height_) {
        glm::vec2 s = own->size();
        float h = preferred_height(children, s.x);
        if (s.y != h) own->set_size({s.x, h});
    }
    arrange(children, own ? own->size() : glm::vec2(0.0f));
}

float LayoutGroup::horizontal_bias() const {
    switch (align_) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
        return 0.5f;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace 平台
