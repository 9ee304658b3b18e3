/*
 * Compares two frames' draw lists to find the pixels that need redrawing. Differences between the
 * lists are merged into one box, which is then rounded outwards to whole pixels, and a separate
 * test tells whether one item alone hides the background there. Bounds travel in vectors parallel
 * to the item lists, so the bounds filled in for one frame can serve as the old bounds of the
 * next.
 */
#include "平台/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace 平台 {

void snap_to_pixels(std::vector<UiDrawItem>& items) {
    for (UiDrawItem& item : items) {
        const glm::vec2 size = item.rect.size();
        // Halves round up; a span of 10.6 to 20.9 becomes 11 to 21.3, so only the lower-left
        // corner is sure to be whole.
        item.rect.min = glm::floor(item.rect.min + 0.5f);
        item.rect.max = item.rect.min + size;
    }
}

namespace {
struct Area {
    bool any = false;
    glm::vec2 min{0.0f}, max{0.0f};
    void add(const UiRect& r) {
        // Written as a negation so that a NaN edge is rejected too.
        if (!(r.max.x > r.min.x && r.max.y > r.min.y)) return; // draws nothing
        // The first rectangle replaces the zero defaults, which would otherwise stretch the union
        // to the origin.
        min = any ? glm::min(min, r.min) : r.min;
        max = any ? glm::max(max, r.max) : r.max;
        any = true;
    }
};
} // namespace

PixelRect damaged_area(const std::vector<UiDrawItem>& before, const std::vector<UiRect>& before_bounds,
                       const std::vector<UiDrawItem>& after,
                       const std::function<UiRect(const UiDrawItem&)>& bounds_of,
                       std::vector<UiRect>& after_bounds, int screen_width, int screen_height) {
    Area area;
    // Must be a different vector from before_bounds, whose old entries are still read after new
    // ones are written.
    after_bounds.resize(after.size());
    const std::size_t n = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool old_known = i < before.size() && i < before_bounds.size();
        if (i < after.size()) {
            if (old_known && after[i] == before[i]) {
                after_bounds[i] = before_bounds[i];
                continue;
            }
            after_bounds[i] = bounds_of(after[i]);
            area.add(after_bounds[i]);
        }
        if (old_known) {
            area.add(before_bounds[i]);
        } else if (i < before.size()) { // no record of what it drew: all of the screen
            area.add(
                UiRect{{0.0f, 0.0f}, {static_cast<float>(screen_width), static_cast<float>(screen_height)}});
        }
    }
    if (!area.any) return {};
    // Cut to the screen before turning into whole numbers: an item far off screen stays in range.
    const glm::vec2 screen(static_cast<float>(screen_width), static_cast<float>(screen_height));
    // For example, 10.4 to 20.2 becomes 9 to 22.
    const glm::vec2 lo = glm::clamp(glm::floor(area.min) - 1.0f, glm::vec2(0.0f), screen);
    const glm::vec2 hi = glm::clamp(glm::ceil(area.max) + 1.0f, glm::vec2(0.0f), screen);
    // (The pixel more on each side: an edge on a pixel's centre may land on either side.)
    const int x0 = static_cast<int>(lo.x), y0 = static_cast<int>(lo.y);
    const int x1 = static_cast<int>(hi.x), y1 = static_cast<int>(hi.y);
    // An area wholly off screen has both ends clamped to the same edge.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool covered_opaquely(const std::vector<UiDrawItem>& items, const std::vector<UiRect>& bounds,
                      const PixelRect& area) {
    if (area.empty() || bounds.size() != items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& it = items[i];
        if (it.kind != UiDrawItem::Kind::Image || it.sprite || it.image_type != ImageType::Simple ||
            !(it.color.a >= 1.0f))
            continue;
        // Two items that cover the area only together do not count.
        const UiRect& b = bounds[i];
        if (b.min.x <= static_cast<float>(area.x) && b.min.y <= static_cast<float>(area.y) &&
            b.max.x >= static_cast<float>(area.x + area.width) &&
            b.max.y >= static_cast<float>(area.y + area.height))
            return true;
    }
    return false;
}

} // namespace 平台
