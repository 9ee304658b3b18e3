/*
 * Builds UI objects and the widgets composed from them. Placement goes through 布置, whether the
 * object is created live, created as a template or already exists. The widget helpers then add
 * components to an object that has been placed, so callers position first and decorate second.
 * Sibling order decides what is drawn on top, and the last two placement helpers change it by
 * re-parenting.
 */
#include "内容/界面工具.h"

#include <vector>

#include "内容/画布缩放.h"
#include "内容/界面布局.h"
#include "平台/Engine.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/RectTransform.h"

namespace 内容::界面 {

平台::Object* 画布(const char* 名称) {
    auto* 对象 = 平台::engine().create(名称);
    auto* 画布组件 = 对象->add_component<平台::Canvas>();
    画布组件->set_scale_mode(平台::Canvas::ScaleMode::ScaleWithScreenSize);
    画布组件->set_reference_resolution(界面布局::k参考分辨率);
    对象->add_component<画布缩放>();
    // Its children anchor to its rectangle, which must exist before them.
    平台::RectTransform::of(*对象);
    return 对象;
}

void 布置(平台::Object* 对象, glm::vec2 锚点最小, glm::vec2 锚点最大, glm::vec2 位置, glm::vec2 大小,
          glm::vec2 轴心) {
    auto& 矩形 = 平台::RectTransform::of(*对象);
    矩形.set_anchors(锚点最小, 锚点最大);
    矩形.set_pivot(轴心);
    矩形.set_size_delta(大小);
    矩形.set_anchored_position(位置);
}

平台::Object* 元素(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小) {
    // Using one point for both anchors leaves no stretched area, so 大小 is the element's full size.
    return 区域(名称, 父级, 锚点, 锚点, 位置, 大小);
}

平台::Object* 区域(const char* 名称, 平台::Object* 父级, glm::vec2 锚点最小, glm::vec2 锚点最大,
                   glm::vec2 位置, glm::vec2 大小, glm::vec2 轴心) {
    auto* 对象 = 平台::engine().create(名称, 父级);
    布置(对象, 锚点最小, 锚点最大, 位置, 大小, 轴心);
    return 对象;
}

平台::Object* 模板区域(const char* 名称, 平台::Object* 父级, glm::vec2 锚点最小, glm::vec2 锚点最大,
                       glm::vec2 位置, glm::vec2 大小, glm::vec2 轴心) {
    auto* 对象 = 平台::engine().create_template(名称, 父级);
    布置(对象, 锚点最小, 锚点最大, 位置, 大小, 轴心);
    return 对象;
}

void 铺满(平台::Object* 对象) {
    布置(对象, glm::vec2(0.0f), glm::vec2(1.0f));
}

平台::Object* 铺满(const char* 名称, 平台::Object* 父级) {
    return 区域(名称, 父级, glm::vec2(0.0f), glm::vec2(1.0f));
}

void 移到最上层(平台::Object* 对象) {
    auto* 父级 = 对象->parent();
    // Detaching first makes the second call append the object as its parent's last child.
    对象->set_parent(nullptr, false);
    对象->set_parent(父级, false);
}

// Does nothing unless both objects share a parent. With children A, 参照, B, 对象, it collects 参照 and
// B and moves them to the end in that order, giving A, 对象, 参照, B.
void 放在下面(平台::Object* 对象, 平台::Object* 参照) {
    auto* 父级 = 参照 ? 参照->parent() : nullptr;
    if (!父级 || 对象->parent() != 父级) return;
    // Collected before anything moves, because re-parenting changes the child list being walked.
    std::vector<平台::Object*> 之后;
    bool 到了 = false;
    for (const auto& 子 : 父级->children()) {
        if (子.get() == 参照) 到了 = true;
        if (到了 && 子.get() != 对象) 之后.push_back(子.get());
    }
    for (auto* o : 之后)
        移到最上层(o);
}

平台::Text* 文字(平台::Object* 对象, std::string 内容, float 字号, 平台::TextAlign 对齐, glm::vec4 颜色) {
    auto* 文本 = 对象->add_component<平台::Text>();
    文本->set_text(std::move(内容));
    文本->set_font_size(字号);
    文本->set_align(对齐);
    文本->set_color(颜色);
    文本->set_pointer_target(false);
    return 文本;
}

平台::Image* 图片(平台::Object* 对象, glm::vec4 颜色) {
    auto* 图 = 对象->add_component<平台::Image>();
    图->set_color(颜色);
    return 图;
}

平台::Button* 按钮(平台::Object* 对象, std::string 标签, const 按钮样式& 样式) {
    图片(对象, 样式.底色);
    auto* 按钮组件 = 对象->add_component<平台::Button>();
    文字(铺满(样式.标签名, 对象), std::move(标签), 样式.字号, 平台::TextAlign::MiddleCenter, 样式.字色);
    return 按钮组件;
}

平台::Image* 填充条(const char* 框名, const char* 填充名, 平台::Object* 父级, glm::vec2 位置, glm::vec2 大小,
                    glm::vec4 颜色) {
    auto* 框 = 元素(框名, 父级, glm::vec2(0.5f), 位置, 大小);
    图片(框, {0.15f, 0.15f, 0.15f, 0.9f});
    auto* 填充 = 图片(铺满(填充名, 框), 颜色);
    // The fill's rectangle always covers the whole frame; the fill amount decides how much of it
    // is drawn, unlike 滑动条, where the rectangle itself changes.
    填充->set_type(平台::ImageType::Filled);
    填充->set_fill_method(平台::FillMethod::Horizontal);
    填充->set_pointer_target(false);
    return 填充;
}

平台::Slider* 滑动条(平台::Object* 对象, float 最小, float 最大) {
    图片(对象, {0.2f, 0.2f, 0.2f, 1});
    auto* 填充 = 平台::engine().create("填充", 对象);
    // The slider sets the fill's anchors from its value; the fill only needs no size of its own.
    auto& 填充矩形 = 平台::RectTransform::of(*填充);
    填充矩形.set_size_delta({0, 0});
    // The fill lets presses through, so they reach the track's image on the slider object.
    图片(填充, {0.35f, 0.75f, 0.35f, 1})->set_pointer_target(false);
    auto* 条 = 对象->add_component<平台::Slider>();
    条->set_range(最小, 最大);
    条->set_fill_rect(&填充矩形);
    return 条;
}

平台::Object* 加载画面(const char* 名称, 平台::Object* 父级) {
    auto* 背景 = 铺满(名称, 父级);
    图片(背景, {0.05f, 0.07f, 0.06f, 1});
    文字(元素("标题", 背景, glm::vec2(0.5f), {0, 80}, {600, 60}), "正在加载", 40);
    // A share of the screen's width, so a portrait screen keeps it inside its edges.
    auto* 进度条 = 区域("进度条", 背景, {0.15f, 0.5f}, {0.85f, 0.5f}, {0, 0}, {0, 24});
    // The bar only displays progress, so it must not respond to the player dragging it.
    滑动条(进度条, 0.0f, 1.0f)->set_interactable(false);
    文字(元素("文本", 背景, glm::vec2(0.5f), {0, -50}, {300, 40}), "0%", 28);
    return 背景;
}

} // namespace 内容::界面
