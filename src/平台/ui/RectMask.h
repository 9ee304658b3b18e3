#pragma once
#include <algorithm>

#include "平台/Component.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

// Clips everything below its object to the object's rectangle: what lies outside is neither drawn
// nor hit. The object's own graphic is not clipped by it; masks further up still apply.
class RectMask : public Behaviour<RectMask> {};

// The overlap of two rectangles; empty (max below min) when they do not meet.
inline UiRect intersect(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
inline bool is_empty(const UiRect& r) {
    return r.max.x <= r.min.x || r.max.y <= r.min.y;
}

} // namespace 平台
