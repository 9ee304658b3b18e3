#include "脚本/物品/物品交互.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/physics/Collider.h"
#include "平台/physics/Physics.h"
#include "平台/physics/Rigidbody.h"
#include "平台/physics/SphereCollider.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/玩家/玩家交互.h"

namespace {
const char* const 背包已满 = "背包已满，无法添加物品！";
}

void 物品交互::on_start() {
    // A pickup placed straight into the scene gets its lifetime here; pooled ones got it on hand-out.
    if (!倒计时) 开始倒计时();
    if (!落地) 开始下落();
}

void 物品交互::对象激活时() {
    开始倒计时();
    开始下落();
}

void 物品交互::对象回收时() {
    if (倒计时) stop_routine(倒计时);
    倒计时 = 0;
    if (玩家已在区域内) 离开玩家();
    玩家已在区域内 = false;
}

void 物品交互::开始倒计时() {
    if (倒计时) stop_routine(倒计时);
    倒计时 = start_routine(回收物品倒计时());
}

void 物品交互::开始下落() {
    落地 = false;
    if (auto* 体 = object().get_component<平台::Rigidbody>()) 体->set_use_gravity(true);
}

// Once it touches the ground it is held there: no gravity and no speed, so a slope cannot carry it
// off. Other pickups landing beside it may still nudge it a little.
void 物品交互::on_frame() {
    auto* 体 = object().get_component<平台::Rigidbody>();
    if (!体 || !体->enabled()) return;
    if (落地) {
        // Contacts would still ease it along; it is held still every frame.
        体->set_velocity({0, 0, 0});
        return;
    }
    const 平台::Vec3 p = object().position();
    // Touching down: the ground (not another pickup) right below, as close as the solid sphere
    // resting on a surface of that slope would be.
    float 半径 = 0.2f;
    for (auto* 球 : object().get_components<平台::SphereCollider>())
        if (!球->is_trigger()) {
            半径 = 球->radius();
            break;
        }
    const 平台::LayerMask 除自己 = ~(1u << static_cast<unsigned>(object().layer()));
    const auto 下方 = 平台::Physics::get().raycast(p, {0, -1, 0}, 半径 * 3.5f, 除自己, false);
    if (!下方 || (下方->collider && &下方->collider->object() == &object())) return;
    if (下方->distance > 半径 / std::max(下方->normal.y, 0.3f) + 0.03f) return;
    落地 = true;
    体->set_use_gravity(false);
    体->set_velocity({0, 0, 0});
    体->set_angular_velocity({0, 0, 0});
}

void 物品交互::离开玩家() {
    if (auto* 玩家 = 所在玩家.get())
        玩家->离开拾取(*this);
    else if (auto* 池 = 对象池::单列.get())
        池->回收按钮(生成的按钮.get());
    所在玩家.reset();
}

平台::Routine 物品交互::回收物品倒计时() {
    co_await 平台::WaitGame(销毁时间);
    倒计时 = 0;
    auto* 池 = 对象池::单列.get();
    if (玩家已在区域内) {
        离开玩家();
        生成的按钮.reset();
    }
    玩家已在区域内 = false;
    if (池) 池->回收对象(&object());
}

void 物品交互::on_trigger_enter(平台::Collider& 其他) {
    auto& 来者 = 其他.object();
    if (来者.tag() != "玩家" || 玩家已在区域内) return;
    auto* 玩家 = 来者.get_component<玩家交互>();
    if (!玩家) {
        平台::Log::error("没有找到玩家");
        return;
    }
    if (玩家->物品显示的父物体) 玩家->物品显示的父物体->set_active(true);
    平台::Log::info("没有找到玩家11");
    auto* 按钮 = 玩家->加入拾取(*this);
    生成的按钮 = 平台::Handle<平台::Button>(按钮);
    if (!按钮) {
        平台::Log::error("没有找到玩家");
        return;
    }
    玩家已在区域内 = true;
    所在玩家 = 平台::Handle<玩家交互>(玩家);
}

void 物品交互::on_trigger_leave(平台::Collider& 其他) {
    if (其他.object().tag() != "玩家" || !生成的按钮 || !玩家已在区域内) return;
    离开玩家();
    玩家已在区域内 = false;
}

物品交互::领取结果 物品交互::注册物品给(玩家交互* 玩家) {
    if (!生成的按钮) {
        平台::Log::error("生成的按钮已失效。");
        return 领取结果::失败;
    }
    // No goods are lost to a full backpack: the pickup and its button stay, the player is told.
    if (玩家 && 玩家->背包 && !玩家->背包->能放入(物品名称, 1)) {
        if (auto* 链接 = 数据链接::单列.get())
            链接->显示提示(背包已满);
        else
            平台::Log::warn(背包已满);
        return 领取结果::背包已满;
    }
    离开玩家();
    玩家已在区域内 = false;
    生成的按钮.reset();
    if (auto* 池 = 对象池::单列.get()) 池->回收对象(&object());
    if (!玩家) {
        平台::Log::error("玩家对象已失效。");
        return 领取结果::失败;
    }
    if (!玩家->获得物品提示) {
        平台::Log::error("获得物品提示未赋值。");
        return 领取结果::失败;
    }
    if (!玩家->背包) {
        平台::Log::error("背包未赋值。");
        return 领取结果::已领取;
    }
    玩家->背包->添加物品(物品名称, 1);
    return 领取结果::已领取;
}
