#include "内容/游戏场景构建.h"
#include "内容/物品图标.h"
#include "内容/画布缩放.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "内容/物品目录.h"
#include "内容/界面工具.h"
#include "内容/界面布局.h"
#include "内容/装备模板.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/ui/Button.h"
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
#include "脚本/制作物品/合成配方.h"
#include "背包脚本/物品.h"
#include "背包脚本/物品数据.h"
#include "脚本/UI/游戏场景UI.h"

namespace 内容 {
namespace {

using glm::vec2;
using glm::vec4;
using 平台::Object;
using 界面::区域;
using 界面::图片;
namespace 布局 = 界面布局;

// The drop confirmation belongs to the detail view it was opened from: whenever the view closes
// (a drop, a stale stack, the HUD closing the window) the box closes with it, so a later view never
// opens with the box already up.
class 确认框随详细信息关闭 : public 平台::Behaviour<确认框随详细信息关闭> {
  public:
    void on_disable() override {
        if (auto* 框 = object().find_child("丢弃按钮/背景")) 框->set_active(false);
    }
};

// Opaque: the HUD under the window (pickup list, touch buttons) must not show through it.
const vec4 窗口底色{0.13f, 0.11f, 0.09f, 1.0f};
const vec4 面板底色{0.0f, 0.0f, 0.0f, 0.35f};
const vec4 字色{0.96f, 0.93f, 0.86f, 1.0f};
const vec4 提示字色{1.0f, 0.85f, 0.3f, 1.0f};
// A grid cell's parts: the icon's side, and the corner labels' height, margin and font size.
constexpr float k格子图标边长 = 48.0f;
constexpr float k格子角标高 = 15.0f;
constexpr float k格子角标边距 = 2.0f;
constexpr float k格子数量字号 = 12.0f;
// The game looks some labels up by the name "文本" (and the build button's by "名称").
const 界面::按钮样式 k按钮{{0.42f, 0.31f, 0.19f, 1.0f}, 22.0f, 字色, "文本"};

// The window's texts are light on its dark ground.
平台::Text* 浅字(Object* 对象, std::string 内容, float 字号,
                 平台::TextAlign 对齐 = 平台::TextAlign::MiddleCenter) {
    return 界面::文字(对象, std::move(内容), 字号, 对齐, 字色);
}

// A scene-declared binding: show or hide another object.
std::function<void()> 显示(Object* 对象, bool 是) {
    return [h = 平台::Handle<Object>(对象), 是] {
        if (h) h->set_active(是);
    };
}

// One grid cell, shared by the backpack grid and the chest grid: the name along the top edge, the
// icon under it, and the count small in the bottom-right corner on a dark backing, below the
// picture rather than over it (the panel sizes the backing to the digits, so even 2147483647 fits
// on one line). The equipped mark takes the bottom-left corner; equipment counts are always one,
// and those cells show no count.
// Templates live as long as the engine, so the scene, built again on every entry, makes it only once.
Object* 物品格子模板() {
    static 平台::Handle<Object> 已有;
    if (已有) return 已有.get();
    auto* 格子 = 平台::engine().create_template("物品格子", nullptr);
    界面::布置(格子, vec2(0.5f), vec2(0.5f), {}, vec2(布局::k格子边长));
    图片(格子, {0.30f, 0.24f, 0.17f, 1.0f});
    格子->add_component<平台::Button>();
    图片(区域("图标", 格子, vec2(0.5f), vec2(0.5f), {0, 1}, vec2(k格子图标边长)), vec4(1.0f))
        ->set_pointer_target(false);
    浅字(区域("名称", 格子, {0, 1}, {1, 1}, {0, -1}, {-4, 16}, {0.5f, 1.0f}), "", 14.0f)->set_wrap(false);
    const vec2 角{1, 0}, 角位{-k格子角标边距, k格子角标边距}, 角大小{24, k格子角标高};
    图片(区域("数量底", 格子, 角, 角, 角位, 角大小, 角), {0.0f, 0.0f, 0.0f, 0.62f})
        ->set_pointer_target(false);
    auto* 数量 = 浅字(区域("数量", 格子, 角, 角, 角位, 角大小, 角), "", k格子数量字号);
    数量->set_wrap(false);
    界面::文字(
        区域("是否已装备", 格子, {0, 0}, {0, 0}, {k格子角标边距, k格子角标边距}, {44, k格子角标高}, {0, 0}),
        "", 13.0f, 平台::TextAlign::MiddleLeft, 提示字色);
    已有 = 格子;
    return 格子;
}

// A scroll view over its content: the view clips, the content grows with its grid, and a thin bar
// at the right edge shows the part in view. Returns the content.
Object* 网格滚动视图(Object* 视图) {
    const vec2 格子大小(布局::k格子边长), 间距(布局::k格子间距);
    视图->add_component<平台::RectMask>();
    auto* 滚动 = 视图->add_component<平台::ScrollRect>();
    滚动->set_wheel_step(格子大小.y + 间距.y);
    auto* 内容 = 区域("内容", 视图, vec2(0.5f), vec2(0.5f));
    auto* 网格 = 内容->add_component<平台::GridLayoutGroup>();
    网格->set_fixed_columns(布局::k网格列数);
    网格->set_cell_size(格子大小);
    网格->set_spacing(间距);
    const float 边 = 布局::k网格内边距;
    网格->set_padding({边, 边, 边, 边});
    网格->set_fit_height(true);
    滚动->set_content(&平台::RectTransform::of(*内容));
    auto* 滚动条 = 区域("滚动条", 视图, {1, 0}, {1, 1}, {-2, 0}, {5, -8}, {1.0f, 0.5f});
    auto* 滑块 = 区域("滑块", 滚动条, vec2(0.5f), vec2(0.5f));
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
    平台::Handle<平台::GridLayoutGroup> 网格, 宝箱网格;

    // The lower part of the side, in the side's own proportions.
    static constexpr vec2 详细区最小{0.02f, 0.02f}, 详细区最大{0.98f, 0.51f};

    void on_enable() override { 排版(); }
    void on_after_frame() override { 排版(); }

    void 排版() {
        const auto& 输入 = 平台::Input::get();
        const bool 竖屏 = 输入.screen_height() > 输入.screen_width();
        const bool 窄 = 画布缩放::窄屏();
        if (已排 && 竖屏 == 当前竖屏 && 窄 == 当前窄) return;
        已排 = true;
        当前竖屏 = 竖屏;
        当前窄 = 窄;
        vec2 边[2];
        if (竖屏) {
            放(背包格子, {0.015f, 0.60f}, {0.985f, 0.935f});
            放(装备栏, {0.015f, 0.505f}, {0.985f, 0.59f});
            边[0] = {0.015f, 0.015f};
            边[1] = {0.985f, 0.495f};
        } else {
            放(背包格子, 布局::k宽屏背包格子最小, 布局::k宽屏背包格子最大);
            放(装备栏, {0.015f, 0.03f}, {0.49f, 0.22f});
            边[0] = {0.51f, 0.03f};
            边[1] = {0.985f, 0.89f};
        }
        // The full-width grid of a tall screen keeps its five columns in the middle.
        if (auto* g = 网格.get())
            g->set_child_alignment(竖屏 ? 平台::TextAlign::UpperCenter : 平台::TextAlign::UpperLeft);
        // A near-square screen keeps the two sides beside each other, each too narrow for five
        // cells: its grids show four columns.
        const int 列数 = 窄 && !竖屏 ? 布局::k网格列数 - 1 : 布局::k网格列数;
        for (auto* g : {网格.get(), 宝箱网格.get()})
            if (g) g->set_fixed_columns(列数);
        放(工作台背景, 边[0], 边[1]);
        放(宝箱背景, 边[0], 边[1]);
        const vec2 区最小 = 边[0] + (边[1] - 边[0]) * 详细区最小;
        const vec2 区最大 = 边[0] + (边[1] - 边[0]) * 详细区最大;
        放(物品详细信息, 区最小, 区最大);
        if (auto* 框 = 提示.get())
            界面::布置(框, 区最小, {区最大.x, 区最小.y}, {0.0f, 60.0f}, {-24.0f, 40.0f}, {0.5f, 0.0f});
    }

  private:
    bool 已排 = false;
    bool 当前竖屏 = false;
    bool 当前窄 = false;

    static void 放(const 平台::Handle<Object>& h, vec2 最小, vec2 最大) {
        if (h) 界面::布置(h.get(), 最小, 最大);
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

// The window under the always-active backpack root, with its ground and title. The root spans the
// screen and draws nothing, so it never catches the pointer; it stays active, because its panel
// burns torches and hides hints while the window is closed.
Object* 构建窗口框(Object* 背包背景) {
    界面::铺满(背包背景);
    auto* 窗口 = 背包背景->find_child("背包的子级");
    if (!窗口) 窗口 = 平台::engine().create("背包的子级", 背包背景);
    // In the panel area, clear of the HUD's top rows and the band under them.
    const 摆放 宽 = 面板区(false, 布局::k背包窗口左, 布局::k背包窗口右);
    界面::布置(窗口, 宽.锚点最小, 宽.锚点最大, 宽.位置, 宽.大小);
    if (auto* 画布 = 背包背景->parent())
        排版器(画布).加(窗口, 宽, 面板区(true, 布局::k背包窗口左, 布局::k背包窗口右));
    图片(窗口, 窗口底色);
    浅字(区域("标题", 窗口, {0, 1}, {0, 1}, {20, -8}, {120, 44}, {0, 1}), "背包", 28.0f,
         平台::TextAlign::MiddleLeft);
    return 窗口;
}

// The grid: five columns, four rows in view; more stacks scroll (a save can hold more than the
// twenty the backpack takes). Its place is set by the arrangement. Returns the grid's content.
Object* 构建背包格子(Object* 窗口, Object*& 背包格子) {
    背包格子 = 区域("背包格子", 窗口, 布局::k宽屏背包格子最小, 布局::k宽屏背包格子最大);
    图片(背包格子, 面板底色);
    return 网格滚动视图(背包格子);
}

// The three slots, each its label and the icon of what it holds.
Object* 构建装备栏(Object* 窗口, 平台::Image* (&栏图标)[3]) {
    auto* 装备栏 = 区域("装备栏", 窗口, {0.015f, 0.03f}, {0.49f, 0.22f});
    图片(装备栏, 面板底色);
    const char* 标签名[] = {"武器标签", "头部标签", "身体标签"};
    const char* 标签字[] = {"武器", "头部", "身体"};
    const char* 图标名[] = {"武器图标", "头图标", "身体图标"};
    const char* 底框名[] = {"武器底框", "头底框", "身体底框"};
    for (int i = 0; i < 3; ++i) {
        const float x0 = i / 3.0f;
        浅字(区域(标签名[i], 装备栏, {x0, 0.0f}, {x0 + 0.12f, 1.0f}), 标签字[i], 20.0f);
        // A cell-coloured frame under the slot, so a worn item's icon sits on the same ground as in the grid.
        图片(区域(底框名[i], 装备栏, {x0 + 0.2f, 0.5f}, {x0 + 0.2f, 0.5f}, {}, {70, 70}),
             {0.30f, 0.24f, 0.17f, 1.0f})
            ->set_pointer_target(false);
        栏图标[i] = 图片(区域(图标名[i], 装备栏, {x0 + 0.2f, 0.5f}, {x0 + 0.2f, 0.5f}, {}, {64, 64}),
                         背包UI::空位颜色);
    }
    return 装备栏;
}

// The crafting side tells what the backpack holds against each recipe: the products that can be
// made now are lit, and the recipe shown lists the player's own count of each material (green when
// enough, red when short) and, when it cannot be made, what is missing where "制作" would be.
class 制作材料对照 : public 平台::Behaviour<制作材料对照> {
  public:
    static constexpr vec4 k可制作色{0.28f, 0.50f, 0.24f, 1.0f};
    平台::Handle<背包> 背包组件;
    // The recipe shown is the crafting panel's; its name text holds what the player reads.
    平台::Handle<制作物品> 制作;
    平台::Handle<平台::Text> 拥有文本, 缺少文本;
    平台::Handle<Object> 制作按钮;
    std::vector<std::pair<平台::Handle<平台::Image>, std::string>> 产品;
    vec4 平常色{1.0f};

    void on_frame() override { 刷新(); }

    // How many of the item the backpack holds.
    int 拥有(const std::string& 名称) const {
        long long n = 0;
        if (auto* b = 背包组件.get())
            for (const auto& 格 : b->背包物品)
                if (格 && 格->物品数据 && 格->物品数据->名称 == 名称) n += 格->数量;
        return static_cast<int>(std::min<long long>(n, 2147483647));
    }
    bool 可制作(const 合成配方& 配方) const {
        for (const auto& [材料, 数量] : 配方.所需物品和数量)
            if (拥有(材料) < 数量) return false;
        return true;
    }

    void 刷新() {
        for (auto& [图, 名称] : 产品) {
            const auto* 配方 = 合成配方::找(名称);
            if (auto* i = 图.get()) i->set_color(配方 && 可制作(*配方) ? k可制作色 : 平常色);
        }
        const auto* 配方 = 制作 ? 合成配方::找(制作->显示中的产品()) : nullptr;
        std::string 有 = 配方 ? "你有：" : "", 缺;
        if (配方)
            for (const auto& [材料, 数量] : 配方->所需物品和数量) {
                const int n = 拥有(材料);
                const std::string 名 = 背包组件 ? 背包组件->显示名(材料) : 材料;
                有 += std::string(n >= 数量 ? "<color=#8CE07A>" : "<color=#FF7A6A>") + 名 + " " +
                      std::to_string(n) + "</color>  ";
                if (n < 数量) 缺 += (缺.empty() ? "还缺：" : "、") + 名 + " " + std::to_string(数量 - n);
            }
        if (auto* t = 拥有文本.get()) t->set_text(有);
        const bool 按钮在 = 制作按钮 && 制作按钮->active_self();
        if (auto* t = 缺少文本.get()) t->set_text(按钮在 ? "" : 缺);
    }
};

// The crafting side: its buttons fill the upper half, the recipe the lower.
struct 制作区 {
    static constexpr int k产品数 = 11;
    static constexpr const char* k产品[k产品数] = {"木甲", "木盔", "木刀",   "火把",   "熔炉",    "木火堆",
                                                   "木塔", "木墙", "木宝箱", "照明塔", "暗黑之刃"};
    Object* 背景 = nullptr;
    平台::Button* 产品按钮[k产品数] = {};
    Object* 详细 = nullptr;
    平台::Text* 名称文本 = nullptr;
    平台::Text* 需求文本 = nullptr;
    平台::Text* 拥有文本 = nullptr;
    平台::Text* 缺少文本 = nullptr;
};

制作区 构建制作区(Object* 窗口) {
    制作区 区;
    const vec2 详细区最小 = 背包窗口排版::详细区最小, 详细区最大 = 背包窗口排版::详细区最大;
    区.背景 = 区域("工作台背景", 窗口, {0.51f, 0.03f}, {0.985f, 0.89f});
    图片(区.背景, 面板底色);
    浅字(区域("标题", 区.背景, {0, 1}, {1, 1}, {0, -4}, {0, 40}, {0.5f, 1.0f}), "制作", 26.0f);
    auto 产品样式 = k按钮;
    产品样式.字号 = 20.0f;
    for (int i = 0; i < 制作区::k产品数; ++i) {
        const float 列 = static_cast<float>(i % 4), 行 = static_cast<float>(i / 4);
        const vec2 左下{0.02f + 列 * 0.245f, 0.88f - 行 * 0.12f - 0.105f};
        const vec2 右上{左下.x + 0.225f, 0.88f - 行 * 0.12f};
        区.产品按钮[i] = 界面::按钮(区域(制作区::k产品[i], 区.背景, 左下, 右上),
                                    物品目录::显示名(制作区::k产品[i]), 产品样式);
    }
    区.详细 = 区域("制作详细信息", 区.背景, 详细区最小, 详细区最大);
    图片(区.详细, 面板底色);
    区.名称文本 = 浅字(区域("物品名称文本", 区.详细, {0, 0.72f}, {1, 1}), "", 24.0f);
    区.需求文本 = 浅字(区域("材料需求文本", 区.详细, {0, 0.54f}, {1, 0.72f}), "", 20.0f);
    区.拥有文本 = 浅字(区域("材料拥有文本", 区.详细, {0, 0.36f}, {1, 0.54f}), "", 20.0f);
    区.拥有文本->set_rich_text(true);
    // Where "制作" stands, for when it cannot be pressed.
    区.缺少文本 = 界面::文字(区域("材料缺少文本", 区.详细, {0, 0}, {1, 0}, {0, 10}, {-16, 48}, {0.5f, 0.0f}),
                             "", 20.0f, 平台::TextAlign::MiddleCenter, {1.0f, 0.55f, 0.45f, 1.0f});
    auto* 制作按钮 = 界面::按钮(
        区域("制作", 区.详细, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 10}, {160, 48}, {0.5f, 0.0f}), "制作", k按钮);
    制作按钮->object().set_active(false);
    return 区;
}

// The chest side, in the crafting side's place, hidden until a chest is open. Returns its grid's
// content.
Object* 构建宝箱区(Object* 窗口, Object*& 宝箱背景) {
    宝箱背景 = 区域("宝箱背景", 窗口, {0.51f, 0.03f}, {0.985f, 0.89f});
    图片(宝箱背景, 面板底色);
    浅字(区域("标题", 宝箱背景, {0, 1}, {1, 1}, {0, -4}, {0, 40}, {0.5f, 1.0f}), "箱子", 26.0f);
    auto* 宝箱格子 = 区域("宝箱格子", 宝箱背景, {0.02f, 背包窗口排版::详细区最大.y + 0.02f}, {0.98f, 0.88f});
    auto* 宝箱内容 = 网格滚动视图(宝箱格子);
    宝箱背景->set_active(false);
    return 宝箱内容;
}

// The drop button's confirmation stands just above it, inside the detail view.
void 构建丢弃确认(平台::Button* 丢弃) {
    auto* 确认框 =
        区域("背景", &丢弃->object(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 6}, {330, 120}, {0.5f, 0.0f});
    图片(确认框, {0.10f, 0.08f, 0.06f, 1.0f});
    浅字(区域("提示文本", 确认框, {0, 0.55f}, {1, 1}), "确定要丢弃吗？", 22.0f);
    auto* 确认 =
        界面::按钮(区域("确认", 确认框, {0.28f, 0.0f}, {0.28f, 0.0f}, {0, 32}, {120, 48}), "确认", k按钮);
    auto* 取消 =
        界面::按钮(区域("取消", 确认框, {0.72f, 0.0f}, {0.72f, 0.0f}, {0, 32}, {120, 48}), "取消", k按钮);
    确认框->set_active(false);
    丢弃->add_click_handler(显示(确认框, true));
    确认->add_click_handler(显示(确认框, false)); // the panel binds the drop itself at run time
    取消->add_click_handler(显示(确认框, false));
}

// The detail view: icon, name and description above one row of buttons. "使用", "装备",
// "卸载装备" and "建造" share the row's first place: the panel shows at most one of them.
Object* 构建详细信息(Object* 窗口) {
    auto* 详细 = 区域("物品详细信息", 窗口, {0.5f, 0.5f}, {0.5f, 0.5f});
    // Opaque: it stands over the recipe card, whose text must not show through.
    图片(详细, {0.20f, 0.16f, 0.12f, 1.0f});
    图片(区域("图标", 详细, {0, 1}, {0, 1}, {12, -12}, {80, 80}, {0, 1}), vec4(1.0f))
        ->set_pointer_target(false);
    浅字(区域("名称", 详细, {0, 1}, {1, 1}, {104, -12}, {-160, 36}, {0, 1}), "", 24.0f,
         平台::TextAlign::MiddleLeft);
    浅字(区域("描述", 详细, {0, 0}, {1, 1}, {(104 - 12) * 0.5f, (104 - 52) * 0.5f},
              {-(104 + 12), -(52 + 104)}),
         "", 18.0f, 平台::TextAlign::UpperLeft);
    const vec2 行动位{-140, 34}, 丢弃位{0, 34}, 存取位{140, 34}, 按钮大小{120, 48};
    const vec2 底{0.5f, 0.0f};
    auto 行按钮 = [&](const char* 名称, vec2 位置, const char* 标签, const 界面::按钮样式& 样式 = k按钮) {
        return 界面::按钮(区域(名称, 详细, 底, 底, 位置, 按钮大小), 标签, 样式);
    };
    行按钮("使用", 行动位, "使用");
    行按钮("装备", 行动位, "装备");
    行按钮("卸载装备", 行动位, "卸下");
    auto 建造样式 = k按钮;
    建造样式.标签名 = "名称";
    行按钮("建造", 行动位, "建造", 建造样式);
    构建丢弃确认(行按钮("丢弃按钮", 丢弃位, "丢弃"));
    行按钮("存入", 存取位, "存入");
    行按钮("取出", 存取位, "取出");
    auto* 关闭详细 = 界面::按钮(区域("关闭", 详细, {1, 1}, {1, 1}, {-6, -6}, {48, 48}, {1, 1}), "×", k按钮);
    关闭详细->add_click_handler(显示(详细, false));
    详细->add_component<确认框随详细信息关闭>();
    详细->set_active(false);
    return 详细;
}

// The hint answers the detail view's actions: it shows in the view's band above its buttons,
// drawn above the view.
Object* 构建操作提示(Object* 窗口) {
    auto* 提示 = 区域("提示", 窗口, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -95}, {440, 40});
    界面::文字(提示, "", 24.0f, 平台::TextAlign::MiddleCenter, 提示字色);
    提示->set_active(false);
    return 提示;
}

// Every part the window's code is handed.
struct 背包窗口部件 {
    Object* 窗口 = nullptr;
    Object* 背包格子 = nullptr;
    Object* 背包内容 = nullptr;
    Object* 装备栏 = nullptr;
    平台::Image* 栏图标[3] = {};
    平台::Button* 关闭 = nullptr;
    制作区 制作;
    Object* 宝箱背景 = nullptr;
    Object* 宝箱内容 = nullptr;
    Object* 详细 = nullptr;
    Object* 提示 = nullptr;
};

void 接上排版(const 背包窗口部件& 部件) {
    auto* 排版 = 部件.窗口->add_component<背包窗口排版>();
    排版->背包格子 = 平台::Handle<Object>(部件.背包格子);
    排版->装备栏 = 平台::Handle<Object>(部件.装备栏);
    排版->工作台背景 = 平台::Handle<Object>(部件.制作.背景);
    排版->宝箱背景 = 平台::Handle<Object>(部件.宝箱背景);
    排版->物品详细信息 = 平台::Handle<Object>(部件.详细);
    排版->提示 = 平台::Handle<Object>(部件.提示);
    排版->网格 = 平台::Handle<平台::GridLayoutGroup>(部件.背包内容->get_component<平台::GridLayoutGroup>());
    排版->宝箱网格 =
        平台::Handle<平台::GridLayoutGroup>(部件.宝箱内容->get_component<平台::GridLayoutGroup>());
    排版->排版();
}

// The panel, on the backpack's own object after 背包 and 背包存储.
背包UI* 接上背包面板(游戏场景上下文& 上下文, const 背包窗口部件& 部件) {
    auto* 背包背景 = 上下文.背包背景;
    auto* 面板 = 背包背景->add_component<背包UI>();
    面板->背包 = 平台::Handle<背包>(上下文.背包组件);
    面板->物品UIPrefab = 平台::Handle<Object>(物品格子模板());
    面板->背包容器 = 平台::Handle<Object>(部件.背包内容);
    面板->物品详细信息 = 平台::Handle<Object>(部件.详细);
    面板->宝箱容器 = 平台::Handle<Object>(部件.宝箱内容);
    面板->武器图标 = 平台::Handle<平台::Image>(部件.栏图标[0]);
    面板->头图标 = 平台::Handle<平台::Image>(部件.栏图标[1]);
    面板->身体图标 = 平台::Handle<平台::Image>(部件.栏图标[2]);
    面板->提示 = 平台::Handle<Object>(部件.提示);
    if (上下文.背包组件) 上下文.背包组件->背包UI = 平台::Handle<背包UI>(面板);
    if (auto* 存储 = 背包背景->get_component<背包存储>()) 存储->背包UI = 平台::Handle<背包UI>(面板);
    return 面板;
}

// The crafting table, on the backpack's object after the panel.
void 接上制作(Object* 背包背景, const 背包窗口部件& 部件) {
    const auto& 区 = 部件.制作;
    // The recipe and the stack details share the lower half: a recipe asked for closes the view.
    for (auto* b : 区.产品按钮)
        b->add_click_handler(显示(部件.详细, false));
    auto* 制作 = 背包背景->add_component<制作物品>();
    平台::Handle<平台::Button>* 字段[] = {&制作->木甲,   &制作->木盔,   &制作->木刀, &制作->火把,
                                          &制作->熔炉,   &制作->木火堆, &制作->木塔, &制作->木墙,
                                          &制作->木宝箱, &制作->照明塔};
    for (int i = 0; i < 10; ++i)
        *字段[i] = 平台::Handle<平台::Button>(区.产品按钮[i]);
    制作->制作物品的详细信息 = 平台::Handle<Object>(区.详细);
    制作->材料需求文本 = 平台::Handle<平台::Text>(区.需求文本);
    制作->物品名称文本 = 平台::Handle<平台::Text>(区.名称文本);
    auto* 对照 = 区.背景->add_component<制作材料对照>();
    对照->背包组件 = 平台::Handle<背包>(背包背景->get_component<背包>());
    对照->制作 = 平台::Handle<制作物品>(制作);
    对照->拥有文本 = 平台::Handle<平台::Text>(区.拥有文本);
    对照->缺少文本 = 平台::Handle<平台::Text>(区.缺少文本);
    对照->制作按钮 = 平台::Handle<Object>(区.详细->find_child("制作"));
    对照->平常色 = k按钮.底色;
    for (int i = 0; i < 制作区::k产品数; ++i)
        对照->产品.push_back(
            {平台::Handle<平台::Image>(区.产品按钮[i]->object().get_component<平台::Image>()),
             制作区::k产品[i]});
    // The eleventh recipe has no button field; the scene binds its button.
    区.产品按钮[10]->add_click_handler([h = 制作->self()] {
        if (auto* p = h.get()) p->显示合成物品详细信息("暗黑之刃");
    });
}

// The HUD's controller opens and closes the window (pausing the game) through the close button,
// and hides the detail view when the window opens.
void 交给HUD(Object* 画布, const 背包窗口部件& 部件, 背包UI* 面板) {
    if (auto* 界面 = 画布->get_component<游戏场景UI>()) {
        界面->关闭背包按钮 = 平台::Handle<平台::Button>(部件.关闭);
        界面->物品详细信息 = 平台::Handle<Object>(部件.详细);
        面板->游戏场景ui = 平台::Handle<游戏场景UI>(界面);
    } else {
        平台::Log::warn("背包窗口没有找到游戏场景UI，关闭按钮不起作用");
    }
}

} // namespace

void 构建背包窗口(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    auto* 背包背景 = 上下文.背包背景;
    if (!画布 || !背包背景) return;
    注册装备模板();
    注册物品图标();
    构建装备位置(上下文.玩家替身);

    背包窗口部件 部件;
    部件.窗口 = 构建窗口框(背包背景);
    部件.背包内容 = 构建背包格子(部件.窗口, 部件.背包格子);
    部件.装备栏 = 构建装备栏(部件.窗口, 部件.栏图标);
    部件.关闭 = 界面::按钮(区域("关闭背包按钮", 部件.窗口, {1, 1}, {1, 1}, {-12, -6}, {110, 48}, {1, 1}),
                           "关闭", k按钮);
    部件.制作 = 构建制作区(部件.窗口);
    部件.宝箱内容 = 构建宝箱区(部件.窗口, 部件.宝箱背景);
    部件.详细 = 构建详细信息(部件.窗口);
    部件.提示 = 构建操作提示(部件.窗口);
    接上排版(部件);

    auto* 面板 = 接上背包面板(上下文, 部件);
    接上制作(背包背景, 部件);
    交给HUD(画布, 部件, 面板);
    部件.窗口->set_active(false);
}

} // namespace 内容
