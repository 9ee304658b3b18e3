/*
 * Hides the toast at the start and queues it in its parent's lane; from then on it moves and fades
 * only through calls to 推进.
 */
#include "脚本/UI/获得物品提示.h"

#include "平台/ui/CanvasGroup.h"
#include "脚本/UI/提示道.h"

namespace {
平台::CanvasGroup& 画布组(平台::Object& 对象) {
    auto* 组 = 对象.get_component<平台::CanvasGroup>();
    return 组 ? *组 : *对象.add_component<平台::CanvasGroup>();
}
} // namespace

void 获得物品提示::on_start() {
    计时 = 0.0f;
    藏起();
    if (auto* 道 = 提示道::所在(object())) 道->排队(*this);
}

void 获得物品提示::藏起() {
    画布组(object()).set_alpha(0.0f);
}

bool 获得物品提示::推进(float dt, float 上升) {
    const float 时长 = 持续时间 > 0.0f ? 持续时间 : 0.0f;
    计时 += dt;
    auto& 组 = 画布组(object());
    // A duration of 0 or less ends here on the first call, before the division below.
    if (计时 >= 时长) {
        组.set_alpha(0.0f);
        return true;
    }
    const float t = 计时 / 时长;
    const 平台::Vec3 p = object().local_position();
    object().set_local_position({p.x, t * 上升, p.z});
    组.set_alpha(1.0f - t);
    return false;
}
