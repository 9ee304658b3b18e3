/*
 * Scrolls a content rectangle inside the object's own by an offset in layout units that starts at
 * the top left and grows right and down. Drags, wheel turns and scroll_into_view work out a new
 * offset and pass it to set_offset. From there apply clamps it, moves the content and stretches
 * the indicator to match. Content and indicator are held as object handles and their rectangles
 * looked up at each use, so either may be absent.
 */
#include "平台/ui/ScrollRect.h"
#include "平台/ChangeStamp.h"

#include <cmath>

#include "平台/ui/UiSystem.h"

namespace 平台 {

namespace {
// NaN fails every comparison and could slip through a clamp; infinity also becomes 0, not the far
// end.
float finite_or_zero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
} // namespace

void ScrollRect::remap_references(const CloneMap& map) {
    map.remap(content_);
    map.remap(indicator_);
}

RectTransform* ScrollRect::content() const {
    return content_ ? content_->get_component<RectTransform>() : nullptr;
}

void ScrollRect::set_content(RectTransform* c) {
    content_ = Handle<Object>(c ? &c->object() : nullptr);
    ++ChangeStamp::ui;
    if (!c) return;
    // Held by its top-left corner; a direction that does not scroll follows the viewport.
    glm::vec2 amin{0.0f, 1.0f}, amax{horizontal_ ? 0.0f : 1.0f, 1.0f};
    if (!vertical_) amin.y = 0.0f;
    c->set_anchors(amin, amax);
    c->set_pivot({0.0f, 1.0f});
    apply();
}

void ScrollRect::set_indicator(RectTransform* handle) {
    indicator_ = Handle<Object>(handle ? &handle->object() : nullptr);
    ++ChangeStamp::ui;
    apply();
}

float ScrollRect::pixels_per_unit() const {
    float s = object().lossy_scale().y;
    // Callers divide by this, so a zero, tiny or negative scale counts as 1.
    return s > 1e-6f ? s : 1.0f;
}

glm::vec2 ScrollRect::max_offset() const {
    auto* c = content();
    auto* view = object().get_component<RectTransform>();
    if (!c || !view) return glm::vec2(0.0f);
    // Content 1000 high in a view of 300 can scroll by 700; content that fits gives 0.
    glm::vec2 m = glm::max(c->size() - view->size(), glm::vec2(0.0f));
    if (!horizontal_) m.x = 0.0f;
    if (!vertical_) m.y = 0.0f;
    return m;
}

void ScrollRect::set_offset(glm::vec2 o) {
    set_ui_field(offset_, glm::vec2(finite_or_zero(o.x), finite_or_zero(o.y)));
    apply();
}

void ScrollRect::apply() {
    if (!object_ptr()) return;
    // Clamped again here because the content or view may have changed size since the offset was
    // set.
    offset_ = glm::clamp(glm::vec2(finite_or_zero(offset_.x), finite_or_zero(offset_.y)), glm::vec2(0.0f),
                         max_offset());
    auto* c = content();
    if (!c) return;
    c->set_anchored_position({-offset_.x, offset_.y});

    auto* bar = indicator_ ? indicator_->get_component<RectTransform>() : nullptr;
    auto* view = object().get_component<RectTransform>();
    if (!bar || !view) return;
    float content_h = c->size().y, view_h = view->size().y;
    glm::vec2 lo{0.0f, 1.0f}, hi{1.0f, 1.0f}; // collapsed: everything fits
    if (content_h > view_h && content_h > 0.0f) {
        // Content 1000, view 250 and offset 500 give anchors from 0.25 to 0.5: the visible
        // quarter, measured from the bottom.
        hi.y = 1.0f - offset_.y / content_h;
        lo.y = 1.0f - (offset_.y + view_h) / content_h;
    }
    if (bar->anchor_min() != lo || bar->anchor_max() != hi) bar->set_anchors(lo, hi);
    // With no extra size or offset, the anchors alone decide the indicator's rectangle.
    if (bar->size_delta() != glm::vec2(0.0f)) bar->set_size_delta(glm::vec2(0.0f));
    if (bar->anchored_position() != glm::vec2(0.0f)) bar->set_anchored_position(glm::vec2(0.0f));
}

void ScrollRect::scroll_into_view(const RectTransform& element) {
    // The rectangles read below depend on the layout being up to date.
    UiSystem::get().layout();
    auto* c = content();
    auto* view = object().get_component<RectTransform>();
    if (!c || !view) return;
    const float ppu = pixels_per_unit();
    UiRect cr = c->world_rect(), er = element.world_rect();
    glm::vec2 view_size = view->size();
    // The element's edges measured from the content's top-left corner, in layout units.
    float top = (cr.max.y - er.max.y) / ppu, bottom = (cr.max.y - er.min.y) / ppu;
    float left = (er.min.x - cr.min.x) / ppu, right = (er.max.x - cr.min.x) / ppu;
    glm::vec2 o = offset_;
    if (vertical_) {
        // Moves no further than needed: with a view of 200 at offset 100, an element from 350 to
        // 400 gives 400 - 200 = 200, and one already inside changes nothing.
        if (top < o.y)
            o.y = top;
        else if (bottom > o.y + view_size.y)
            o.y = bottom - view_size.y;
    }
    if (horizontal_) {
        if (left < o.x)
            o.x = left;
        else if (right > o.x + view_size.x)
            o.x = right - view_size.x;
    }
    set_offset(o);
}

void ScrollRect::on_begin_drag(const PointerEvent& /*e*/) {}

void ScrollRect::on_drag(const PointerEvent& e) {
    const float ppu = pixels_per_unit();
    glm::vec2 o = offset_;
    // The content follows the pointer: pulling up (screen y grows) shows what lies further down.
    if (vertical_) o.y += e.delta.y / ppu;
    // Pointer movement is in screen pixels, hence the division; dragging right brings back what
    // lies to the left, so x is subtracted.
    if (horizontal_) o.x -= e.delta.x / ppu;
    set_offset(o);
}

void ScrollRect::on_wheel(glm::vec2 notches) {
    glm::vec2 o = offset_;
    // Positive vertical notches go back towards the top; the step is already in layout units, so
    // the scale plays no part.
    if (vertical_) o.y -= notches.y * wheel_step_;
    if (horizontal_) o.x += notches.x * wheel_step_;
    set_offset(o);
}

} // namespace 平台
