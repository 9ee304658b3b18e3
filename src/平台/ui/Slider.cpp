/*
 * Keeps a number inside a range and shows it by moving two anchored rectangles. Changes from code
 * and from the pointer both end in assign, which limits the value, stores it, refreshes the
 * rectangles and then tells the handlers. Pointer positions are first turned into a fraction of
 * the travel area's width.
 */
#include "平台/ui/Slider.h"

#include <cmath>

#include "平台/Engine.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

// Handlers are not copied, so a copy starts with no listeners.
Slider::Slider(const Slider& o)
    : Behaviour(o), min_(o.min_), max_(o.max_), value_(o.value_), whole_(o.whole_),
      interactable_(o.interactable_), fill_(o.fill_), handle_(o.handle_) {}

void Slider::remap_references(const CloneMap& map) {
    map.remap(fill_);
    map.remap(handle_);
}

void Slider::release_references() {
    handlers_.clear();
    fill_.reset();
    handle_.reset();
}

float Slider::clamp(float v) const {
    // Only NaN differs from itself; it becomes the minimum.
    if (!(v == v)) v = min_;
    // Rounding precedes limiting so the result cannot leave the range.
    if (whole_) v = std::round(v);
    return v < min_ ? min_ : (v > max_ ? max_ : v);
}

void Slider::set_range(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    assign(value_, true);
}

void Slider::set_whole_numbers(bool w) {
    whole_ = w;
    assign(value_, true);
}

void Slider::set_value(float v) {
    assign(v, true);
}
void Slider::set_value_without_notify(float v) {
    assign(v, false);
}

void Slider::assign(float v, bool notify) {
    v = clamp(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value: 5 sits at 0.5 in [0, 10] but at 0.25 in [0, 20].
    update_visuals();
    if (!changed || !notify) return;
    // Handlers may add or remove handlers while running, so the loop walks a copy.
    auto snapshot = handlers_;
    for (auto& h : snapshot)
        if (h) Engine::guarded(this, "数值改变", [&] { h(v); });
}

float Slider::normalized_value() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::update_visuals() {
    float t = normalized_value();
    if (auto* f = fill_.get()) f->set_anchors({0.0f, 0.0f}, {t, 1.0f});
    if (auto* h = handle_.get()) h->set_anchors({t, 0.0f}, {t, 1.0f});
}

void Slider::set_from_pointer(glm::vec2 p) {
    if (!interactable_ || !UiSystem::group_interactable(object())) return;
    // The handle's parent spans the travel when there is one, as sliders are usually built.
    const RectTransform* area = nullptr;
    if (auto* h = handle_.get(); h && h->object().parent())
        area = h->object().parent()->get_component<RectTransform>();
    if (!area) area = object().get_component<RectTransform>();
    if (!area) return;
    UiRect r = area->world_rect();
    float w = r.max.x - r.min.x;
    if (w <= 0.0f) return;
    float t = (p.x - r.min.x) / w;
    // With the area from 100 to 300, x = 150 gives 0.25.
    set_normalized_value(t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

void Slider::on_pointer_down(const PointerEvent& e) {
    set_from_pointer(e.position);
}
void Slider::on_drag(const PointerEvent& e) {
    set_from_pointer(e.position);
}

} // namespace 平台
