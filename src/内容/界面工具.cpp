#include "内容/界面工具.h"

#include "平台/Engine.h"
#include "平台/ui/RectTransform.h"

namespace 内容::界面 {

平台::Object* 元素(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小) {
    auto* 对象 = 平台::engine().create(名称, 父级);
    auto& 矩形 = 平台::RectTransform::of(*对象);
    矩形.set_anchors(锚点, 锚点);
    矩形.set_size_delta(大小);
    矩形.set_anchored_position(位置);
    return 对象;
}

void 铺满(平台::Object* 对象) {
    auto& 矩形 = 平台::RectTransform::of(*对象);
    矩形.set_anchors({0, 0}, {1, 1});
    矩形.set_size_delta({0, 0});
    矩形.set_anchored_position({0, 0});
}

平台::Text* 文字(平台::Object* 对象, std::string 内容, float 字号) {
    auto* 文本 = 对象->add_component<平台::Text>();
    文本->set_text(std::move(内容));
    文本->set_font_size(字号);
    文本->set_align(平台::TextAlign::MiddleCenter);
    文本->set_pointer_target(false);
    return 文本;
}

平台::Image* 图片(平台::Object* 对象, glm::vec4 颜色) {
    auto* 图 = 对象->add_component<平台::Image>();
    图->set_color(颜色);
    return 图;
}

} // namespace 内容::界面
