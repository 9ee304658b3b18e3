/*
 * Runs one routine from start that moves the text by elapsed share of the duration, not by 移动速度.
 */
#include "脚本/UI/获得物品提示.h"

#include "平台/Time.h"
#include "平台/ui/CanvasGroup.h"

void 获得物品提示::on_start() {
    start_routine(文本移动淡出());
}

平台::Routine 获得物品提示::文本移动淡出() {
    auto& 对象 = object();
    float 计时 = 0.0f;
    const 平台::Vec3 初始位置 = 对象.local_position();
    auto* 组 = 对象.get_component<平台::CanvasGroup>();
    if (!组) 组 = 对象.add_component<平台::CanvasGroup>();
    // A zero or negative duration becomes 0, which skips the loop and its division, so the object
    // goes at once.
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
