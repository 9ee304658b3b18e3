/*
 * Assembles the player character's template and hands back the registered one as long as it fits
 * the requested controls. 注册角色模板 looks the path up first and lets 方案相符 judge the controller it
 * finds; on a mismatch it builds a fresh root with mover, animation, attributes, controller and
 * model, then registers that at the same path.
 */
#include "内容/角色模板.h"

#include "内容/世界模板.h"
#include "内容/层.h"
#include "内容/模型/受伤动作.h"
#include "内容/模型/模型动画.h"
#include "内容/模型/生物模型.h"
#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/input/Input.h"
#include "平台/physics/CharacterMover.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/手机操控/手机玩家控制.h"
#include "脚本/玩家/玩家交互.h"
#include "脚本/玩家/电脑玩家控制.h"

namespace 内容 {
namespace {

constexpr const char* k资源路径 = "角色/骷髅";

void 设置属性(玩家属性& 属性) {
    属性.最大攻击 = 5;
    属性.攻击 = 5;
    属性.最大防御 = 1;
    属性.防御 = 1;
    属性.最大生命 = 100;
    属性.生命值 = 100;
    属性.最大饥饿值 = 100;
    属性.饥饿值 = 100;
    属性.最大移动 = 5;
    属性.移动速度 = 5;
    属性.跳跃力量 = 1.2f;
    属性.生活点 = 5;
    属性.恢复 = 0.2f;
    属性.属性点 = 0;
    属性.已获得的属性 = 0;
    属性.消耗速度 = 0.1f;
    属性.当前类型 = 所有的属性::类型::生物;
}

// The controller type tells the schemes apart. Touch ignores 开发者模式, since only the desktop
// controller is given that flag here; a desktop template must also carry the same flag, so a
// changed flag leads to a rebuild.
bool 方案相符(const 平台::Object* 模板, bool 触控, bool 开发者模式) {
    if (触控) return 模板->get_component<手机玩家控制>() != nullptr;
    auto* 控制 = 模板->get_component<电脑玩家控制>();
    return 控制 && 控制->开发者模式 == 开发者模式;
}

} // namespace

bool 使用触控操控() {
    return 平台::Input::get().mobile_platform() || 平台::app_options().touch;
}

平台::Object* 注册角色模板(bool 触控, bool 开发者模式) {
    if (auto* 已有 = 平台::Resources::load(k资源路径); 已有 && 方案相符(已有, 触控, 开发者模式)) return 已有;

    auto* 根 = 平台::engine().create_template("骷髅");
    根->set_tag("玩家");
    根->set_layer(层::玩家层);

    auto* 移动器 = 根->add_component<平台::CharacterMover>();
    移动器->set_height(1.8f);
    移动器->set_radius(0.35f);
    // Half of the 1.8 height: the capsule runs from 0.9 - 0.9 = 0 up to 1.8, so the root's origin
    // lies at the feet.
    移动器->set_center({0.0f, 0.9f, 0.0f});
    移动器->set_step_offset(0.3f);
    移动器->set_slope_limit(45.0f);

    模型::装上动画(根, "骷髅");
    设置属性(*根->add_component<玩家属性>());
    根->add_component<模型::受伤动作>();

    if (触控) {
        auto* 控制 = 根->add_component<手机玩家控制>();
        控制->旋转速度 = 5.0f;
        控制->攻击范围 = 2.0f;
        控制->角色控制器 = 平台::Handle<平台::CharacterMover>(移动器);
    } else {
        auto* 控制 = 根->add_component<电脑玩家控制>();
        控制->移动速度 = 10.0f;
        控制->跳跃力量 = 5.0f;
        控制->旋转速度 = 5.0f;
        控制->攻击范围 = 2.0f;
        控制->角色控制器 = 平台::Handle<平台::CharacterMover>(移动器);
        控制->开发者模式 = 开发者模式;
    }
    // Pickups refuse to give their item while the toast template is missing.
    世界模板::确保已创建();
    auto* 交互 = 根->add_component<玩家交互>();
    交互->获得物品提示 = 平台::Handle<平台::Object>(世界模板::获得提示文本());

    模型::构建幸存者模型(根);
    // Registered last, so a lookup finds the template with its parts in place.
    平台::Resources::register_template(k资源路径, 根);
    return 根;
}

} // namespace 内容
