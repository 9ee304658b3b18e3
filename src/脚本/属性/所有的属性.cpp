#include "脚本/属性/所有的属性.h"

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
