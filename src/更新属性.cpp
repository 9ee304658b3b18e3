#include "更新属性.h"

#include <algorithm>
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
    if (auto* t = 属性点.get()) t->set_text(属性点文本(p->属性点));
    写(腿力, "腿力：", p->跳跃力量);
}

std::string 更新属性::属性点文本(float 点) {
    // Outside what kills can give (a damaged save), the plain value tells more than a made-up share.
    if (!std::isfinite(点) || 点 < 0.0f || 点 >= 1e7f) return "属性点：" + 平台::fixed(点, 2);
    // Whole points are the upgrades that can be bought now (each costs one, and less than one is
    // refused), so they are never rounded up. The share of the next one is cut down too, so 99%
    // never reads as a point; the float's own error (0.29 stored as 0.2899999…) is forgiven.
    const double 值 = 点;
    const double 整 = std::floor(值);
    const int 百分 = std::min(99, static_cast<int>(std::floor((值 - 整) * 100.0 + 1e-3)));
    return "属性点：" + std::to_string(static_cast<long long>(整)) + "（下一点 " + std::to_string(百分) +
           "%）";
}
