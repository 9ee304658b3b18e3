#pragma once
#include "平台/Engine.h"
#include "平台/ui/PointerEvent.h"
#include "平台/ui/RectTransform.h"

// The on-screen joystick: a drag on the ring gives a unit direction and moves the knob, which
// stays on the ring when the pointer goes past it. Everything is measured in screen pixels, so the
// joystick works whatever the canvas scale.
class 摇杆控制 : public 平台::Behaviour<摇杆控制>, public 平台::DragHandler {
  public:
    平台::Handle<平台::RectTransform> 摇杆背景; // the ring; its width sets the knob's travel
    平台::Handle<平台::RectTransform> 摇杆按钮; // the knob

    // x right, y up on the screen; unit length while dragging, zero otherwise.
    平台::Vec2 获取移动方向() const { return 移动方向; }

    void on_start() override;
    void on_drag(const 平台::PointerEvent& e) override;
    void on_end_drag(const 平台::PointerEvent& e) override;
    void remap_references(const 平台::CloneMap& map) override;

  private:
    平台::Vec2 原始位置{0.0f};
    平台::Vec2 移动方向{0.0f};
};
