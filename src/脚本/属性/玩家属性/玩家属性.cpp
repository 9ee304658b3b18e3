/*
 * Loads or initialises the player's attributes, then each frame settles death, limits,
 * regeneration and hunger in that order before storing the result.
 */
#include "脚本/属性/玩家属性/玩家属性.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Time.h"
#include "脚本/存储/数据.h"
#include "脚本/存储/新游戏.h"

void 玩家属性::on_start() {
    玩家 = 平台::Handle<玩家属性>(object().get_component<玩家属性>());
    auto* 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        玩家数据 数据;
        数据.加载玩家属性(*玩家);
        // Returning here keeps the full maxima and the 2 starting points from overwriting the
        // loaded values.
        return;
    }
    属性点 = 2.0f;
    填充当前值();
}

void 玩家属性::受伤(float 伤害) {
    if (是否已死亡()) return;
    生命值 -= 伤害;
}

void 玩家属性::死亡() {
    if (!标记死亡()) return;
    重置游戏数据 重置;
    重置.重置方法();
    平台::Log::info("死亡");
}

void 玩家属性::更新属性方法() {
    if (是否已死亡()) {
        // Death is final: nothing heals the player back above 0.
        生命值 = std::min(生命值, 0.0f);
        return;
    }
    const float dt = 平台::Time::delta();
    if (生命值 <= 0.0f) {
        死亡();
        玩家数据 数据;
        数据.存储玩家属性(玩家 ? *玩家 : *this);
        return;
    }
    // The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when the
    // bounds cross.
    生命值 = std::clamp(生命值, 0.0f, std::max(最大生命, 0.0f));
    饥饿值 = std::clamp(饥饿值, 0.0f, std::max(最大饥饿值, 0.0f));
    if (生命值 < 最大生命) 生命值 += 恢复 * dt;
    饥饿值 -= 消耗速度 * dt;
    if (饥饿值 <= 0.0f) {
        饥饿值 = 0.0f;
        // With a drain of 0.1, starving costs 0.5 health per second.
        生命值 -= 5.0f * 消耗速度 * dt;
    }
    玩家数据 数据;
    数据.存储玩家属性(玩家 ? *玩家 : *this);
}
