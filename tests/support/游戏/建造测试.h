#pragma once
// The game scene with build mode, the registry and the chests, and short ways to build through the
// backpack panel, to aim the pointer and to tap the world.
#include <regex>
#include <string>

#include "平台/MathUtil.h"
#include "平台/input/Input.h"
#include "平台/physics/BoxCollider.h"
#include "平台/render/Camera.h"
#include "平台/render/Renderer.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/宝箱存档管理器.h"
#include "support/游戏/背包窗口测试.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/建造系统/建造系统.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace 测试 {

inline bool 是UUID(const std::string& 文本) {
    static const std::regex 形式("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    return std::regex_match(文本, 形式);
}

class 建造测试 : public 背包窗口测试 {
  protected:
    建造系统& 建造() { return *建造系统::单列; }
    建筑物管理器& 注册表() { return *建筑物管理器::单列; }
    宝箱存档管理器& 宝箱存档() { return *数据链接::单列->宝箱存档管理器; }
    平台::Object* 建造面板(const std::string& 子级 = "") {
        auto* 面板 = 建造().建造按钮.get();
        return 子级.empty() ? 面板 : 面板->find_child(子级);
    }

    // Build mode from the backpack, as the player starts it: one item of the name, its detail view,
    // then "建造".
    void 开始建造(const std::string& 名称) {
        auto 格 = 放入(名称, 1);
        ASSERT_TRUE(格);
        窗口()->set_active(true);
        面板().背包物品点击(格);
        按详细("建造");
        ASSERT_TRUE(建造().是否正在建造()) << 名称;
    }
    // The building of that item placed at the point with the confirm button.
    平台::Object* 放置(const std::string& 名称, 平台::Vec3 位置) {
        开始建造(名称);
        auto* 预览 = 建造().当前预览();
        if (!预览) return nullptr;
        预览->set_position(位置);
        按(建造面板("确认建造按钮"));
        step();
        return 预览;
    }

    // The camera held still (its follow switched off) at 位置, looking at 看向.
    平台::Camera& 固定摄像机(平台::Vec3 位置, 平台::Vec3 看向) {
        auto* 摄像机 = engine().find_by_name("摄像机");
        摄像机->get_component<手机摄像机控制>()->set_enabled(false);
        // Its wait for the character puts it on the character once, a frame after finding it.
        step(2);
        摄像机->set_position(位置);
        摄像机->set_rotation(平台::MathUtil::look_along(看向 - 位置));
        return *摄像机->get_component<平台::Camera>();
    }
    平台::Vec2 屏幕点(平台::Vec3 世界) {
        const auto p = 平台::Camera::main()->world_to_screen(世界);
        return {p.x, p.y};
    }
    void 指向(平台::Vec2 像素) { 平台::Input::get().inject_mouse_move(像素); }
    // A press and release of the left button at the pixel, a frame each.
    void 点击(平台::Vec2 像素) {
        指向(像素);
        平台::Input::get().inject_mouse_button(0, true);
        step();
        平台::Input::get().inject_mouse_button(0, false);
        step();
    }

    // A plain solid box tagged as given, standing on the ground at the point.
    平台::Object* 障碍(const std::string& 标签, 平台::Vec3 位置, 平台::Vec3 尺寸 = {1, 1, 1}) {
        auto* o = engine().create("障碍");
        if (!标签.empty()) o->set_tag(标签);
        o->set_position(位置);
        auto* c = o->add_component<平台::BoxCollider>();
        c->set_size(尺寸);
        c->set_center({0, 尺寸.y * 0.5f, 0});
        return o;
    }
};

} // namespace 测试
