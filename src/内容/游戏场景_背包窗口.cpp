#include "内容/游戏场景构建.h"
#include "内容/物品图标.h"

#include <functional>
#include <string>

#include "内容/物品目录.h"
#include "内容/装备模板.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/GridLayoutGroup.h"
#include "平台/input/Input.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/Sprite.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包UI.h"
#include "背包脚本/背包存储.h"
#include "脚本/制作物品/制作物品.h"
#include "脚本/UI/游戏场景UI.h"

namespace 内容 {
namespace {

using glm::vec2;
using glm::vec4;
using 平台::Object;

// The drop confirmation belongs to the detail view it was opened from: whenever the view closes
// (a drop, a stale stack, the HUD closing the window) the box closes with it, so a later view never
// opens with the box already up.
class 确认框随详细信息关闭 : public 平台::Behaviour<确认框随详细信息关闭> {
  public:
    void on_disable() override {
        if (auto* 框 = object().find_child("丢弃按钮/背景")) 框->set_active(false);
    }
};

const vec4 窗口底色{0.13f, 0.11f, 0.09f, 0.94f};
const vec4 面板底色{0.0f, 0.0f, 0.0f, 0.35f};
const vec4 按钮底色{0.42f, 0.31f, 0.19f, 1.0f};
const vec4 字色{0.96f, 0.93f, 0.86f, 1.0f};

Object* 元素(const char* 名称, Object* 父级, vec2 锚点最小, vec2 锚点最大, vec2 位置 = {}, vec2 大小 = {},
             vec2 轴心 = vec2(0.5f), bool 模板 = false) {
    auto& 引擎 = 平台::engine();
    auto* 对象 = 模板 ? 引擎.create_template(名称, 父级) : 引擎.create(名称, 父级);
    auto& 矩形 = 平台::RectTransform::of(*对象);
    矩形.set_anchors(锚点最小, 锚点最大);
    矩形.set_pivot(轴心);
    矩形.set_size_delta(大小);
    矩形.set_anchored_position(位置);
    return 对象;
}

// Fills the parent (less the margin).
Object* 铺满(const char* 名称, Object* 父级, float 边距 = 0.0f, bool 模板 = false) {
    return 元素(名称, 父级, vec2(0.0f), vec2(1.0f), {}, vec2(-2.0f * 边距), vec2(0.5f), 模板);
}

平台::Text* 文字(Object* 对象, std::string 内容, float 字号 = 20.0f,
                 平台::TextAlign 对齐 = 平台::TextAlign::MiddleCenter) {
    auto* 文本 = 对象->add_component<平台::Text>();
    文本->set_text(std::move(内容));
    文本->set_font_size(字号);
    文本->set_align(对齐);
    文本->set_color(字色);
    文本->set_pointer_target(false);
    return 文本;
}

平台::Image* 图片(Object* 对象, vec4 颜色) {
    auto* 图像 = 对象->add_component<平台::Image>();
    图像->set_color(颜色);
    return 图像;
}

// A button with its label in a child (named "文本" unless the game looks it up by another name).
平台::Button* 按钮(const char* 名称, Object* 父级, vec2 锚点最小, vec2 锚点最大, vec2 位置, vec2 大小,
                   std::string 标签, const char* 标签名 = "文本", float 字号 = 22.0f) {
    auto* 对象 = 元素(名称, 父级, 锚点最小, 锚点最大, 位置, 大小);
    图片(对象, 按钮底色);
    auto* 按钮组件 = 对象->add_component<平台::Button>();
    文字(铺满(标签名, 对象), std::move(标签), 字号);
    return 按钮组件;
}

// A scene-declared binding: show or hide another object.
std::function<void()> 显示(Object* 对象, bool 是) {
    return [h = 平台::Handle<Object>(对象), 是] {
        if (h) h->set_active(是);
    };
}

// One grid cell, shared by the backpack grid and the chest grid. The count runs along the whole
// top edge on one line, so even 2147483647 stays inside the cell; the equipped mark sits above the
// name, clear of the count.
// Templates live as long as the engine, so the scene, built again on every entry, makes it only once.
Object* 物品格子模板() {
    static 平台::Handle<Object> 已有;
    if (已有) return 已有.get();
    auto* 格子 = 元素("物品格子", nullptr, vec2(0.5f), vec2(0.5f), {}, {84, 84}, vec2(0.5f), true);
    图片(格子, {0.30f, 0.24f, 0.17f, 1.0f});
    格子->add_component<平台::Button>();
    图片(元素("图标", 格子, vec2(0.5f), vec2(0.5f), {0, 4}, {52, 52}), vec4(1.0f))->set_pointer_target(false);
    文字(元素("名称", 格子, {0, 0}, {1, 0}, {0, 3}, {0, 20}, {0.5f, 0.0f}), "", 15.0f);
    auto* 数量 = 文字(元素("数量", 格子, {0, 1}, {1, 1}, {0, -2}, {-4, 18}, {0.5f, 1.0f}), "", 13.0f,
                      平台::TextAlign::UpperRight);
    数量->set_wrap(false);
    文字(元素("是否已装备", 格子, {0, 0}, {1, 0}, {4, 22}, {-8, 18}, {0.5f, 0.0f}), "", 14.0f,
         平台::TextAlign::MiddleLeft)
        ->set_color({1.0f, 0.85f, 0.3f, 1.0f});
    已有 = 格子;
    return 格子;
}

// A scroll view over its content: the view clips, the content grows with its grid, and a thin bar
// at the right edge shows the part in view. Returns the content.
Object* 网格滚动视图(Object* 视图, vec2 格子大小, vec2 间距) {
    视图->add_component<平台::RectMask>();
    auto* 滚动 = 视图->add_component<平台::ScrollRect>();
    滚动->set_wheel_step(格子大小.y + 间距.y);
    auto* 内容 = 元素("内容", 视图, vec2(0.5f), vec2(0.5f));
    auto* 网格 = 内容->add_component<平台::GridLayoutGroup>();
    网格->set_fixed_columns(5);
    网格->set_cell_size(格子大小);
    网格->set_spacing(间距);
    网格->set_padding({12, 12, 12, 12});
    网格->set_fit_height(true);
    滚动->set_content(&平台::RectTransform::of(*内容));
    auto* 滚动条 = 元素("滚动条", 视图, {1, 0}, {1, 1}, {-2, 0}, {5, -8}, {1.0f, 0.5f});
    auto* 滑块 = 元素("滑块", 滚动条, vec2(0.5f), vec2(0.5f));
    图片(滑块, {1.0f, 1.0f, 1.0f, 0.5f})->set_pointer_target(false);
    滚动->set_indicator(&平台::RectTransform::of(*滑块));
    return 内容;
}

// Where the window's parts go. On a wide screen the grid and the equipment bar share the left
// half and the crafting (or chest) side the right; on a tall one they stack. The detail view
// takes the lower part of that side, below its buttons, so it never hides the grid or the
// crafting buttons; the action hint shows in the view's band above its buttons.
class 背包窗口排版 : public 平台::Behaviour<背包窗口排版> {
  public:
    平台::Handle<Object> 背包格子, 装备栏, 工作台背景, 宝箱背景, 物品详细信息, 提示;
    平台::Handle<平台::GridLayoutGroup> 网格;

    // The lower part of the side, in the side's own proportions.
    static constexpr vec2 详细区最小{0.02f, 0.02f}, 详细区最大{0.98f, 0.51f};

    void on_enable() override { 排版(); }
    void on_after_frame() override { 排版(); }

    void 排版() {
        const auto& 输入 = 平台::Input::get();
        const bool 竖屏 = 输入.screen_height() > 输入.screen_width();
        if (已排 && 竖屏 == 当前竖屏) return;
        已排 = true;
        当前竖屏 = 竖屏;
        vec2 边[2];
        if (竖屏) {
            放(背包格子, {0.015f, 0.60f}, {0.985f, 0.935f});
            放(装备栏, {0.015f, 0.505f}, {0.985f, 0.59f});
            边[0] = {0.015f, 0.015f};
            边[1] = {0.985f, 0.495f};
        } else {
            放(背包格子, {0.015f, 0.25f}, {0.49f, 0.89f});
            放(装备栏, {0.015f, 0.03f}, {0.49f, 0.22f});
            边[0] = {0.51f, 0.03f};
            边[1] = {0.985f, 0.89f};
        }
        // The full-width grid of a tall screen keeps its five columns in the middle.
        if (auto* g = 网格.get())
            g->set_child_alignment(竖屏 ? 平台::TextAlign::UpperCenter : 平台::TextAlign::UpperLeft);
        放(工作台背景, 边[0], 边[1]);
        放(宝箱背景, 边[0], 边[1]);
        const vec2 区最小 = 边[0] + (边[1] - 边[0]) * 详细区最小;
        const vec2 区最大 = 边[0] + (边[1] - 边[0]) * 详细区最大;
        放(物品详细信息, 区最小, 区最大);
        if (auto* 框 = 提示.get()) {
            auto& r = 平台::RectTransform::of(*框);
            r.set_anchors(区最小, {区最大.x, 区最小.y});
            r.set_pivot({0.5f, 0.0f});
            r.set_size_delta({-24.0f, 40.0f});
            r.set_anchored_position({0.0f, 60.0f});
        }
    }

  private:
    bool 已排 = false;
    bool 当前竖屏 = false;

    static void 放(const 平台::Handle<Object>& h, vec2 最小, vec2 最大) {
        if (!h) return;
        auto& r = 平台::RectTransform::of(*h);
        r.set_anchors(最小, 最大);
        r.set_pivot(vec2(0.5f));
        r.set_size_delta(vec2(0.0f));
        r.set_anchored_position(vec2(0.0f));
    }
};

// Until the character is spawned the stand-in "玩家" carries the three slot positions; the
// character template "角色/骷髅" brings its own, on its bones, and replaces these.
void 构建装备位置(Object* 玩家) {
    if (!玩家) return;
    auto& 引擎 = 平台::engine();
    auto* 武器挂点 = 引擎.create("武器挂点", 玩家);
    武器挂点->set_tag("武器位置");
    武器挂点->set_local_position({0.4f, 1.0f, 0.15f});
    auto* 头部挂点 = 引擎.create("头部挂点", 玩家);
    头部挂点->set_tag("头部");
    头部挂点->set_local_position({0.0f, 1.65f, 0.0f});
    auto* 身体挂点 = 引擎.create("身体挂点", 玩家);
    身体挂点->set_tag("身体");
    身体挂点->set_local_position({0.0f, 1.25f, 0.0f});
    // The body position's own first child: armour hangs beside it as the second.
    引擎.create("身体底座", 身体挂点);
}

} // namespace

void 构建背包窗口(游戏场景上下文& 上下文) {
    auto& 引擎 = 平台::engine();
    auto* 画布 = 上下文.画布;
    auto* 背包背景 = 上下文.背包背景;
    if (!画布 || !背包背景) return;
    // The HUD makes the screen canvas; a scene built without it still gets one.
    if (!画布->get_component<平台::Canvas>()) 画布->add_component<平台::Canvas>();
    平台::RectTransform::of(*画布);

    注册装备模板();
    注册物品图标();
    构建装备位置(上下文.玩家替身);

    // 背包背景 spans the screen and draws nothing, so it never catches the pointer; it stays
    // active, because its panel burns torches and hides hints while the window is closed.
    auto& 背景矩形 = 平台::RectTransform::of(*背包背景);
    背景矩形.set_anchors(vec2(0.0f), vec2(1.0f));
    背景矩形.set_size_delta(vec2(0.0f));
    背景矩形.set_anchored_position(vec2(0.0f));

    auto* 窗口 = 背包背景->find_child("背包的子级");
    if (!窗口) 窗口 = 引擎.create("背包的子级", 背包背景);
    {
        auto& r = 平台::RectTransform::of(*窗口);
        r.set_anchors({0.04f, 0.03f}, {0.96f, 0.895f}); // below the HUD's top bar
        r.set_size_delta(vec2(0.0f));
        r.set_anchored_position(vec2(0.0f));
        图片(窗口, 窗口底色);
    }
    文字(元素("标题", 窗口, {0, 1}, {0, 1}, {20, -8}, {200, 44}, {0, 1}), "背包", 28.0f,
         平台::TextAlign::MiddleLeft);

    // The grid: five columns, four rows in view; more stacks scroll (a save can hold more than
    // the twenty the backpack takes). Its place is set by the arrangement below.
    auto* 背包格子 = 元素("背包格子", 窗口, {0.015f, 0.25f}, {0.49f, 0.89f});
    图片(背包格子, 面板底色);
    auto* 背包内容 = 网格滚动视图(背包格子, {84, 84}, {8, 8});

    auto* 装备栏 = 元素("装备栏", 窗口, {0.015f, 0.03f}, {0.49f, 0.22f});
    图片(装备栏, 面板底色);
    平台::Image* 栏图标[3] = {};
    const char* 标签名[] = {"武器标签", "头部标签", "身体标签"};
    const char* 标签字[] = {"武器", "头部", "身体"};
    const char* 图标名[] = {"武器图标", "头图标", "身体图标"};
    for (int i = 0; i < 3; ++i) {
        const float x0 = i / 3.0f;
        文字(元素(标签名[i], 装备栏, {x0, 0.0f}, {x0 + 0.12f, 1.0f}), 标签字[i], 20.0f);
        栏图标[i] = 图片(元素(图标名[i], 装备栏, {x0 + 0.2f, 0.5f}, {x0 + 0.2f, 0.5f}, {}, {64, 64}),
                         背包UI::空位颜色);
    }

    auto* 关闭 = 按钮("关闭背包按钮", 窗口, {1, 1}, {1, 1}, {-12, -8}, {110, 44}, "关闭");
    平台::RectTransform::of(关闭->object()).set_pivot({1, 1});

    // The side: crafting (shown unless a chest is open) or the chest, in one place. Its buttons
    // fill the upper half; the lower half holds the recipe, or the detail view over it.
    const vec2 详细区最小 = 背包窗口排版::详细区最小, 详细区最大 = 背包窗口排版::详细区最大;
    auto* 工作台 = 元素("工作台背景", 窗口, {0.51f, 0.03f}, {0.985f, 0.89f});
    图片(工作台, 面板底色);
    文字(元素("标题", 工作台, {0, 1}, {1, 1}, {0, -4}, {0, 40}, {0.5f, 1.0f}), "制作", 26.0f);
    const char* 产品[] = {"木甲", "木盔", "木刀",   "火把",   "熔炉",    "木火堆",
                          "木塔", "木墙", "木宝箱", "照明塔", "暗黑之刃"};
    平台::Button* 产品按钮[11] = {};
    for (int i = 0; i < 11; ++i) {
        const float 列 = static_cast<float>(i % 4), 行 = static_cast<float>(i / 4);
        const vec2 左下{0.02f + 列 * 0.245f, 0.88f - 行 * 0.12f - 0.105f};
        const vec2 右上{左下.x + 0.225f, 0.88f - 行 * 0.12f};
        产品按钮[i] = 按钮(产品[i], 工作台, 左下, 右上, {}, {}, 产品[i], "文本", 20.0f);
    }
    auto* 制作详细 = 元素("制作详细信息", 工作台, 详细区最小, 详细区最大);
    图片(制作详细, 面板底色);
    auto* 名称文本 = 文字(元素("物品名称文本", 制作详细, {0, 0.72f}, {1, 1}), "", 24.0f);
    auto* 需求文本 = 文字(元素("材料需求文本", 制作详细, {0, 0.36f}, {1, 0.72f}), "", 20.0f);
    auto* 制作按钮 = 按钮("制作", 制作详细, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 10}, {160, 48}, "制作");
    平台::RectTransform::of(制作按钮->object()).set_pivot({0.5f, 0.0f});
    制作按钮->object().set_active(false);

    auto* 宝箱背景 = 元素("宝箱背景", 窗口, {0.51f, 0.03f}, {0.985f, 0.89f});
    图片(宝箱背景, 面板底色);
    文字(元素("标题", 宝箱背景, {0, 1}, {1, 1}, {0, -4}, {0, 40}, {0.5f, 1.0f}), "箱子", 26.0f);
    auto* 宝箱格子 = 元素("宝箱格子", 宝箱背景, {0.02f, 详细区最大.y + 0.02f}, {0.98f, 0.88f});
    auto* 宝箱内容 = 网格滚动视图(宝箱格子, {84, 84}, {8, 8});
    宝箱背景->set_active(false);

    // The detail view: icon, name and description above one row of buttons. "使用", "装备",
    // "卸载装备" and "建造" share the row's first place: the panel shows at most one of them.
    auto* 详细 = 元素("物品详细信息", 窗口, {0.5f, 0.5f}, {0.5f, 0.5f});
    图片(详细, {0.20f, 0.16f, 0.12f, 0.98f});
    图片(元素("图标", 详细, {0, 1}, {0, 1}, {12, -12}, {80, 80}, {0, 1}), vec4(1.0f))
        ->set_pointer_target(false);
    文字(元素("名称", 详细, {0, 1}, {1, 1}, {104, -12}, {-160, 36}, {0, 1}), "", 24.0f,
         平台::TextAlign::MiddleLeft);
    文字(元素("描述", 详细, {0, 0}, {1, 1}, {(104 - 12) * 0.5f, (104 - 52) * 0.5f},
              {-(104 + 12), -(52 + 104)}),
         "", 18.0f, 平台::TextAlign::UpperLeft);
    const vec2 行动位{-140, 34}, 丢弃位{0, 34}, 存取位{140, 34}, 按钮大小{120, 44};
    const vec2 底{0.5f, 0.0f};
    按钮("使用", 详细, 底, 底, 行动位, 按钮大小, "使用");
    按钮("装备", 详细, 底, 底, 行动位, 按钮大小, "装备");
    按钮("卸载装备", 详细, 底, 底, 行动位, 按钮大小, "卸下");
    按钮("建造", 详细, 底, 底, 行动位, 按钮大小, "建造", "名称");
    auto* 丢弃 = 按钮("丢弃按钮", 详细, 底, 底, 丢弃位, 按钮大小, "丢弃");
    // The confirmation stands just above the drop button, inside the detail view.
    auto* 确认框 =
        元素("背景", &丢弃->object(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 6}, {330, 120}, {0.5f, 0.0f});
    图片(确认框, {0.10f, 0.08f, 0.06f, 1.0f});
    文字(元素("提示文本", 确认框, {0, 0.55f}, {1, 1}), "确定要丢弃吗？", 22.0f);
    auto* 确认 = 按钮("确认", 确认框, {0.28f, 0.0f}, {0.28f, 0.0f}, {0, 32}, {120, 44}, "确认");
    auto* 取消 = 按钮("取消", 确认框, {0.72f, 0.0f}, {0.72f, 0.0f}, {0, 32}, {120, 44}, "取消");
    确认框->set_active(false);
    丢弃->add_click_handler(显示(确认框, true));
    确认->add_click_handler(显示(确认框, false)); // the panel binds the drop itself at run time
    取消->add_click_handler(显示(确认框, false));
    按钮("存入", 详细, 底, 底, 存取位, 按钮大小, "存入");
    按钮("取出", 详细, 底, 底, 存取位, 按钮大小, "取出");
    auto* 关闭详细 = 按钮("关闭", 详细, {1, 1}, {1, 1}, {-6, -6}, {44, 44}, "×");
    平台::RectTransform::of(关闭详细->object()).set_pivot({1, 1});
    关闭详细->add_click_handler(显示(详细, false));
    详细->add_component<确认框随详细信息关闭>();
    详细->set_active(false);
    // The recipe and the stack details share the lower half: a recipe asked for closes the view.
    for (auto* b : 产品按钮)
        b->add_click_handler(显示(详细, false));

    // The hint answers the detail view's actions: it shows in the view's band above its buttons,
    // drawn above the view.
    auto* 提示 = 元素("提示", 窗口, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -95}, {440, 40});
    文字(提示, "", 24.0f)->set_color({1.0f, 0.85f, 0.3f, 1.0f});
    提示->set_active(false);

    auto* 排版 = 窗口->add_component<背包窗口排版>();
    排版->背包格子 = 平台::Handle<Object>(背包格子);
    排版->装备栏 = 平台::Handle<Object>(装备栏);
    排版->工作台背景 = 平台::Handle<Object>(工作台);
    排版->宝箱背景 = 平台::Handle<Object>(宝箱背景);
    排版->物品详细信息 = 平台::Handle<Object>(详细);
    排版->提示 = 平台::Handle<Object>(提示);
    排版->网格 = 平台::Handle<平台::GridLayoutGroup>(背包内容->get_component<平台::GridLayoutGroup>());
    排版->排版();

    // The panel and the crafting table, on the backpack's own object after 背包 and 背包存储.
    auto* 面板 = 背包背景->add_component<背包UI>();
    面板->背包 = 平台::Handle<背包>(上下文.背包组件);
    面板->物品UIPrefab = 平台::Handle<Object>(物品格子模板());
    面板->背包容器 = 平台::Handle<Object>(背包内容);
    面板->物品详细信息 = 平台::Handle<Object>(详细);
    面板->宝箱容器 = 平台::Handle<Object>(宝箱内容);
    面板->武器图标 = 平台::Handle<平台::Image>(栏图标[0]);
    面板->头图标 = 平台::Handle<平台::Image>(栏图标[1]);
    面板->身体图标 = 平台::Handle<平台::Image>(栏图标[2]);
    面板->提示 = 平台::Handle<Object>(提示);
    if (上下文.背包组件) 上下文.背包组件->背包UI = 平台::Handle<背包UI>(面板);
    if (auto* 存储 = 背包背景->get_component<背包存储>()) 存储->背包UI = 平台::Handle<背包UI>(面板);

    auto* 制作 = 背包背景->add_component<制作物品>();
    平台::Handle<平台::Button>* 字段[] = {&制作->木甲,   &制作->木盔,   &制作->木刀, &制作->火把,
                                          &制作->熔炉,   &制作->木火堆, &制作->木塔, &制作->木墙,
                                          &制作->木宝箱, &制作->照明塔};
    for (int i = 0; i < 10; ++i)
        *字段[i] = 平台::Handle<平台::Button>(产品按钮[i]);
    制作->制作物品的详细信息 = 平台::Handle<Object>(制作详细);
    制作->材料需求文本 = 平台::Handle<平台::Text>(需求文本);
    制作->物品名称文本 = 平台::Handle<平台::Text>(名称文本);
    // The eleventh recipe has no button field; the scene binds its button.
    产品按钮[10]->add_click_handler([h = 制作->self()] {
        if (auto* p = h.get()) p->显示合成物品详细信息("暗黑之刃");
    });

    // The HUD's controller opens and closes the window (pausing the game) through this button, and
    // hides this detail view when the window opens.
    if (auto* 界面 = 画布->get_component<游戏场景UI>()) {
        界面->关闭背包按钮 = 平台::Handle<平台::Button>(关闭);
        界面->物品详细信息 = 平台::Handle<Object>(详细);
        面板->游戏场景ui = 平台::Handle<游戏场景UI>(界面);
    } else {
        平台::Log::warn("背包窗口没有找到游戏场景UI，关闭按钮不起作用");
    }
    窗口->set_active(false);
}

} // namespace 内容
