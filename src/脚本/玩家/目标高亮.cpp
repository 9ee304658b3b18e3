/*
 * Each frame finds the player, takes the reach of whichever controller it carries, picks a target
 * and moves the highlight layer of 着色叠加 from the old target to the new one. Choosing and turning
 * are static and use none of the highlight's state, so other code can call them for any object.
 */
#include "脚本/玩家/目标高亮.h"

#include <cmath>

#include "平台/MathUtil.h"
#include "脚本/属性/所有的属性.h"
#include "脚本/手机操控/手机玩家控制.h"
#include "脚本/玩家/着色叠加.h"
#include "脚本/玩家/电脑玩家控制.h"

namespace {

平台::Vec3 水平(平台::Vec3 v) {
    v.y = 0.0f;
    return v;
}

bool 可打(const 所有的属性* h) {
    return h && h->enabled() && !h->是否已死亡() && h->object().active_in_hierarchy() &&
           !h->object().marked_for_destruction();
}

} // namespace

void 目标高亮::on_create() {
    平台::claim_single(单列, this);
}

所有的属性* 目标高亮::选择目标(const 平台::Object& 玩家对象, float 范围) {
    if (!(范围 > 0.0f)) return nullptr;
    const 平台::Vec3 站处 = 玩家对象.position();
    const 平台::Vec3 前 = 水平(玩家对象.forward());
    // One pass keeps two winners: with one holder 1 unit behind and another 3 units ahead, the one
    // ahead is returned.
    所有的属性* 前方最近 = nullptr;
    所有的属性* 最近 = nullptr;
    float 前方距离 = 1e30f, 距离 = 1e30f;
    for (所有的属性* h : 所有的属性::范围内的敌人(站处, 范围)) {
        if (!可打(h)) continue;
        const 平台::Vec3 向 = 水平(h->object().position() - 站处);
        const float d = glm::length(向);
        if (d < 距离) {
            距离 = d;
            最近 = h;
        }
        // In front: within a right angle of the facing either way (standing on it counts too).
        if ((d < 1e-3f || glm::dot(向, 前) >= 0.0f) && d < 前方距离) {
            前方距离 = d;
            前方最近 = h;
        }
    }
    return 前方最近 ? 前方最近 : 最近;
}

float 目标高亮::攻击范围(const 平台::Object& 玩家对象) {
    if (auto* c = 玩家对象.get_component<手机玩家控制>()) return c->攻击范围;
    if (auto* c = 玩家对象.get_component<电脑玩家控制>()) return c->攻击范围;
    return 0.0f;
}

void 目标高亮::转向(平台::Object& 玩家对象, const 平台::Object& 目标对象) {
    const 平台::Vec3 向 = 水平(目标对象.position() - 玩家对象.position());
    // Straight above or below there is no direction to normalize, so the rotation stays.
    if (glm::length(向) < 1e-3f) return;
    玩家对象.set_rotation(平台::MathUtil::look_along(glm::normalize(向)));
}

void 目标高亮::on_frame() {
    if (!玩家 || !玩家->active_in_hierarchy())
        玩家 = 平台::Handle<平台::Object>(平台::engine().find_by_tag("玩家"));
    auto* p = 玩家.get();
    换目标(p ? 选择目标(*p, 攻击范围(*p)) : nullptr);
}

void 目标高亮::换目标(所有的属性* 新) {
    // A target that no longer exists reads as null here, so there is no tint to clear.
    auto* 旧 = 目标.get();
    if (旧 == 新) return;
    if (旧)
        if (auto* 着色 = 旧->object().get_component<着色叠加>()) 着色->清除(着色叠加::层::高亮);
    目标 = 平台::Handle<所有的属性>(新);
    if (!新) return;
    auto* 着色 = 新->object().get_component<着色叠加>();
    if (!着色) 着色 = 新->object().add_component<着色叠加>();
    着色->设置(着色叠加::层::高亮, k高亮因子);
}
