#pragma once
// How the screens follow the real screen: the canvas's scale, and the places that change when the
// screen is too narrow for the reference layout (a phone held upright).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "平台/Component.h"
#include "平台/Handle.h"
#include "平台/Object.h"

namespace 内容 {

// A canvas's scale between the two sides of the reference screen: on a portrait or a near-square
// screen the mean of the width and height ratios, so buttons keep their finger size on a phone
// held upright; on a landscape screen wider than the reference the height ratio alone, so the
// layout always has at least the reference's 720 units of height (a 20:9 phone would otherwise
// squeeze the panels built for 720 into 644). Follows the screen whenever it changes shape.
class 画布缩放 : public 平台::Behaviour<画布缩放> {
  public:
    // The canvas's match for a screen of that size: 1 (height decides) or 0.5 (the mean).
    static float 匹配(float 宽, float 高);
    // The size of the canvas in layout units for a screen of that size.
    static glm::vec2 画布大小(float 宽, float 高);
    // Whether the current screen is too narrow for the reference layout's rows.
    static bool 窄屏();

    void on_enable() override { 更新(); }
    void on_frame() override { 更新(); }

  private:
    void 更新();
};

// Where one element goes: as 界面::布置 takes it.
struct 摆放 {
    glm::vec2 锚点最小, 锚点最大, 位置{}, 大小{}, 轴心{0.5f, 0.5f};
};
// One anchor point and a fixed size.
inline 摆放 定点(glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小) {
    return {锚点, 锚点, 位置, 大小};
}

// Where a panel stands: between the bottom margin and the band under the HUD's top rows
// (内容/界面布局.h), on a wide or a narrow screen. 面板区 stretches over that area between two
// shares of the width; 面板 is a fixed size standing on the bottom margin, its anchor at the share
// 锚x of the width and offset by x.
摆放 面板区(bool 窄, float 左, float 右);
摆放 面板(float 锚x, float x, glm::vec2 大小);

// Moves its elements between their wide and their narrow places whenever the screen crosses
// between the two (and once when it starts); the hooks get told the same.
class 屏幕排版 : public 平台::Behaviour<屏幕排版> {
  public:
    struct 条目 {
        平台::Handle<平台::Object> 对象;
        摆放 宽, 窄;
    };
    std::vector<条目> 条目们;
    std::vector<std::function<void(bool 窄)>> 钩子;

    void 加(平台::Object* 对象, const 摆放& 宽, const 摆放& 窄);

    void on_start() override { 排版(true); }
    void on_after_frame() override { 排版(false); }
    void 排版(bool 总是);

  private:
    bool 已排 = false;
    bool 当前窄 = false;
};

// The scene canvas's one 屏幕排版 (made on first use).
屏幕排版& 排版器(平台::Object* 画布);

} // namespace 内容
