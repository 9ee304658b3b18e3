#include "脚本/防御塔子弹.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Time.h"
#include "脚本/属性/所有的属性.h"
#include "脚本/脚本优化/对象池.h"

void 防御塔子弹::回收() {
    目标.reset();
    if (auto* 池 = 对象池::单列.get())
        池->回收对象(&object());
    else
        object().set_active(false);
}

void 防御塔子弹::on_frame() {
    auto* 靶 = 目标.get();
    // A target that is gone (or back in its pool) takes no damage from a bullet still on its way.
    if (!靶 || !靶->active_in_hierarchy()) return 回收();
    const 平台::Vec3 差 = 靶->position() - object().position();
    const float 长度 = glm::length(差);
    const 平台::Vec3 方向 = 长度 > 1e-5f ? 差 / 长度 : 平台::Vec3(0.0f);
    object().set_position(object().position() + 方向 * 平台::Time::delta() * 速度);
    if (glm::distance(object().position(), 靶->position()) > 命中距离) return;
    if (auto* 属性 = 靶->get_component<所有的属性>())
        属性->受伤(std::max(攻击 - 属性->防御, 0.5f));
    else
        平台::Log::warn("子弹的目标没有属性：" + 靶->name());
    回收();
}
