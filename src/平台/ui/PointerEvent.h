#pragma once
#include <glm/glm.hpp>

namespace 平台 {

class Object;

// What a pointer handler receives. Positions are screen pixels, origin bottom-left.
struct PointerEvent {
    int pointer_id = -1; // -1 the mouse, otherwise the touch's finger id
    int button = 0;      // 0 primary, 1 secondary, 2 middle (mouse only)
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // since the last event to this handler
    glm::vec2 press_position{0.0f};
    Object* pressed = nullptr; // the topmost element hit at the press
};

// Interfaces a component implements (next to its Behaviour base) to receive pointer events.
// The UI looks them up on enabled components from the pressed element upward.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& e) = 0;
    virtual void on_pointer_up(const PointerEvent& /*e*/) {}
};

class ClickHandler {
  public:
    virtual ~ClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& e) = 0;
};

// A drag begins once the pointer has moved 10 pixels from the press; on_drag comes every frame it
// moves after that, on_end_drag on release (or when the pointer is lost).
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent& /*e*/) {}
    virtual void on_drag(const PointerEvent& e) = 0;
    virtual void on_end_drag(const PointerEvent& /*e*/) {}
};

} // namespace 平台
