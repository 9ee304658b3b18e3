/*
 * Places children in equal cells, row by row, and measures the height they take. Both paths get
 * their column count from columns_for, so for one width the measured rows are the rows placed.
 */
#include "平台/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace 平台 {

int GridLayoutGroup::columns_for(std::size_t count, float width) const {
    Padding p = padding();
    int cols = columns_;
    if (cols <= 0) {
        // n columns have n - 1 gaps, so one spacing is added: width 320, cell 100 and spacing 10
        // give 330 / 110 = 3.
        float avail = width - p.left - p.right + spacing_.x;
        float step = cell_.x + spacing_.x;
        cols = step > 0.0f ? static_cast<int>(std::floor(avail / step + 1e-4f)) : 1;
    }
    // A part-filled single row is aligned by its real width, and callers can divide by the result.
    return std::max(1, std::min<int>(cols, std::max<std::size_t>(1, count)));
}

float GridLayoutGroup::preferred_height(const std::vector<RectTransform*>& children, float width) const {
    Padding p = padding();
    if (children.empty()) return p.top + p.bottom;
    int cols = columns_for(children.size(), width);
    int rows = static_cast<int>((children.size() + cols - 1) / cols);
    return p.top + rows * cell_.y + (rows - 1) * spacing_.y + p.bottom;
}

void GridLayoutGroup::arrange(const std::vector<RectTransform*>& children, glm::vec2 size) {
    Padding p = padding();
    int cols = columns_for(children.size(), size.x);
    float block_w = cols * cell_.x + (cols - 1) * spacing_.x;
    float x0 = p.left + (size.x - p.left - p.right - block_w) * horizontal_bias();
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* r = children[i];
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        r->set_anchors({0.0f, 1.0f}, {0.0f, 1.0f});
        r->set_size_delta(cell_);
        glm::vec2 pv = r->pivot();
        // Anchored at the top left with y growing upward, rows go down as negative y.
        r->set_anchored_position({x0 + col * (cell_.x + spacing_.x) + pv.x * cell_.x,
                                  -(p.top + row * (cell_.y + spacing_.y) + (1.0f - pv.y) * cell_.y)});
    }
}

} // namespace 平台
