#include "内容/游戏场景构建.h"
#include "内容/界面工具.h"

#include "内容/层.h"
#include "内容/角色模板.h"
#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "脚本/存储/玩家位置管理.h"
#include "脚本/手机操控/手机摄像机控制.h"
#include "脚本/手机操控/摇杆控制.h"

namespace 内容 {

using 界面::元素;
using 界面::图片;
using 界面::文字;
namespace {

const 界面::按钮样式 k圆钮样式{{0.28f, 0.36f, 0.24f, 0.85f}, 30};

平台::Object* 圆钮(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, float 直径,
                   const char* 文字) {
    auto* 对象 = 元素(名称, 父级, 锚点, 位置, {直径, 直径});
    界面::按钮(对象, 文字, k圆钮样式);
    return 对象;
}

// The joystick, the two buttons and the boss banner; the touch controls only when they are used.
平台::Text* 构建操控界面(平台::Object* 画布, bool 触控) {
    // The joystick measures knob and pointer in screen pixels, whatever the canvas scale.
    auto* 摇杆 = 元素("摇杆", 画布, {0, 0}, {210, 210}, {240, 240});
    图片(摇杆, {1, 1, 1, 0.25f});
    auto* 摇杆按钮 = 元素("摇杆按钮", 摇杆, {0.5f, 0.5f}, {0, 0}, {100, 100});
    图片(摇杆按钮, {1, 1, 1, 0.6f})->set_pointer_target(false); // drags must reach the ring
    auto* 摇杆组件 = 摇杆->add_component<摇杆控制>();
    摇杆组件->摇杆背景 = 平台::Handle<平台::RectTransform>(&平台::RectTransform::of(*摇杆));
    摇杆组件->摇杆按钮 = 平台::Handle<平台::RectTransform>(&平台::RectTransform::of(*摇杆按钮));

    auto* 攻击按钮 = 圆钮("攻击按钮", 画布, {1, 0}, {-160, 170}, 150, "攻击");
    auto* 跳跃按钮 = 圆钮("跳跃按钮", 画布, {1, 0}, {-340, 100}, 120, "跳跃");
    if (!触控) {
        摇杆->set_active(false);
        攻击按钮->set_active(false);
        跳跃按钮->set_active(false);
    }

    // Below the first-goal hint line.
    return 文字(元素("BOSS文本", 画布, {0.5f, 1.0f}, {0, -190}, {900, 120}), "", 72,
                平台::TextAlign::MiddleCenter, {1.0f, 0.1f, 0.1f, 1.0f});
}

} // namespace

// The game scene's camera, position manager and controls.
void 构建角色与操控(游戏场景上下文& 上下文) {
    auto& 引擎 = 平台::engine();
    const bool 触控 = 使用触控操控();
    注册角色模板(触控, 平台::app_options().developer);

    // The spawned character replaces the stand-in "玩家".
    上下文.玩家替身 = nullptr;
    if (auto* 管理 = 上下文.游戏管理) {
        管理->set_tag("游戏管理");
        管理->add_component<玩家位置管理>();
    } else {
        平台::Log::error("游戏场景缺少游戏管理对象，角色不会生成");
    }

    if (!平台::Light::first() && !引擎.find_by_name("太阳")) {
        auto* 太阳 = 引擎.create("太阳");
        太阳->set_rotation(平台::MathUtil::euler_to_quat({50.0f, -30.0f, 0.0f}));
        太阳->add_component<平台::Light>();
    }

    // Pitch 20° and yaw 0: the pitch must start inside [0, 70], the follow reads it as 0–360.
    const 平台::Quat 起始朝向 = 平台::MathUtil::euler_to_quat({20.0f, 0.0f, 0.0f});
    auto* 摄像机 = 引擎.create("摄像机");
    摄像机->set_tag("MainCamera");
    摄像机->set_rotation(起始朝向);
    摄像机->set_position(起始朝向 * 平台::Vec3(0.0f, 2.0f, -5.0f));
    摄像机->add_component<平台::Camera>();
    auto* 跟随 = 摄像机->add_component<手机摄像机控制>();
    跟随->碰撞检测层 = 层::碰撞检测层;
    跟随->地面检测层 = 层::地面检测层;
    跟随->淡化层 = 层::淡化层;
    跟随->最小垂直角 = -10.0f;
    跟随->近处高度偏移 = 1.4f;
    跟随->部件遮挡层 = 层::遮挡层;

    if (上下文.画布) {
        跟随->BOSS文本 = 平台::Handle<平台::Text>(构建操控界面(上下文.画布, 触控));
    } else {
        平台::Log::error("游戏场景缺少画布，摇杆和按钮不会显示");
    }
}

} // namespace 内容
