#include "脚本/手机操控/手机玩家控制.h"

#include <algorithm>
#include <cmath>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/anim/AnimationEvents.h"
#include "平台/input/Input.h"
#include "脚本/存储/玩家位置管理.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/手机操控/摇杆控制.h"
#include "脚本/玩家/打击反馈.h"
#include "脚本/玩家/目标高亮.h"
#include "脚本/玩家/按键操控.h"
#include "脚本/玩家/玩家操控共用.h"
#include "游戏场景音效管理.h"
#include "音效表.h"

using 平台::MathUtil;

namespace {

void 缺少(const char* 名称, const char* 后果) {
    玩家操控共用::报告缺少("手机玩家控制", 名称, 后果);
}

} // namespace

void 手机玩家控制::on_create() {
    平台::AnimationEvents::bind<手机玩家控制>("攻击", &手机玩家控制::攻击);
}

void 手机玩家控制::on_start() {
    auto& 引擎 = 平台::engine();
    if (auto* o = 引擎.find_by_name("摇杆")) 摇杆 = 平台::Handle<摇杆控制>(o->get_component<摇杆控制>());
    if (!摇杆) 缺少("“摇杆”上的摇杆控制", "摇杆移动停用");
    摄像机 = 平台::Handle<平台::Object>(引擎.find_by_name("摄像机"));
    if (!摄像机) 缺少("“摄像机”", "摇杆移动停用");
    动画 = 平台::Handle<平台::Animator>(object().get_component<平台::Animator>());
    if (!动画) 缺少("自己的动画控制器", "不播放动画");
    属性 = 平台::Handle<玩家属性>(object().get_component<玩家属性>());
    if (!属性) 缺少("自己的玩家属性", "角色不能移动、跳跃和攻击");
    玩家位置管理 = 玩家操控共用::找位置管理("手机玩家控制");
    if (auto* o = 引擎.find_by_name("攻击按钮"))
        攻击按钮 = 平台::Handle<平台::Button>(o->get_component<平台::Button>());
    if (!攻击按钮) 缺少("“攻击按钮”", "不能攻击");
    if (auto* o = 引擎.find_by_name("跳跃按钮"))
        跳跃按钮 = 平台::Handle<平台::Button>(o->get_component<平台::Button>());
    if (!跳跃按钮) 缺少("“跳跃按钮”", "不能跳跃");
    if (!角色控制器)
        角色控制器 = 平台::Handle<平台::CharacterMover>(object().get_component<平台::CharacterMover>());
    if (!角色控制器) 缺少("角色控制器", "角色不能移动");

    auto 自己 = self();
    if (跳跃按钮)
        跳跃按钮->add_click_handler([自己] {
            if (自己) 自己->触发跳跃();
        });
    if (攻击按钮)
        攻击按钮->add_click_handler([自己] {
            if (自己) 自己->播放攻击动画();
        });
}

float 手机玩家控制::移动速度() const {
    return 属性 ? 属性->移动速度 : 0.0f;
}

// A game controller plays as the on-screen controls do: South jumps, West, the right shoulder or a
// pull of the right trigger strikes (through the same operations as the buttons).
void 手机玩家控制::处理手柄按钮() {
    auto& 输入 = 平台::Input::get();
    const bool 扣下扳机 = 玩家操控共用::扣下扳机(扳机按下);
    if (!输入.pad_connected() || 按键操控::面板打开中()) return;
    if (输入.pad_pressed(平台::PadButton::South)) 触发跳跃();
    if (玩家操控共用::手柄攻击(扣下扳机)) 播放攻击动画();
}

void 手机玩家控制::on_frame() {
    // 移动 uses the mover without testing it and relies on this check.
    if (!角色控制器) return;
    处理手柄按钮();
    const float 帧时间 = 平台::Time::delta();
    // While game time stands still (a paused screen) the character stays put and asks the physics nothing.
    if (帧时间 <= 0.0f) {
        // 移动 normally does this but is not reached while time stands still.
        if (玩家位置管理) 玩家位置管理->保存玩家位置(object().position());
        return;
    }
    移动();
    if (角色控制器->grounded()) {
        // Only a downward speed is replaced, so the upward speed of a jump begun earlier in this
        // frame survives.
        if (当前速度.y < 0.0f) 当前速度.y = -1.0f; // keeps the mover pressed onto the ground
        auto& 输入 = 平台::Input::get();
        const float h = 输入.axis("Horizontal");
        const float v = 输入.axis("Vertical");
        const 平台::Vec3 右 = object().right();
        const 平台::Vec3 前 = object().forward();
        // Replaces the x and z that 移动 has already applied, so the second move below carries only
        // the axis input, relative to the character's own facing.
        当前速度.x = (h * 右.x + v * 前.x) * 移动速度();
        当前速度.z = (h * 右.z + v * 前.z) * 移动速度();
    } else {
        当前速度.y += 重力 * 帧时间;
    }
    角色控制器->move(当前速度 * 帧时间);
}

void 手机玩家控制::移动() {
    平台::Vec2 d = 摇杆 ? 摇杆->获取移动方向() : 平台::Vec2(0.0f);
    if (d == 平台::Vec2(0.0f)) d = 平台::Input::get().pad_stick(false); // a controller's left stick
    玩家操控共用::按摄像机走(当前速度, 摄像机.get(), d, 移动速度());
    角色控制器->move(当前速度 * 平台::Time::delta());
    if (d != 平台::Vec2(0.0f)) {
        if (动画) 动画->set_bool("移动", true);
        旋转();
    } else if (动画) {
        动画->set_bool("移动", false);
    }
    if (玩家位置管理) 玩家位置管理->保存玩家位置(object().position());
}

void 手机玩家控制::旋转() {
    if (glm::length(当前速度) <= 0.1f) return;
    玩家操控共用::转向(object(), 当前速度, 旋转速度);
}

void 手机玩家控制::触发跳跃() {
    if (!角色控制器 || !角色控制器->grounded()) return;
    平台::Log::info("角色跳跃");
    const float 跳跃力量 = 属性 ? 属性->跳跃力量 : 0.0f;
    // A negative jump power from a damaged template must not become NaN.
    当前速度.y = std::sqrt(std::max(0.0f, 跳跃力量 * -2.0f * 重力));
    平台::Log::info("跳跃速度: " + 平台::shortest(当前速度.y));
}

void 手机玩家控制::播放攻击动画() {
    // The strike turns to what it is aimed at, so felling never depends on where the camera looks.
    if (auto* 目标 = 目标高亮::选择目标(object(), 攻击范围)) 目标高亮::转向(object(), 目标->object());
    if (动画) 动画->play("攻击");
}

void 手机玩家控制::攻击() {
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::挥砍, 音效表::挥砍音源);
    平台::Log::info("执行攻击");
    if (!属性) return;
    // Trees, stones and crops take the gathering power, creatures the attack.
    const auto* 玩家 = 属性.get();
    玩家操控共用::打击(object(), 攻击范围, [玩家](const 所有的属性& 目标) {
        return 目标.当前类型 == 所有的属性::类型::植物 ? 玩家->生活点 : 玩家->攻击;
    });
}

// Covers the character's own components; the joystick, camera and buttons are looked up again by
// on_start.
void 手机玩家控制::remap_references(const 平台::CloneMap& map) {
    map.remap(角色控制器);
    map.remap(属性);
    map.remap(动画);
}
