/*
 * Fills a holder's current values, guards its single death and gathers the enemies a strike
 * reaches.
 */
#include "脚本/属性/所有的属性.h"

#include "平台/physics/Physics.h"

void 所有的属性::on_start() {
    填充当前值();
}

void 所有的属性::填充当前值() {
    攻击 = 最大攻击;
    防御 = 最大防御;
    饥饿值 = 最大饥饿值;
    生命值 = 最大生命;
    移动速度 = 最大移动;
}

bool 所有的属性::标记死亡() {
    if (已死亡) return false;
    已死亡 = true;
    return true;
}

std::vector<所有的属性*> 所有的属性::范围内的敌人(平台::Vec3 中心, float 半径) {
    std::vector<所有的属性*> 结果;
    for (平台::Collider* 碰撞体 : 平台::Physics::get().overlap_sphere(中心, 半径)) {
        if (!碰撞体 || !碰撞体->alive()) continue;
        平台::Object& 目标 = 碰撞体->object();
        if (目标.tag() != "敌人") continue;
        // The lookup by base type finds whichever derived holder the object carries; a tagged
        // object without one is skipped.
        if (auto* 持有者 = 目标.get_component<所有的属性>()) 结果.push_back(持有者);
    }
    return 结果;
}
