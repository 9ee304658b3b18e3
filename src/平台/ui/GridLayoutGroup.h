#pragma once
#include "平台/ChangeStamp.h"
#include "平台/ui/LayoutGroup.h"

namespace 平台 {

// Cells of one size, filled row by row from the top left. Columns fit the width unless fixed.
class GridLayoutGroup : public Behaviour<GridLayoutGroup, LayoutGroup> {
  public:
    glm::vec2 cell_size() const { return cell_; }
    void set_cell_size(glm::vec2 c) { set_ui_field(cell_, c); }
    glm::vec2 spacing() const { return spacing_; }
    void set_spacing(glm::vec2 s) { set_ui_field(spacing_, s); }
    // 0 = as many as fit the width.
    int fixed_columns() const { return columns_; }
    void set_fixed_columns(int n) { set_ui_field(columns_, n < 0 ? 0 : n); }

    float preferred_height(const std::vector<RectTransform*>& children, float width) const override;

  protected:
    void arrange(const std::vector<RectTransform*>& children, glm::vec2 size) override;

  private:
    int columns_for(std::size_t count, float width) const;

    glm::vec2 cell_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f};
    int columns_ = 0;
};

} // namespace 平台
