/*
 * Looks up the panel's texts and the player once, then copies the player's values into them on
 * each frame. 玩家属性赋值 has to run first: without a player the display step returns early, and a text
 * that was not found is skipped.
 */
#include "更新属性.h"

#include <cmath>

#include "平台/Format.h"
#include "平台/Log.h"
#include "脚本/属性/玩家属性/玩家属性.h"

void 更新属性::on_create() {
    平台::claim_single(单列, this);
}

void 更新属性::玩家属性赋值() {
    auto 找 = [this](const char* 名称) {
        auto* 子 = object().find_child(名称);
        return 平台::Handle<平台::Text>(子 ? 子->get_component<平台::Text>() : nullptr);
    };
    当前生命 = 找("当前生命");
    最大生命 = 找("最大生命");
    当前饥饿 = 找("当前饥饿");
    最大饥饿 = 找("最大饥饿");
    恢复 = 找("恢复");
    防御 = 找("防御");
    攻击 = 找("攻击");
    移速 = 找("移速");
    生活点 = 找("生活点");
    属性点 = 找("属性点");
    腿力 = 找("腿力");
    auto* 玩家 = 平台::engine().find_by_tag("玩家");
    属性 = 平台::Handle<玩家属性>(玩家 ? 玩家->get_component<玩家属性>() : nullptr);
    if (!属性) 平台::Log::warn("属性面板没有找到玩家");
}

void 更新属性::属性显示() {
    auto* p = 属性.get();
    if (!p) return;
    auto 写 = [](const 平台::Handle<平台::Text>& 文本, const char* 标签, float 值) {
        if (auto* t = 文本.get()) t->set_text(标签 + 平台::fixed(值, 2));
    };
    写(当前生命, "生命：", p->生命值);
    写(最大生命, "最大生命：", p->最大生命);
    写(当前饥饿, "饥饿：", p->饥饿值);
    写(最大饥饿, "最大饥饿：", p->最大饥饿值);
    写(恢复, "恢复：", p->恢复);
    写(防御, "防御：", p->防御);
    写(攻击, "攻击：", p->攻击);
    写(移速, "移速：", p->移动速度);
    写(生活点, "生活点：", p->生活点);
    // Points come in fractions, but a whole number of them reads as one ("2", not "2.00").
    if (auto* t = 属性点.get()) {
        const float 点 = p->属性点;
        // Within 0.005 of a whole number counts as whole: 2.004 shows as "2", 2.25 as "2.25". The
        // finite and 1e9 tests keep the cast to long long in range; NaN, infinity and larger
        // values go to fixed().
        const bool 整数 =
            std::isfinite(点) && std::fabs(点 - std::round(点)) < 0.005f && std::fabs(点) < 1e9f;
        std::string 文本("属性点：");
        文本 += 整数 ? std::to_string(static_cast<long long>(std::round(点))) : 平台::fixed(点, 2);
        t->set_text(文本);
    }
    写(腿力, "腿力：", p->跳跃力量);
}
