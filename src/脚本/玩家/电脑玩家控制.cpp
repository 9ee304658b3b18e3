#include "脚本/玩家/电脑玩家控制.h"

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/anim/AnimationEvents.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/physics/Physics.h"
#include "平台/ui/UiSystem.h"
#include "脚本/存储/数据.h"
#include "脚本/存储/玩家位置管理.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/玩家/打击反馈.h"
#include "脚本/玩家/按键操控.h"
#include "脚本/玩家/玩家操控共用.h"

using 平台::MathUtil;

namespace {

constexpr float k转身最小速度 = 0.1f;

void 缺少(const char* 名称, const char* 后果) {
    玩家操控共用::报告缺少("电脑玩家控制", 名称, 后果);
}

} // namespace

// On the desktop the strike lands on the click itself; the clip's hit moment has
// nothing more to do here (the touch controls strike at that moment instead).
void 电脑玩家控制::on_create() {
    平台::AnimationEvents::bind<电脑玩家控制>("攻击", &电脑玩家控制::挥击落下);
}

void 电脑玩家控制::on_start() {
    auto& 引擎 = 平台::engine();
    属性 = 平台::Handle<玩家属性>(object().get_component<玩家属性>());
    if (!属性) 缺少("自己的玩家属性", "攻击没有伤害");
    玩家位置管理 = 玩家操控共用::找位置管理("电脑玩家控制");
    摄像机 = 平台::Handle<平台::Object>(引擎.find_by_tag("MainCamera"));
    if (!摄像机) 缺少("标签为“MainCamera”的摄像机", "方向键不能移动角色");
    if (!角色控制器)
        角色控制器 = 平台::Handle<平台::CharacterMover>(object().get_component<平台::CharacterMover>());
    if (!角色控制器) 缺少("角色控制器", "角色不能移动");
    if (!动画) 动画 = 平台::Handle<平台::Animator>(object().get_component<平台::Animator>());
    if (!动画) 缺少("自己的动画控制器", "不播放动画");
}

// A click meant for a HUD button is not a strike; a controller strikes with West, the right
// shoulder or a pull of the right trigger, unless a panel has the controller.
bool 电脑玩家控制::要攻击() {
    auto& 输入 = 平台::Input::get();
    const bool 扣下扳机 = 玩家操控共用::扣下扳机(扳机按下);
    if (输入.mouse_pressed(0) && !平台::UiSystem::get().pointer_over_ui()) return true;
    if (按键操控::面板打开中()) return false;
    return 玩家操控共用::手柄攻击(扣下扳机);
}

void 电脑玩家控制::on_frame() {
    auto& 输入 = 平台::Input::get();
    if (要攻击()) {
        if (动画) 动画->play("攻击");
        攻击();
    }
    // While game time stands still (a paused screen) the character stays put and asks the physics
    // nothing: a paused frame should cost next to nothing.
    if (角色控制器 && 平台::Time::delta() > 0.0f) {
        是否在地面上 = 角色控制器->grounded();
        移动();
        跳跃();
    } else if (玩家位置管理) {
        玩家位置管理->保存玩家位置(object().position()); // the position file is whole from the first frame
    }
    旋转();
    if (开发者模式 && 输入.key_pressed(平台::Key::P)) {
        平台::Log::info("玩家死亡");
        重置游戏数据().重置方法();
    }
}

void 电脑玩家控制::攻击() {
    if (!属性) return;
    const auto* 玩家 = 属性.get();
    玩家操控共用::打击(object(), 攻击范围, [玩家](const 所有的属性&) { return 玩家->攻击; });
}

void 电脑玩家控制::移动() {
    auto& 输入 = 平台::Input::get();
    平台::Vec2 轴{输入.axis("Horizontal"), 输入.axis("Vertical")};
    轴 += 输入.pad_stick(false);
    if (glm::length(轴) > 1.0f) 轴 = glm::normalize(轴); // keys and stick together are no faster
    玩家操控共用::按摄像机走(当前速度, 摄像机.get(), 轴, 移动速度);
    角色控制器->move(当前速度 * 平台::Time::delta());
    if (动画) 动画->set_bool("移动", 轴.x != 0.0f || 轴.y != 0.0f);
    if (玩家位置管理) 玩家位置管理->保存玩家位置(object().position());
}

void 电脑玩家控制::跳跃() {
    if (是否在地面上) {
        auto& 输入 = 平台::Input::get();
        const bool 手柄跳 = 输入.pad_pressed(平台::PadButton::South) && !按键操控::面板打开中();
        if (输入.key_pressed(平台::Key::Space) || 手柄跳) 当前速度.y = 跳跃力量;
    } else {
        当前速度.y += 平台::Physics::get().gravity().y * 平台::Time::delta();
    }
}

// The character faces the way it walks, as with the joystick.
void 电脑玩家控制::旋转() {
    const 平台::Vec3 走向{当前速度.x, 0.0f, 当前速度.z};
    if (glm::length(走向) <= k转身最小速度) return;
    玩家操控共用::转向(object(), 走向, 旋转速度);
}

void 电脑玩家控制::remap_references(const 平台::CloneMap& map) {
    map.remap(角色控制器);
    map.remap(属性);
    map.remap(动画);
}
