#pragma once
// The pieces every screen is built from. Positions and sizes are in the units of the reference
// screen (内容/界面布局.h); the canvas scales them to the real one.
#include <string>

#include <glm/glm.hpp>

#include "平台/Object.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"

namespace 内容::界面 {

// The scene's screen canvas, a new top-level object laid out for the reference screen and scaled
// to the real one. Each scene makes its one canvas here.
平台::Object* 画布(const char* 名称 = "画布");

// Places the object in its parent: between two anchor points of the parent (the same point for a
// fixed size), its pivot, its size beyond the anchored area, and its offset from the anchors.
void 布置(平台::Object* 对象, glm::vec2 锚点最小, glm::vec2 锚点最大, glm::vec2 位置 = {},
          glm::vec2 大小 = {}, glm::vec2 轴心 = glm::vec2(0.5f));
// A UI object under 父级 anchored at one point, with its size and its offset from that point.
平台::Object* 元素(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小);
// A UI object under 父级 placed as 布置 places it.
平台::Object* 区域(const char* 名称, 平台::Object* 父级, glm::vec2 锚点最小, glm::vec2 锚点最大,
                   glm::vec2 位置 = {}, glm::vec2 大小 = {}, glm::vec2 轴心 = glm::vec2(0.5f));
// A template (an asset, instantiated later) placed as 布置 places it; its parts are templates too.
平台::Object* 模板区域(const char* 名称, 平台::Object* 父级, glm::vec2 锚点最小, glm::vec2 锚点最大,
                       glm::vec2 位置 = {}, glm::vec2 大小 = {}, glm::vec2 轴心 = glm::vec2(0.5f));
// Stretches the object over its whole parent.
void 铺满(平台::Object* 对象);
// A new UI object over the whole of 父级.
平台::Object* 铺满(const char* 名称, 平台::Object* 父级);
// Draws the object above its current siblings (later siblings draw on top).
void 移到最上层(平台::Object* 对象);
// Puts 对象 just under 参照 among their siblings: 参照 and every sibling drawn after it move above.
void 放在下面(平台::Object* 对象, 平台::Object* 参照);

// A text that lets pointer presses through to what lies under it.
平台::Text* 文字(平台::Object* 对象, std::string 内容, float 字号,
                 平台::TextAlign 对齐 = 平台::TextAlign::MiddleCenter, glm::vec4 颜色 = glm::vec4(1.0f));
// A plain coloured rectangle (no sprite).
平台::Image* 图片(平台::Object* 对象, glm::vec4 颜色);

// How a screen's buttons look. The label's object is named 标签名: some screens' code looks it up.
struct 按钮样式 {
    glm::vec4 底色;
    float 字号;
    glm::vec4 字色 = glm::vec4(1.0f);
    const char* 标签名 = "标签";
};
// Makes the placed object a button: its colour, and its label over the whole button.
平台::Button* 按钮(平台::Object* 对象, std::string 标签, const 按钮样式& 样式);

// A bar filled from the left inside a dark frame of the given size: the frame is 框名, the fill
// 填充名. Returns the fill, whose fill amount shows the value.
平台::Image* 填充条(const char* 框名, const char* 填充名, 平台::Object* 父级, glm::vec2 位置, glm::vec2 大小,
                    glm::vec4 颜色);
// Makes the placed object a slider from 最小 to 最大: a dark track and a green fill.
平台::Slider* 滑动条(平台::Object* 对象, float 最小, float 最大);
// The loading screen over the whole of 父级: its title, the bar "进度条" and the percentage "文本",
// which the loading routine fills.
平台::Object* 加载画面(const char* 名称, 平台::Object* 父级);

} // namespace 内容::界面
