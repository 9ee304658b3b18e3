/*
 * Turns a drag into a direction that holds until the drag ends. on_start records the resting point
 * from which on_drag measures and to which on_end_drag returns the knob.
 */
#include "脚本/手机操控/摇杆控制.h"

#include <glm/geometric.hpp>

#include "平台/Log.h"
#include "平台/ui/UiSystem.h"

namespace {
constexpr float k最小长度 = 0.00001f;
}

void 摇杆控制::on_start() {
    if (!摇杆背景) 平台::Log::error("摇杆控制缺少摇杆背景，摇杆不会响应拖动");
    if (!摇杆按钮) 平台::Log::error("摇杆控制缺少摇杆按钮，摇杆只给方向不移动按钮");
    平台::UiSystem::get().layout(); // the canvas must be placed before the knob's screen position is read
    if (摇杆按钮)
        原始位置 = 摇杆按钮->world_position();
    else if (摇杆背景)
        原始位置 = 摇杆背景->world_rect().center();
}

void 摇杆控制::on_drag(const 平台::PointerEvent& e) {
    if (!摇杆背景) return;
    平台::Vec2 偏移 = e.position - 原始位置;
    const float 半径 = 摇杆背景->world_rect().size().x * 0.5f;
    const float 长度 = glm::length(偏移);
    // With a ring 200 pixels wide, an offset of (300, 0) shrinks to (100, 0).
    if (长度 > 半径) 偏移 *= 半径 / 长度;
    if (摇杆按钮) 摇杆按钮->set_world_position(原始位置 + 偏移);
    const float 新长度 = glm::length(偏移);
    // A pointer exactly at the centre would otherwise divide by zero.
    移动方向 = 新长度 > k最小长度 ? 偏移 / 新长度 : 平台::Vec2(0.0f);
}

void 摇杆控制::on_end_drag(const 平台::PointerEvent&) {
    if (摇杆按钮) 摇杆按钮->set_world_position(原始位置);
    移动方向 = 平台::Vec2(0.0f);
}

void 摇杆控制::remap_references(const 平台::CloneMap& map) {
    map.remap(摇杆背景);
    map.remap(摇杆按钮);
}
