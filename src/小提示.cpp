#include "小提示.h"

#include <algorithm>
#include <cmath>

#include "平台/Log.h"
#include "平台/Random.h"
#include "平台/Time.h"
#include "平台/ui/RectTransform.h"

void 小提示::on_start() {
    if (auto* 自己的文本 = object().get_component<平台::Text>()) 文本 = 平台::Handle<平台::Text>(自己的文本);
    if (!文本) {
        平台::Log::warn("小提示没有文本，不显示提示");
        return;
    }
    文本->set_alpha(0.0f);
    if (!(移动速度 > 0.0f)) {
        平台::Log::warn("小提示的移动速度必须大于 0，改用 50");
        移动速度 = 50.0f;
    }
    if (提示.empty()) 平台::Log::warn("小提示的提示列表为空，文本不会切换");
    初始位置 = 平台::RectTransform::of(文本->object()).anchored_position();
    目标位置 = 初始位置 + glm::vec2(0.0f, -20.0f);
    start_routine(文本移动和切换());
}

void 小提示::on_frame() {
    if (!是否计时 || !已到达目标位置) return;
    时间 -= 平台::Time::real_delta();
    if (时间 > 0.0f) return;
    已到达目标位置 = false;
    时间 = 1.0f;
    start_routine(文本移动和切换());
}

平台::Routine 小提示::文本移动和切换() {
    auto 句柄 = 文本;
    if (!句柄) co_return;
    平台::Handle<平台::RectTransform> 矩形(&平台::RectTransform::of(句柄->object()));
    const double 开始 = 平台::Time::real_time();
    // Stops once the slide has been drawn at its end, so rounding in the layout can never keep it going.
    bool 已到终点 = false;
    while (!已到终点 && 句柄 && 矩形 && 矩形->anchored_position().y > 目标位置.y) {
        const float t =
            std::clamp(static_cast<float>((平台::Time::real_time() - 开始) * 移动速度 / 100.0), 0.0f, 1.0f);
        平台::Vec2 位置 = 初始位置 + (目标位置 - 初始位置) * t;
        // The screen shows the line at whole pixels: it is moved only when it reaches the next one,
        // so the frames in between leave the screen (and the layout) unchanged and cost nothing.
        if (t < 1.0f) {
            const 平台::Object* 父 = 矩形->object().parent();
            const float 每单位像素 = 父 ? 父->lossy_scale().y : 1.0f;
            if (每单位像素 > 1e-6f)
                位置.y = 初始位置.y + std::round((位置.y - 初始位置.y) * 每单位像素) / 每单位像素;
        }
        矩形->set_anchored_position(位置);
        已到终点 = t >= 1.0f;
        co_await 平台::NextFrame();
    }
    if (!句柄 || !矩形) co_return;
    已到达目标位置 = true;
    if (!提示.empty())
        句柄->set_text(
            提示[static_cast<std::size_t>(平台::Random::range_int(0, static_cast<int>(提示.size())))]);
    矩形->set_anchored_position(初始位置);
}
