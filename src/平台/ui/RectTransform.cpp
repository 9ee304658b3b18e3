/*
 * Keeps two records of an element's place in step: its anchored offset and its object's local
 * position. The anchor, pivot and size setters first call sync to take in moves made through the
 * object, then change their field and let write_local place the object again. Sizes are worked out
 * on demand up the parent chain, so a parent's resize moves a child when that child next syncs.
 */
#include "平台/ui/RectTransform.h"
#include "平台/ChangeStamp.h"

#include <algorithm>

namespace 平台 {

RectTransform& RectTransform::of(Object& object) {
    if (auto* r = object.get_component<RectTransform>()) return *r;
    return *object.add_component<RectTransform>();
}

void RectTransform::set_anchor_min(glm::vec2 a) {
    // Must come before the change: the reference point depends on the anchors, so an outside move
    // read afterwards would be measured from the wrong point.
    sync();
    set_ui_field(anchor_min_, a);
    write_local();
}
void RectTransform::set_anchor_max(glm::vec2 a) {
    sync();
    set_ui_field(anchor_max_, a);
    write_local();
}
void RectTransform::set_anchors(glm::vec2 min, glm::vec2 max) {
    sync();
    set_ui_field(anchor_min_, min);
    set_ui_field(anchor_max_, max);
    write_local();
}
void RectTransform::set_pivot(glm::vec2 p) {
    sync();
    set_ui_field(pivot_, p);
    write_local();
}
void RectTransform::set_size_delta(glm::vec2 d) {
    sync();
    set_ui_field(size_delta_, d);
    write_local();
}

namespace {
const RectTransform* parent_rect(const Object& o) {
    return o.parent() ? o.parent()->get_component<RectTransform>() : nullptr;
}
} // namespace

glm::vec2 RectTransform::size() const {
    const RectTransform* p = object_ptr() ? parent_rect(object()) : nullptr;
    glm::vec2 ps = p ? p->size() : glm::vec2(0.0f);
    // Parent width 400, anchors 0.25 to 0.75 and delta -20 give -20 + 0.5 * 400 = 180.
    return size_delta_ + (anchor_max_ - anchor_min_) * ps;
}

void RectTransform::set_size(glm::vec2 s) {
    const RectTransform* p = parent_rect(object());
    glm::vec2 ps = p ? p->size() : glm::vec2(0.0f);
    set_size_delta(s - (anchor_max_ - anchor_min_) * ps);
}

glm::vec2 RectTransform::anchor_reference() const {
    const RectTransform* p = parent_rect(object());
    if (!p) return glm::vec2(0.0f);
    glm::vec2 ps = p->size();
    // Local positions start at the parent's pivot, so its lower left corner lies at minus pivot
    // times size.
    glm::vec2 pmin = -p->pivot() * ps;
    glm::vec2 a = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
    return pmin + a * ps;
}

void RectTransform::sync() const {
    if (!object_ptr()) return;
    glm::vec3 lp = object().local_position();
    glm::vec2 ref = anchor_reference();
    // A local position other than the one last written means other code moved the object, so the
    // offset is derived from it. Otherwise the offset stands and the object follows the reference:
    // with offset 10, a reference going from 50 to 70 moves it from 60 to 80.
    if (!has_written_ || lp.x != written_.x || lp.y != written_.y) anchored_ = glm::vec2(lp) - ref;
    glm::vec2 want = ref + anchored_;
    if (want.x != lp.x || want.y != lp.y) object().set_local_position(glm::vec3(want, lp.z));
    written_ = want;
    has_written_ = true;
}

void RectTransform::write_local() const {
    if (!object_ptr()) return;
    glm::vec3 lp = object().local_position();
    glm::vec2 want = anchor_reference() + anchored_;
    if (want.x != lp.x || want.y != lp.y) object().set_local_position(glm::vec3(want, lp.z));
    written_ = want;
    has_written_ = true;
}

glm::vec2 RectTransform::anchored_position() const {
    sync();
    return anchored_;
}

void RectTransform::set_anchored_position(glm::vec2 p) {
    // No sync first: the given offset replaces any earlier move of the object.
    set_ui_field(anchored_, p);
    write_local();
}

glm::vec2 RectTransform::world_position() const {
    sync();
    return glm::vec2(object().position());
}

void RectTransform::set_world_position(glm::vec2 p) {
    sync();
    glm::vec3 wp = object().position();
    object().set_position(glm::vec3(p, wp.z));
    // Records the move as an offset now, against the present parent size.
    sync();
}

UiRect RectTransform::local_rect() const {
    glm::vec2 s = size();
    return {-pivot_ * s, (glm::vec2(1.0f) - pivot_) * s};
}

UiRect RectTransform::world_rect() const {
    sync();
    UiRect l = local_rect();
    glm::mat4 m = object().world_matrix();
    // Rotation can make any corner the outermost, so all four are taken and the result is their
    // axis-aligned bounds.
    glm::vec2 c[4] = {
        glm::vec2(m * glm::vec4(l.min.x, l.min.y, 0, 1)), glm::vec2(m * glm::vec4(l.max.x, l.min.y, 0, 1)),
        glm::vec2(m * glm::vec4(l.min.x, l.max.y, 0, 1)), glm::vec2(m * glm::vec4(l.max.x, l.max.y, 0, 1))};
    UiRect r{c[0], c[0]};
    for (auto& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

} // namespace 平台
