#pragma once
#include "平台/ChangeStamp.h"
#include "平台/Component.h"
#include "平台/Handle.h"
#include "平台/ui/PointerEvent.h"
#include "平台/ui/RectTransform.h"

namespace 平台 {

// Receives the mouse wheel while the pointer is over the element or below it.
class WheelHandler {
  public:
    virtual ~WheelHandler() = default;
    // Wheel notches this frame: y > 0 away from the user, x > 0 to the right.
    virtual void on_wheel(glm::vec2 notches) = 0;
};

// A scroll view: its object is the viewport (give it a RectMask so nothing shows outside), and the
// content, a child, slides inside it. Dragging anywhere on the view or the wheel over it scrolls;
// a drag that starts on a button scrolls instead of clicking. The offset is kept inside the range
// the content allows, so a content that shrinks (or fits) moves back into view by itself.
//
// The content is held at the viewport's top-left corner; along a direction that does not scroll
// it is stretched to the viewport. Give it its size (a layout group that fits its height does).
class ScrollRect : public Behaviour<ScrollRect>, public DragHandler, public WheelHandler {
  public:
    RectTransform* content() const;
    void set_content(RectTransform* content);
    bool vertical() const { return vertical_; }
    void set_vertical(bool v) { set_ui_field(vertical_, v); }
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool h) { set_ui_field(horizontal_, h); }
    // Layout units per wheel notch.
    float wheel_step() const { return wheel_step_; }
    void set_wheel_step(float s) { wheel_step_ = s; }

    // How far the content is scrolled, in layout units: x to the right, y downwards.
    glm::vec2 offset() const { return offset_; }
    void set_offset(glm::vec2 offset);
    // The largest offset the content allows now (0 where it fits).
    glm::vec2 max_offset() const;
    // Scrolls the least needed to bring a rectangle below the content into view.
    void scroll_into_view(const RectTransform& element);

    // A bar handle whose parent is the track: it shows which part of the content is in view and
    // collapses when everything fits.
    void set_indicator(RectTransform* handle);

    // Keeps the offset in range and places the content (the layout pass calls it once the content
    // has its size).
    void apply();

    void on_begin_drag(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_wheel(glm::vec2 notches) override;
    void remap_references(const CloneMap& map) override;

  private:
    float pixels_per_unit() const;

    Handle<Object> content_;
    Handle<Object> indicator_;
    bool vertical_ = true;
    bool horizontal_ = false;
    float wheel_step_ = 60.0f;
    glm::vec2 offset_{0.0f};
};

} // namespace 平台
