#include "脚本/物品/物品交互.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/physics/Physics.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/玩家/玩家交互.h"

namespace {
const char* const 背包已满 = "背包已满，无法添加物品！";
// How far above its point a pickup looks for the ground when the point is under it, and how far
// below the point the ground may lie.
constexpr float k高处 = 60.0f;
constexpr float k最深 = 100.0f;
} // namespace

void 物品交互::on_start() {
    // A pickup placed straight into the scene gets its lifetime and its place here; pooled ones got
    // them on hand-out.
    if (!倒计时) 开始倒计时();
    if (!落地) 放到地面();
}

void 物品交互::对象激活时() {
    开始倒计时();
    放到地面();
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

// A drop falling from where it was made could catch on a trunk, a roof or the player's head, roll
// down a hillside or be pushed through the ground by its neighbours. It is laid where a ball of its
// size, let down from a little above its point, first touches the ground, and is never simulated:
// it lies exactly there until it is taken. A point already under the ground is looked at from high
// above instead.
void 物品交互::放到地面() {
    落地 = false;
    auto& 物理 = 平台::Physics::get();
    const 平台::LayerMask 层 = 地面层 ? 地面层 : ~(1u << static_cast<unsigned>(object().layer()));
    const 平台::Vec3 p = object().position();
    const 平台::Vec3 下(0.0f, -1.0f, 0.0f);
    for (const float 上探 : {0.5f, k高处}) {
        const 平台::Vec3 起点 = p + 平台::Vec3(0.0f, 上探, 0.0f);
        const auto 命中 = 物理.sphere_cast(起点, 落地半径, 下, 上探 + k最深, 层, false);
        if (!命中) continue;
        object().set_position(起点 + 下 * 命中->distance);
        落地 = true;
        return;
    }
    平台::Log::warn("掉落物下方没有地面，留在原处: " + 物品名称);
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
