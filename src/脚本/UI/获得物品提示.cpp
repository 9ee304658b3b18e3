#include "脚本/UI/获得物品提示.h"

#include <algorithm>
#include <limits>

#include "平台/Time.h"
#include "平台/ui/CanvasGroup.h"

void 获得物品提示::on_start() {
    让开前一条();
    start_routine(文本移动淡出());
}

void 获得物品提示::让开前一条() {
    auto* 父 = object().parent();
    if (!父) return;
    const 平台::Vec3 起点 = object().local_position();
    float 最低 = std::numeric_limits<float>::max();
    for (const auto& 子 : 父->children()) {
        if (子.get() == &object() || !子->active_self() || 子->marked_for_destruction()) continue;
        if (!子->get_component<获得物品提示>()) continue;
        最低 = std::min(最低, 子->local_position().y);
    }
    if (最低 >= 起点.y + k行高) return;
    const float y = std::max(最低 - k行高, 起点.y - k最多下移);
    object().set_local_position({起点.x, std::min(y, 起点.y), 起点.z});
}

平台::Routine 获得物品提示::文本移动淡出() {
    auto& 对象 = object();
    float 计时 = 0.0f;
    const 平台::Vec3 初始位置 = 对象.local_position();
    auto* 组 = 对象.get_component<平台::CanvasGroup>();
    if (!组) 组 = 对象.add_component<平台::CanvasGroup>();
    const float 时长 = 持续时间 > 0.0f ? 持续时间 : 0.0f;
    while (计时 < 时长) {
        计时 += 平台::Time::delta();
        const float t = 计时 / 时长;
        对象.set_local_position({初始位置.x, 初始位置.y + t * 100.0f, 初始位置.z});
        组->set_alpha(1.0f - t);
        co_await 平台::NextFrame();
    }
    组->set_alpha(0.0f);
    平台::engine().destroy(&对象);
}
