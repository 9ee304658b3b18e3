#pragma once
#include "平台/Component.h"
#include "平台/ui/UiTypes.h"

namespace 平台 {

// The rectangle of a UI element.
//
// Placement model: the element's Object placement IS its pixel placement. The object's local
// position is the pivot's position relative to the parent's pivot (in the parent's layout units),
// so its world position is the pivot in screen pixels (origin bottom-left) once it sits under a
// canvas, and keep-world reparenting works through Object::set_parent exactly as for 3D objects.
// The anchored position is the pivot's offset from the anchor reference point in the parent's
// rectangle. Whichever was written last wins: code that moves the object (local or world) updates
// the anchored position on the next read, and a parent that changes size moves anchored children.
class RectTransform : public Behaviour<RectTransform> {
  public:
    bool is_screen_placement() const override { return true; }
    // The element's rectangle, added when missing.
    static RectTransform& of(Object& object);

    glm::vec2 anchor_min() const { return anchor_min_; }
    glm::vec2 anchor_max() const { return anchor_max_; }
    void set_anchor_min(glm::vec2 a);
    void set_anchor_max(glm::vec2 a);
    void set_anchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void set_pivot(glm::vec2 p);
    // Size minus the stretched part given by the anchors.
    glm::vec2 size_delta() const { return size_delta_; }
    void set_size_delta(glm::vec2 d);
    // The rectangle's size in layout units (pixels on a canvas of scale 1).
    glm::vec2 size() const;
    void set_size(glm::vec2 size);
    float width() const { return size().x; }
    float height() const { return size().y; }

    glm::vec2 anchored_position() const;
    void set_anchored_position(glm::vec2 p);
    // Pivot in screen pixels.
    glm::vec2 world_position() const;
    void set_world_position(glm::vec2 p);
    // Relative to the pivot, in layout units.
    UiRect local_rect() const;
    // In screen pixels.
    UiRect world_rect() const;

    // Reconciles the anchored position with the object's placement (the layout pass calls it).
    void sync() const;

  private:
    glm::vec2 anchor_reference() const;
    void write_local() const;

    glm::vec2 anchor_min_{0.5f};
    glm::vec2 anchor_max_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 size_delta_{100.0f, 100.0f};
    mutable glm::vec2 anchored_{0.0f};
    mutable glm::vec2 written_{0.0f}; // the local position this rectangle last wrote
    mutable bool has_written_ = false;
};

} // namespace 平台
