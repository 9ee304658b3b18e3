/*
 * Helpers for character controllers: camera-relative walking, turning, pad attack input and the
 * strike itself. The caller owns the state, such as the velocity and the trigger flag, and passes
 * it in by reference. 打击 finds the targets, damages them and hands each to 打击反馈.
 */
#include "脚本/玩家/玩家操控共用.h"

#include <string>

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "脚本/存储/玩家位置管理.h"
#include "脚本/属性/所有的属性.h"
#include "脚本/玩家/打击反馈.h"

using 平台::MathUtil;

namespace {

constexpr float k扳机阈值 = 0.5f;

// Forward and right flattened onto the ground plane.
平台::Vec3 水平方向(平台::Vec3 v) {
    v.y = 0.0f;
    return MathUtil::normalized(v);
}

} // namespace

void 玩家操控共用::报告缺少(const char* 控制名, const char* 名称, const char* 后果) {
    平台::Log::error(std::string(控制名) + "找不到" + 名称 + "，" + 后果);
}

平台::Handle<玩家位置管理> 玩家操控共用::找位置管理(const char* 控制名) {
    平台::Handle<玩家位置管理> 管理;
    if (auto* o = 平台::engine().find_by_tag("游戏管理"))
        管理 = 平台::Handle<玩家位置管理>(o->get_component<玩家位置管理>());
    if (!管理) 报告缺少(控制名, "标签为“游戏管理”的玩家位置管理", "位置不会保存");
    return 管理;
}

void 玩家操控共用::按摄像机走(平台::Vec3& 速度, const 平台::Object* 摄像机, 平台::Vec2 输入, float 移动速度) {
    // Without a camera both directions stay zero, so the character stops horizontally. 速度.y is
    // left untouched for the caller.
    平台::Vec3 f(0.0f), r(0.0f);
    if (摄像机) {
        f = 水平方向(摄像机->forward());
        r = 水平方向(摄像机->right());
    }
    速度.x = (输入.y * f.x + 输入.x * r.x) * 移动速度;
    速度.z = (输入.y * f.z + 输入.x * r.z) * 移动速度;
}

void 玩家操控共用::转向(平台::Object& 对象, 平台::Vec3 走向, float 旋转速度) {
    const 平台::Quat 目标 = MathUtil::look_along(MathUtil::normalized({走向.x, 0.0f, 走向.z}));
    对象.set_rotation(MathUtil::slerp_clamped(对象.rotation(), 目标, 旋转速度 * 平台::Time::delta()));
}

bool 玩家操控共用::扣下扳机(bool& 扳机按下) {
    // Reports only the crossing of the threshold: readings of 0.3, 0.6 and 0.7 give false, true,
    // false. The caller must keep the flag between calls.
    const bool 扳机 = 平台::Input::get().pad_axis(平台::PadAxis::RightTrigger) > k扳机阈值;
    const bool 扣下 = 扳机 && !扳机按下;
    扳机按下 = 扳机;
    return 扣下;
}

bool 玩家操控共用::手柄攻击(bool 扣下扳机) {
    auto& 输入 = 平台::Input::get();
    return 扣下扳机 || 输入.pad_pressed(平台::PadButton::West) ||
           输入.pad_pressed(平台::PadButton::RightShoulder);
}

void 玩家操控共用::打击(平台::Object& 玩家, float 攻击范围,
                        const std::function<float(const 所有的属性&)>& 伤害) {
    const auto 打中 = 所有的属性::范围内的敌人(玩家.position(), 攻击范围);
    if (打中.empty()) 打击反馈::落空();
    for (所有的属性* 持有者 : 打中) {
        // Computed once, before the hit, so the health loss, the floating number and the log
        // agree. 命中 comes after 受伤 because it checks whether the target died.
        const float 点数 = 伤害(*持有者);
        持有者->受伤(点数);
        打击反馈::命中(*持有者, 点数, 玩家.position());
        平台::Log::info("攻击 " + 持有者->object().name() + " 造成 " + 平台::shortest(点数) + " 点伤害!");
    }
}
