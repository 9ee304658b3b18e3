/*
 * Picks targets for the creature controllers and deals their blows. The search gathers candidates
 * by tag, drops the ones that are gone or inactive, and sorts the rest by distance; the hit goes
 * through the target's 所有的属性.
 */
#include "脚本/属性/生物属性/生物目标.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "脚本/属性/所有的属性.h"
#include "脚本/玩家/打击反馈.h"

namespace 生物目标 {

平台::Handle<平台::Object> 玩家() {
    return 平台::Handle<平台::Object>(平台::engine().find_by_tag("玩家"));
}

平台::Handle<平台::Object> 最近的目标(平台::Vec3 位置, bool 只要能受伤的建筑) {
    struct 候选 {
        平台::Object* 对象;
        float 距离;
    };
    std::vector<候选> 列表;
    for (const char* 标签 : {"玩家", "建筑物"})
        for (auto* o : 平台::engine().find_all_by_tag(标签)) {
            if (!o || !o->alive() || !o->active_in_hierarchy() || o->marked_for_destruction()) continue;
            if (只要能受伤的建筑 && std::string_view(标签) == "建筑物") {
                auto* h = o->get_component<所有的属性>();
                if (!h || h->是否已死亡()) continue;
            }
            列表.push_back({o, glm::length(o->position() - 位置)});
        }
    // The sort must be stable: players were pushed first, so they stay ahead of buildings at equal
    // distance.
    std::stable_sort(列表.begin(), 列表.end(), [](const 候选& a, const 候选& b) { return a.距离 < b.距离; });
    if (列表.empty()) return {};
    return 平台::Handle<平台::Object>(列表.front().对象);
}

float 距离(const 平台::Object& a, const 平台::Object& b) {
    return glm::length(a.position() - b.position());
}

bool 命中(平台::Object& 目标, float 攻击, const 平台::Object* 攻击者) {
    auto* h = 目标.get_component<所有的属性>();
    if (!h) return false;
    // Attack 10 against defence 4 deals 6; attack 3 against defence 5 would give -2 and is raised
    // to 1.
    const float 伤害 = std::max(攻击 - h->防御, 1.0f);
    // Read before 受伤, which may kill: the fatal blow still gets its feedback, a blow on a player
    // already dead does not.
    const bool 已死 = h->是否已死亡();
    h->受伤(伤害);
    if (!已死 && 目标.tag() == "玩家") 打击反馈::玩家受击(*h, 伤害, 攻击者);
    return true;
}

} // namespace 生物目标
