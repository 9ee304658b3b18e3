// The on-screen joystick as the game lays it out, driven through the real pointer pipeline.
#include <gtest/gtest.h>

#include "support/游戏/角色测试场景.h"
#include "平台/ui/UiSystem.h"
#include "脚本/手机操控/手机玩家控制.h"
#include "脚本/手机操控/摇杆控制.h"
#include "脚本/玩家/电脑玩家控制.h"

namespace {

using 平台::Vec2;

// Drives the on-screen joystick with injected mouse events and compares the knob's offset from
// rest with the direction the control reports. The pointer is moved or pressed first and a frame
// stepped afterwards, because the read relies on that frame having handled the event. A second
// case builds the desktop scene and looks for hidden touch widgets.
class 摇杆测试 : public 测试::角色测试 {};

TEST_F(摇杆测试, 拖动松开与不拖动) {
    struct 情形 {
        const char* 说明;
        Vec2 拖动;     // from the ring's centre, pixels
        bool 松开;     // released before looking
        Vec2 按钮偏移; // knob from its rest position
        Vec2 方向;
    };
    // The ring is 240 pixels wide: the knob travels 120.
    const 情形 表[] = {
        {"环内", {50, 0}, false, {50, 0}, {1, 0}},
        {"环内斜向", {-30, 40}, false, {-30, 40}, {-0.6f, 0.8f}},
        {"超出环停在环上", {0, 300}, false, {0, 120}, {0, 1}},
        {"超出环斜向", {-300, -400}, false, {-72, -96}, {-0.6f, -0.8f}},
        {"松开回到原位", {80, 0}, true, {0, 0}, {0, 0}},
        {"没有拖动", {4, 3}, true, {0, 0}, {0, 0}},
        {"按住没有拖动", {4, 3}, false, {0, 0}, {0, 0}},
    };
    建场景(true);
    step();
    auto* 摇杆 = engine().find_by_name("摇杆");
    auto* 控制 = 摇杆->get_component<摇杆控制>();
    auto& 按钮 = 平台::RectTransform::of(*摇杆->find_child("摇杆按钮"));
    平台::UiSystem::get().layout();
    const Vec2 中心 = 平台::RectTransform::of(*摇杆).world_rect().center();
    // Read once, after the layout and before a drag, so that every row measures the knob from the
    // same rest position.
    const Vec2 原位 = 按钮.world_position();
    ASSERT_NEAR(glm::distance(中心, 原位), 0.0f, 1e-3f);
    auto& in = 平台::Input::get();
    // A drag past the ring is scaled back to its edge: (-300, -400) is 500 long, so 120/500 leaves
    // (-72, -96). The (4, 3) rows move only 5 pixels, which does not count as a drag.
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        in.inject_mouse_move(中心);
        in.inject_mouse_button(0, true);
        step();
        in.inject_mouse_move(中心 + c.拖动);
        step();
        if (c.松开) {
            in.inject_mouse_button(0, false);
            step();
        }
        const Vec2 偏移 = 按钮.world_position() - 原位;
        EXPECT_NEAR(偏移.x, c.按钮偏移.x, 0.01f);
        EXPECT_NEAR(偏移.y, c.按钮偏移.y, 0.01f);
        EXPECT_NEAR(控制->获取移动方向().x, c.方向.x, 1e-5f);
        EXPECT_NEAR(控制->获取移动方向().y, c.方向.y, 1e-5f);
        // Rows inspected while held are released here, so the next row starts with a fresh press.
        if (!c.松开) {
            in.inject_mouse_button(0, false);
            step();
        }
        EXPECT_EQ(控制->获取移动方向(), Vec2(0.0f));
    }
}

TEST_F(摇杆测试, 桌面上角色带电脑操控且不显示触控按钮) {
    建场景(false);
    step();
    for (const char* 名称 : {"摇杆", "攻击按钮", "跳跃按钮"}) {
        auto* o = engine().find_by_name("画布")->find_child(名称);
        ASSERT_NE(o, nullptr) << 名称;
        EXPECT_FALSE(o->active_self()) << 名称;
    }
    EXPECT_EQ(角色()->get_component<手机玩家控制>(), nullptr);
    EXPECT_NE(角色()->get_component<电脑玩家控制>(), nullptr);
}

} // namespace
