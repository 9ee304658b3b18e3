#pragma once
#include <string>

#include <glm/glm.hpp>

#include "平台/Object.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"

namespace 内容::界面 {

// A UI object under 父级 anchored at one point, with its size and its offset from that point.
平台::Object* 元素(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小);
// Stretches the object over its whole parent.
void 铺满(平台::Object* 对象);
// A centred text that lets pointer presses through to what lies under it.
平台::Text* 文字(平台::Object* 对象, std::string 内容, float 字号);
// A plain coloured rectangle (no sprite).
平台::Image* 图片(平台::Object* 对象, glm::vec4 颜色);

} // namespace 内容::界面
