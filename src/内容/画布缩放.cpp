/*
 * Picks the canvas scale from the screen's shape and moves registered elements between their wide
 * and narrow places. 匹配 is the shared rule: 更新 hands it to the canvas, and 画布大小 scales by it so
 * that 窄屏 can judge the width in layout units. 屏幕排版 asks 窄屏 on each pass but places elements only
 * when forced, after an addition or when the answer changes.
 */
#include "内容/画布缩放.h"

#include <cmath>

#include "内容/界面工具.h"
#include "内容/界面布局.h"
#include "平台/input/Input.h"
#include "平台/ui/Canvas.h"

namespace 内容 {

namespace {
// Below this many units of width the top row's bars, clock and buttons no longer fit side by side.
constexpr float k窄屏宽度 = 1200.0f;
} // namespace

float 画布缩放::匹配(float 宽, float 高) {
    const glm::vec2 参考 = 界面布局::k参考分辨率;
    return 宽 * 参考.y > 高 * 参考.x ? 1.0f : 0.5f;
}

glm::vec2 画布缩放::画布大小(float 宽, float 高) {
    if (宽 <= 0.0f || 高 <= 0.0f) return 界面布局::k参考分辨率;
    const glm::vec2 参考 = 界面布局::k参考分辨率;
    const float lw = std::log2(宽 / 参考.x), lh = std::log2(高 / 参考.y);
    // The ratios are blended as logarithms: 720 × 1280 gives 0.5625 and 1.778, which cancel to a
    // scale of 1, so the canvas is 720 units wide and counts as narrow.
    const float 倍数 = std::exp2(lw + (lh - lw) * 匹配(宽, 高));
    return {宽 / 倍数, 高 / 倍数};
}

bool 画布缩放::窄屏() {
    const auto& 输入 = 平台::Input::get();
    return 画布大小(static_cast<float>(输入.screen_width()), static_cast<float>(输入.screen_height())).x <
           k窄屏宽度;
}

void 画布缩放::更新() {
    auto* 画布 = object().get_component<平台::Canvas>();
    if (!画布) return;
    const auto& 输入 = 平台::Input::get();
    画布->set_match(匹配(static_cast<float>(输入.screen_width()), static_cast<float>(输入.screen_height())));
}

摆放 面板区(bool 窄, float 左, float 右) {
    const float 上 = 窄 ? 界面布局::k窄屏面板上边距 : 界面布局::k宽屏面板上边距;
    const float 下 = 界面布局::k面板下边距;
    // On a wide screen the offset is -64 and the size -144: at 720 units of height the panel runs
    // from 8 to 584, which leaves 136 above it.
    return {{左, 0.0f}, {右, 1.0f}, {0.0f, (下 - 上) * 0.5f}, {0.0f, -(上 + 下)}};
}

摆放 面板(float 锚x, float x, glm::vec2 大小) {
    return 定点({锚x, 0.0f}, {x, 界面布局::k面板下边距 + 大小.y * 0.5f}, 大小);
}

void 屏幕排版::加(平台::Object* 对象, const 摆放& 宽, const 摆放& 窄) {
    if (!对象) return;
    条目们.push_back({平台::Handle<平台::Object>(对象), 宽, 窄});
    // Makes the next pass place the newcomer even if the screen has not crossed between wide and
    // narrow.
    已排 = false;
}

void 屏幕排版::排版(bool 总是) {
    const bool 窄 = 画布缩放::窄屏();
    if (!总是 && 已排 && 窄 == 当前窄) return;
    已排 = true;
    当前窄 = 窄;
    for (auto& e : 条目们) {
        if (!e.对象) continue;
        const 摆放& p = 窄 ? e.窄 : e.宽;
        界面::布置(e.对象.get(), p.锚点最小, p.锚点最大, p.位置, p.大小, p.轴心);
    }
    for (auto& f : 钩子)
        f(窄);
}

屏幕排版& 排版器(平台::Object* 画布) {
    if (auto* 已有 = 画布->get_component<屏幕排版>()) return *已有;
    return *画布->add_component<屏幕排版>();
}

} // namespace 内容
