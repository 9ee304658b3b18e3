#pragma once
// The game's character and controls as 构建角色与操控 makes them, in a small scene: a new-game flag,
// the management object, the canvas, the camera and a ground box (standing in for the terrain,
// which the game scene builds first), then the real template
// spawned by the real position manager. Targets for the strikes carry a recording holder.
#include <string>
#include <vector>

#include "support/Harness.h"
#include "内容/层.h"
#include "内容/游戏场景构建.h"
#include "内容/界面工具.h"
#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/MathUtil.h"
#include "平台/input/Input.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/CharacterMover.h"
#include "平台/physics/SphereCollider.h"
#include "平台/ui/RectTransform.h"
#include "脚本/存储/新游戏.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace 测试 {

// An attribute holder that records every blow.
class 靶子 : public 平台::Behaviour<靶子, 所有的属性> {
  public:
    std::vector<float> 受到;
    void 受伤(float 伤害) override { 受到.push_back(伤害); }
};

class 角色测试 : public EngineTest {
  protected:
    void TearDown() override {
        平台::set_app_options(平台::AppOptions{});
        EngineTest::TearDown();
    }

    // Builds the scene; 改动 runs after the build, before the first frame (to take objects away).
    void 建场景(bool 触控, bool 开发者 = false, std::function<void()> 改动 = {}) {
        平台::AppOptions 选项;
        选项.touch = 触控;
        选项.developer = 开发者;
        平台::set_app_options(选项);
        load("操控测试", [改动] {
            auto& e = 平台::engine();
            e.create("新游戏")->add_component<新游戏>();
            内容::游戏场景上下文 上下文;
            上下文.游戏管理 = e.create("游戏管理");
            上下文.游戏管理->set_tag("游戏管理");
            上下文.画布 = 内容::界面::画布();
            auto* 地面 = e.create("地面");
            地面->set_layer(内容::层::地面层);
            地面->set_position({0.0f, -0.5f, 0.0f});
            地面->add_component<平台::BoxCollider>()->set_size({500.0f, 1.0f, 500.0f});
            内容::构建角色与操控(上下文);
            if (改动) 改动();
        });
    }

    平台::Object* 角色() const { return 平台::engine().find_by_tag("玩家"); }
    平台::Object* 摄像机() const { return 平台::engine().find_by_name("摄像机"); }
    玩家属性& 属性() const { return *角色()->get_component<玩家属性>(); }
    平台::CharacterMover& 移动器() const { return *角色()->get_component<平台::CharacterMover>(); }

    // Turns the camera by hand (the follow would turn it back to its own angles).
    void 摆摄像机(float 俯仰, float 偏航) {
        摄像机()->get_component<手机摄像机控制>()->set_enabled(false);
        摄像机()->set_rotation(平台::MathUtil::euler_to_quat({俯仰, 偏航, 0.0f}));
    }

    // A box on the ground at (x, 0.5, z) tagged 标签, with a recording holder of the kind unless 无持有者.
    靶子* 放靶子(const std::string& 名称, 平台::Vec3 位置, const std::string& 标签, 所有的属性::类型 类型,
                 bool 有持有者 = true) {
        auto* o = 平台::engine().create(名称);
        o->set_position(位置);
        if (标签 != "Untagged") o->set_tag(标签);
        o->add_component<平台::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        if (!有持有者) return nullptr;
        auto* 持有者 = o->add_component<靶子>();
        持有者->当前类型 = 类型;
        return 持有者;
    }

    static 平台::Vec3 水平(平台::Vec3 v) { return {v.x, 0.0f, v.z}; }
};

} // namespace 测试
