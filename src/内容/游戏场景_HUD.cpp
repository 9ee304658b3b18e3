#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/角色模板.h"
#include "内容/界面工具.h"
#include "内容/界面布局.h"

#include <string>
#include <vector>

#include "小提示.h"
#include "更新属性.h"
#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "脚本/UI/提示道.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/玩家/打击反馈.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"

namespace 内容 {

using 界面::元素;
using 界面::图片;
using 界面::文字;
using 界面::铺满;
namespace {

const glm::vec2 k中心{0.5f, 0.5f};
const glm::vec2 k左上{0.0f, 1.0f};
const glm::vec2 k右上{1.0f, 1.0f};

const glm::vec4 k面板颜色{0.08f, 0.08f, 0.08f, 1.0f};
// A modal box is opaque: nothing of the panels behind it may show through its text.
const glm::vec4 k对话框颜色{0.08f, 0.08f, 0.08f, 1.0f};
// The quieter colour of a line that explains the value above it.
const glm::vec4 k说明字色{0.72f, 0.72f, 0.66f, 1.0f};
const 界面::按钮样式 k按钮{{0.28f, 0.36f, 0.24f, 1.0f}, 26};

平台::Button* 按钮(const char* 名称, 平台::Object* 父级, glm::vec2 锚点, glm::vec2 位置, glm::vec2 大小,
                   const char* 标签, float 字号 = 26) {
    auto 样式 = k按钮;
    样式.字号 = 字号;
    return 界面::按钮(元素(名称, 父级, 锚点, 位置, 大小), 标签, 样式);
}

const std::vector<std::string> k提示列表 = {
    "砍树可以获得木头和橡胶，偶尔还有树苗和苹果",
    "站在火堆或熔炉旁边可以烤制食物",
    "饥饿值为零时会持续掉血，记得吃东西",
    "击杀生物可以获得属性点，点击加点按钮提升属性",
    "夜晚要小心敌人出没",
    "木塔会自动攻击附近的敌人",
    "打开普通宝箱可以获得货币和药水",
    "种下的作物会慢慢长大，长得越大收获越多",
    "火把装备在手上会慢慢燃尽",
    "点击放置好的箱子可以存取物品",
    "在商店可以用货币购买物品",
    "背包最多可以放二十格物品",
};

// What the HUD's controller and the hub are handed.
struct HUD部件 {
    平台::Image* 血量 = nullptr;
    平台::Image* 饥饿 = nullptr;
    平台::Text* 血量数值 = nullptr;
    平台::Text* 饥饿数值 = nullptr;
    平台::Object* 饥饿警告 = nullptr;
    平台::Button* 返回菜单按钮 = nullptr;
    平台::Button* 打开背包按钮 = nullptr;
    平台::Button* 打开商店按钮 = nullptr;
    平台::Button* 属性按钮 = nullptr;
    平台::Button* 打开工作台按钮 = nullptr;
    小提示* 提示 = nullptr;
    平台::Object* 加点面板 = nullptr;
    更新属性* 属性显示 = nullptr;
    平台::Object* 游戏结束界面 = nullptr;
    平台::Object* 加载背景 = nullptr;
};

// One bar of the status corner: its icon (a coloured badge with its sign), the bar, and the number
// on the bar's right end.
平台::Image* 状态条(平台::Object* 状态栏, const char* 名, float y, const char* 符号, glm::vec4 颜色,
                    平台::Text*& 数值) {
    const std::string 名称(名);
    auto* 图标 = 元素((名称 + "图标").c_str(), 状态栏, k中心, {-134, y}, {30, 24});
    图片(图标, 颜色 * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))->set_pointer_target(false);
    文字(铺满("符号", 图标), 符号, 18);
    auto* 条 =
        界面::填充条((名称 + "背景").c_str(), (名称 + "图片").c_str(), 状态栏, {18, y}, {256, 24}, 颜色);
    auto* 框 = 条->object().parent();
    数值 =
        文字(界面::区域("数值", 框, {0, 0}, {1, 1}, {-6, 0}, {-12, 0}), "", 18, 平台::TextAlign::MiddleRight);
    return 条;
}

// Health and hunger in the top-left corner, each with its icon and its numbers; the hunger warning
// hangs below them.
void 构建状态栏(平台::Object* 画布, HUD部件& 部件) {
    auto* 状态栏 = 元素("状态栏", 画布, k左上, {170, -40}, {300, 60});
    部件.血量 = 状态条(状态栏, "血量", 14, "血", {0.85f, 0.15f, 0.15f, 1}, 部件.血量数值);
    部件.饥饿 = 状态条(状态栏, "饥饿", -14, "食", {0.90f, 0.60f, 0.15f, 1}, 部件.饥饿数值);
    部件.饥饿警告 = 元素("饥饿警告", 状态栏, k中心, {0, -50}, {300, 30});
    // Narrower on a narrow screen, left of the second row of buttons.
    排版器(画布).加(部件.饥饿警告, 定点(k中心, {0, -50}, {300, 30}), 定点(k中心, {-30, -64}, {240, 30}));
    图片(部件.饥饿警告, {0.35f, 0.05f, 0.02f, 0.8f})->set_pointer_target(false);
    文字(铺满("文本", 部件.饥饿警告), "好饿！快吃点东西", 20, 平台::TextAlign::MiddleCenter,
         {1.0f, 0.85f, 0.4f, 1});
    部件.饥饿警告->set_active(false);
}

// The floating damage numbers: a full-screen sheet under the panels that takes no presses.
void 构建飘字层(平台::Object* 画布) {
    auto* 层 = 铺满("飘字层", 画布);
    打击反馈::飘字父级 = 平台::Handle<平台::Object>(层);
}

// The first-goal hint line under the top row, with its × to end it. While a panel is open it
// keeps to the band under the top row (wide: its left part, beside the toast lane), never over
// the bars, the clock or a panel; every step reads on one line in either place. Drawn above the
// backpack window.
void 构建首个目标(平台::Object* 画布, 游戏场景上下文& 上下文) {
    auto* 提示 = 元素("首个目标提示", 画布, {0.5f, 1.0f}, {0, -104}, {560, 52});
    图片(提示, {0.05f, 0.09f, 0.05f, 1.0f})->set_pointer_target(false);
    auto* 文本 = 文字(界面::区域("文本", 提示, {0, 0}, {1, 1}, {-22, 0}, {-56, 0}), "", 21,
                      平台::TextAlign::MiddleCenter, {1.0f, 0.93f, 0.6f, 1});
    auto* 关闭 = 按钮("关闭", 提示, {1, 0.5f}, {-26, 0}, {48, 48}, "×", 24);
    auto* 组件 = 提示->add_component<首个目标提示>();
    组件->文本 = 平台::Handle<平台::Text>(文本);
    组件->关闭按钮 = 平台::Handle<平台::Button>(关闭);
    组件->背包 = 平台::Handle<背包>(上下文.背包组件);
    // Narrow: in the third row, left of the cooking button, panel or not, a little smaller.
    排版器(画布).钩子.push_back([h = 平台::Handle<首个目标提示>(组件)](bool 窄) {
        if (!h) return;
        h->平时位置 = 窄 ? glm::vec2(-70, -168) : glm::vec2(0, -104);
        h->平时大小 = 窄 ? glm::vec2(540, 56) : glm::vec2(560, 52);
        h->窗口打开位置 = 窄 ? h->平时位置 : glm::vec2(-330, -104);
        h->窗口打开大小 = 窄 ? h->平时大小 : glm::vec2(580, 52);
        if (h->文本) h->文本->set_font_size(窄 ? 19.0f : 21.0f);
    });
    if (上下文.背包背景)
        组件->背包窗口 = 平台::Handle<平台::Object>(上下文.背包背景->find_child("背包的子级"));
}

// The confirmation dialog hangs under its button but is modal: a layer of its own above every
// panel, whose dimming sheet covers the screen and takes every press until it is answered.
void 构建返回确认(平台::Button* 返回菜单按钮) {
    auto* 对话框 = 平台::engine().create("背景", &返回菜单按钮->object());
    auto* 对话层 = 对话框->add_component<平台::Canvas>();
    对话层->set_override_sorting(true);
    对话层->set_sort_order(10);
    图片(对话框, {0.0f, 0.0f, 0.0f, 0.55f});
    // The top bar, which loses its backpack button while the prompt is up, is covered whole.
    auto* 顶盖 =
        界面::区域("顶盖", 对话框, {0, 1}, {1, 1}, {0, 0}, {0, 界面布局::k宽屏顶栏高 + 8}, {0.5f, 1.0f});
    图片(顶盖, k对话框颜色);
    文字(界面::区域("文本", 顶盖, {0, 0}, {1, 1}), "游戏已暂停", 28, 平台::TextAlign::MiddleCenter,
         {0.85f, 0.85f, 0.8f, 1.0f});
    if (auto* 画布 = 返回菜单按钮->object().parent())
        排版器(画布).加(顶盖, {{0, 1}, {1, 1}, {0, 0}, {0, 界面布局::k宽屏顶栏高 + 8}, {0.5f, 1.0f}},
                        {{0, 1}, {1, 1}, {0, 0}, {0, 界面布局::k窄屏顶栏高 + 8}, {0.5f, 1.0f}});
    图片(元素("框", 对话框, k中心, {0, 0}, {520, 240}), k对话框颜色);
    文字(元素("提示文本", 对话框, k中心, {0, 50}, {480, 60}), "确定要返回主菜单吗？", 30);
    按钮("确认", 对话框, k中心, {-110, -60}, {180, 60}, "确认");
    按钮("返回", 对话框, k中心, {110, -60}, {180, 60}, "返回");
    对话框->set_active(false);
}

// The top row of buttons, right to left, and the cooking button at the right edge (shown near a
// fire). They lie under every panel.
// On a narrow screen the buttons, a little narrower, make a second row under the bars and the
// clock; the cooking button goes into the row below them, beside the first-goal hint, clear of
// the pickup list on the right.
void 构建按钮(平台::Object* 画布, HUD部件& 部件) {
    struct 顶部按钮 {
        const char* 名称;
        const char* 标签;
        平台::Button* HUD部件::*成员;
    };
    const 顶部按钮 表[] = {
        {"返回菜单按钮", "菜单", &HUD部件::返回菜单按钮},
        {"打开背包按钮", "背包", &HUD部件::打开背包按钮},
        {"打开商店按钮", "商店", &HUD部件::打开商店按钮},
        {"属性按钮", "加点", &HUD部件::属性按钮},
    };
    auto& 排版 = 排版器(画布);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 宽位{-80.0f - 130.0f * i, -40.0f}, 窄位{-70.0f - 108.0f * i, -104.0f};
        auto* b = 按钮(表[i].名称, 画布, k右上, 宽位, {120, 56}, 表[i].标签);
        部件.*(表[i].成员) = b;
        排版.加(&b->object(), 定点(k右上, 宽位, {120, 56}), 定点(k右上, 窄位, {100, 56}));
    }
    构建返回确认(部件.返回菜单按钮);
    部件.打开工作台按钮 = 按钮("打开工作台按钮", 画布, k右上, {-80, -104}, {120, 56}, "烤制");
    排版.加(&部件.打开工作台按钮->object(), 定点(k右上, {-80, -104}, {120, 56}),
            定点(k右上, {-70, -168}, {100, 56}));
    部件.打开工作台按钮->object().set_active(false);
}

// The top row's other parts, built by the other pieces of the scene, and the pickup list: on a
// narrow screen the clock strip shrinks into the space right of the bars, and the boss banner
// drops below the rows. The pickup list sits above the attack button (and, narrow, the jump
// button) at every size.
void 排上其余部分(平台::Object* 画布) {
    auto& 排版 = 排版器(画布);
    if (auto* 钟 = 画布->find_child("时间面板")) {
        排版.加(钟, 定点(k左上, {535, -40}, {400, 52}), 定点(k右上, {-200, -40}, {360, 52}));
        const struct {
            const char* 名;
            摆放 宽, 窄;
        } 字[] = {
            {"时间文本", 定点(k中心, {-125, 0}, {130, 44}), 定点(k中心, {-112, 0}, {126, 44})},
            {"日期文本", 定点(k中心, {35, 0}, {180, 44}), 定点(k中心, {30, 0}, {160, 44})},
            {"季节文本", 定点(k中心, {165, 0}, {50, 44}), 定点(k中心, {148, 0}, {40, 44})},
        };
        for (const auto& z : 字)
            排版.加(钟->find_child(z.名), z.宽, z.窄);
    }
    if (auto* 横幅 = 画布->find_child("BOSS文本"))
        排版.加(横幅, 定点({0.5f, 1.0f}, {0, -190}, {900, 120}), 定点({0.5f, 1.0f}, {0, -290}, {680, 120}));
    // The jump button would touch the joystick's ring on a narrow screen: it goes above the
    // attack button there.
    if (auto* 跳跃 = 画布->find_child("跳跃按钮"))
        排版.加(跳跃, 定点({1, 0}, {-340, 100}, {120, 120}), 定点({1, 0}, {-160, 320}, {120, 120}));
    if (auto* 列表 = 画布->find_child("物品显示")) {
        // Narrow: standing on a line above the jump button, which is there above the attack button.
        const 摆放 宽{{1.0f, 0.5f}, {1.0f, 0.5f}, {-40, 40}, {280, 300}, {1.0f, 0.5f}};
        const 摆放 窄{{1.0f, 0.0f}, {1.0f, 0.0f}, {-40, 392}, {270, 300}, {1.0f, 0.0f}};
        排版.加(列表, 宽, 窄);
    }
}

// The tip line hangs on the always-active backpack root, so closing the window never stops it: in
// the window's title row, between its title and its close button. The row follows the window's
// top edge at any screen shape; a long tip on a narrow screen wraps onto a second line.
小提示* 构建小提示(平台::Object* 背包背景) {
    auto* 小提示对象 = 平台::engine().create("小提示", 背包背景);
    // Narrow: the window's title and close button take more of its width.
    const 摆放 宽{{0.2f, 1.0f}, {0.8f, 1.0f}, {0, -界面布局::k宽屏面板上边距 - 4}, {0, 60}, {0.5f, 1.0f}};
    const 摆放 窄{{0.24f, 1.0f}, {0.78f, 1.0f}, {0, -界面布局::k窄屏面板上边距 - 4}, {0, 60}, {0.5f, 1.0f}};
    界面::布置(小提示对象, 宽.锚点最小, 宽.锚点最大, 宽.位置, 宽.大小, 宽.轴心);
    if (auto* 画布 = 背包背景->parent()) 排版器(画布).加(小提示对象, 宽, 窄);
    auto* 提示文本 = 文字(小提示对象, "", 22);
    auto* 提示 = 小提示对象->add_component<小提示>();
    提示->提示 = k提示列表;
    提示->文本 = 平台::Handle<平台::Text>(提示文本);
    return 提示;
}

// The attribute-point panel: starts active so the attribute panel inside it claims its slot; the
// hub hides it on start. The attribute texts fill the left half, the buttons the right.
void 构建加点面板(平台::Object* 画布, HUD部件& 部件) {
    const 摆放 宽 = 面板(0.5f, 0, {820, 540}), 窄 = 面板(0.5f, 0, {700, 540});
    auto* 加点面板 = 元素("属性加点面板", 画布, 宽.锚点最小, 宽.位置, 宽.大小);
    图片(加点面板, k面板颜色);
    auto* 属性面板 = 元素("属性面板", 加点面板, k中心, {-200, 0}, {360, 500});
    auto& 排版 = 排版器(画布);
    // A narrow screen brings the two columns closer in a narrower panel.
    排版.加(加点面板, 宽, 窄);
    排版.加(属性面板, 定点(k中心, {-200, 0}, {360, 500}), 定点(k中心, {-170, 0}, {340, 500}));
    const char* 属性名[] = {"当前生命", "最大生命", "当前饥饿", "最大饥饿", "恢复", "防御",
                            "攻击",     "移速",     "生活点",   "属性点",   "腿力"};
    // The two values whose names say nothing of their use get a short line under them. The desktop
    // controls strike with attack and jump with their own strength, so there the lines say so.
    const bool 触控 = 使用触控操控();
    const auto 说明 = [触控](const std::string& 名称) -> std::string {
        if (名称 == "生活点") return 触控 ? "砍树、敲石头、割作物的力量" : "砍树、敲石头的力量（仅触屏）";
        if (名称 == "腿力") return 触控 ? "跳起的高度" : "跳起的高度（仅触屏）";
        return "";
    };
    float 行 = 231.0f;
    for (const char* 名称 : 属性名) {
        文字(元素(名称, 属性面板, k中心, {0, 行}, {340, 36}), "", 24, 平台::TextAlign::MiddleLeft);
        行 -= 38.0f;
        if (const std::string 用途 = 说明(名称); !用途.empty()) {
            文字(元素((std::string(名称) + "说明").c_str(), 属性面板, k中心, {10, 行 + 8.0f}, {320, 24}),
                 用途, 17, 平台::TextAlign::MiddleLeft, k说明字色);
            行 -= 24.0f;
        }
    }
    部件.属性显示 = 属性面板->add_component<更新属性>();
    struct 加点按钮 {
        const char* 名称;
        const char* 标签;
    };
    const 加点按钮 加点按钮表[] = {
        {"增加攻击", "攻击+0.5"},     {"增加防御", "防御+0.5"},     {"增加移速", "移速+0.2"},
        {"增加生命", "生命上限+0.5"}, {"增加饥饿", "饥饿上限+0.5"}, {"增加恢复", "恢复+0.01"},
        {"增加腿力", "腿力+0.2"},     {"增加生活点", "生活点+0.2"},
    };
    float y = 210.0f;
    for (const auto& b : 加点按钮表) {
        auto* 钮 = 按钮(b.名称, 加点面板, k中心, {200, y}, {260, 48}, b.标签, 24);
        排版.加(&钮->object(), 定点(k中心, {200, y}, {260, 48}), 定点(k中心, {185, y}, {250, 48}));
        y -= 54.0f;
    }
    auto* 关闭 = 按钮("关闭", 加点面板, k中心, {200, y - 6.0f}, {260, 48}, "关闭", 24);
    排版.加(&关闭->object(), 定点(k中心, {200, y - 6.0f}, {260, 48}),
            定点(k中心, {185, y - 6.0f}, {250, 48}));
    部件.加点面板 = 加点面板;
}

// The world's toast parent draws above the panels (purchase toasts show over the shop), under the
// tip box, the game-over panel and the loading screen. The pickup list it was made with stays down
// among the HUD controls, under the backpack window. The tip box (made with the hub) draws above
// the panels.
void 排上提示层(平台::Object* 画布, 数据链接* 链接) {
    auto* 提示框 = 链接 && 链接->物品信息提示框 ? 链接->物品信息提示框.get() : nullptr;
    if (auto* 提示父物体 = 画布->find_child("获得提示父物体")) {
        界面::移到最上层(提示父物体);
        图片(提示父物体, {0.0f, 0.0f, 0.0f, 0.0f})->set_pointer_target(false);
        auto* 道 = 提示父物体->add_component<提示道>();
        if (提示框) 道->提示框 = 平台::Handle<平台::Object>(提示框);
        // The band: wide, right of the first-goal hint's place while a panel is open; narrow, a
        // row of its own under the goal row.
        排版器(画布).钩子.push_back([h = 平台::Handle<提示道>(道)](bool 窄) {
            if (!h) return;
            const glm::vec2 上中{0.5f, 1.0f};
            const 提示道::位置 带 =
                窄 ? 提示道::位置{上中, {0, -界面布局::k窄屏提示带中}, {680, 界面布局::k提示带高}}
                   : 提示道::位置{上中, {260, -界面布局::k宽屏提示带中}, {440, 界面布局::k提示带高}};
            h->换位置(h->平时, 带);
        });
    }
    if (!提示框) return;
    界面::移到最上层(提示框);
    界面::布置(提示框, k中心, k中心, {0, 0}, {440, 60});
    if (!提示框->get_component<平台::Image>())
        图片(提示框, {0.0f, 0.0f, 0.0f, 0.8f})->set_pointer_target(false);
    if (auto* 框文本对象 = 提示框->find_child("文本")) {
        铺满(框文本对象);
        if (auto* 框文本 = 框文本对象->get_component<平台::Text>()) {
            框文本->set_font_size(28);
            框文本->set_align(平台::TextAlign::MiddleCenter);
            框文本->set_pointer_target(false);
        }
    }
}

// Built hidden: the HUD shows it on death only, and no frame may show it before then.
平台::Object* 构建游戏结束界面(平台::Object* 画布) {
    auto* 游戏结束界面 = 铺满("游戏结束界面", 画布);
    图片(游戏结束界面, {0.1f, 0.0f, 0.0f, 0.85f});
    // The words and the button on an opaque box: the panels left open behind must not show
    // through them.
    图片(元素("框", 游戏结束界面, k中心, {0, 0}, {700, 400}), {0.16f, 0.03f, 0.02f, 1.0f});
    文字(元素("标题", 游戏结束界面, k中心, {0, 140}, {600, 90}), "你死了", 64);
    文字(元素("倒计时文本", 游戏结束界面, k中心, {0, 10}, {660, 120}), "", 30);
    按钮("按钮", 游戏结束界面, k中心, {0, -130}, {260, 64}, "返回主界面", 28);
    游戏结束界面->set_active(false);
    return 游戏结束界面;
}

void 接上游戏场景UI(平台::Object* 画布, 平台::Object* 背包背景, const HUD部件& 部件) {
    auto* 界面 = 画布->add_component<游戏场景UI>();
    界面->提示 = 平台::Handle<小提示>(部件.提示);
    界面->返回菜单按钮 = 平台::Handle<平台::Button>(部件.返回菜单按钮);
    界面->打开背包按钮 = 平台::Handle<平台::Button>(部件.打开背包按钮);
    // 关闭背包按钮 and 物品详细信息 are the backpack window's: its builder hands them over.
    界面->打开商店按钮 = 平台::Handle<平台::Button>(部件.打开商店按钮);
    // 关闭工作台按钮 sits in the cooking panel and 商店背景 is the shop panel: both come with them.
    界面->背景 = 平台::Handle<平台::Object>(部件.加载背景);
    界面->游戏结束界面 = 平台::Handle<平台::Object>(部件.游戏结束界面);
    界面->背包 = 平台::Handle<平台::Object>(背包背景);
    界面->血量图片 = 平台::Handle<平台::Image>(部件.血量);
    界面->饥饿图片 = 平台::Handle<平台::Image>(部件.饥饿);
    界面->血量文本 = 平台::Handle<平台::Text>(部件.血量数值);
    界面->饥饿文本 = 平台::Handle<平台::Text>(部件.饥饿数值);
    界面->饥饿警告 = 平台::Handle<平台::Object>(部件.饥饿警告);
}

void 接上数据链接(数据链接* 链接, const HUD部件& 部件) {
    if (!链接) return;
    链接->更新属性 = 平台::Handle<更新属性>(部件.属性显示);
    链接->按钮父物体 = 平台::Handle<平台::Object>(部件.加点面板);
    链接->打开按钮 = 平台::Handle<平台::Button>(部件.属性按钮);
    链接->打开工作台按钮 = 平台::Handle<平台::Button>(部件.打开工作台按钮);
}

// While a building is placed the top bar has lost its backpack and menu buttons (the window
// comes back after): the cooking button under them would stand alone, so it is put away until the
// build panel goes. The tip line belongs to the window's title row: it shows only with the window
// (build mode closes the window without the HUD's close, which would have faded it).
class 放置时收起 : public 平台::Behaviour<放置时收起> {
  public:
    平台::Handle<平台::Object> 建造面板, 按钮, 小提示, 背包窗口;

    void on_frame() override {
        const bool 放置中 = 建造面板 && 建造面板->active_self();
        显示(按钮.get(), !放置中);
        显示(小提示.get(), 背包窗口 && 背包窗口->active_in_hierarchy());
    }

  private:
    static void 显示(平台::Object* 对象, bool 是) {
        if (!对象) return;
        auto* 组 = 对象->get_component<平台::CanvasGroup>();
        if (!组) 组 = 对象->add_component<平台::CanvasGroup>();
        组->set_alpha(是 ? 1.0f : 0.0f);
        组->set_blocks_pointer(是);
        组->set_interactable(是);
    }
};

} // namespace

void 接上面板(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    if (!画布) return;
    std::vector<平台::Handle<平台::Object>> 面板们;
    if (上下文.背包背景)
        if (auto* 窗口 = 上下文.背包背景->find_child("背包的子级")) 面板们.emplace_back(窗口);
    for (const char* 名 : {"商店背景", "烹饪背景", "属性加点面板"})
        if (auto* 面板 = 画布->find_child(名)) 面板们.emplace_back(面板);
    if (auto* 父物体 = 画布->find_child("获得提示父物体"))
        if (auto* 道 = 父物体->get_component<提示道>()) 道->面板们 = 面板们;
    if (auto* 提示 = 画布->find_child("首个目标提示"))
        if (auto* 目标 = 提示->get_component<首个目标提示>()) 目标->面板们 = 面板们;
    auto* 收起 = 画布->add_component<放置时收起>();
    if (auto* 面板 = 画布->find_child("建造按钮")) 收起->建造面板 = 平台::Handle<平台::Object>(面板);
    if (auto* 钮 = 画布->find_child("打开工作台按钮")) 收起->按钮 = 平台::Handle<平台::Object>(钮);
    if (上下文.背包背景) {
        if (auto* 提示 = 上下文.背包背景->find_child("小提示"))
            收起->小提示 = 平台::Handle<平台::Object>(提示);
        if (auto* 窗口 = 上下文.背包背景->find_child("背包的子级"))
            收起->背包窗口 = 平台::Handle<平台::Object>(窗口);
    }
}

// The game scene's HUD bars, buttons and panels, in drawing order: bars and buttons under the
// backpack window, then the panels, the toasts and tip box, the game-over panel and the loading
// screen on top.
void 构建HUD(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    HUD部件 部件;
    构建状态栏(画布, 部件);
    构建按钮(画布, 部件);
    // The backpack window draws above the HUD controls; the window itself, with its close button,
    // is laid out by the backpack window's builder.
    auto* 背包背景 = 上下文.背包背景;
    构建飘字层(画布);
    构建打击反馈层(画布);
    界面::移到最上层(背包背景);
    部件.提示 = 构建小提示(背包背景);
    构建首个目标(画布, 上下文);
    构建加点面板(画布, 部件);
    排上提示层(画布, 上下文.链接);
    部件.游戏结束界面 = 构建游戏结束界面(画布);
    部件.加载背景 = 界面::加载画面("加载背景", 画布);
    部件.加载背景->set_active(false);
    接上游戏场景UI(画布, 背包背景, 部件);
    接上数据链接(上下文.链接, 部件);
    构建按键提示(上下文);
    排上其余部分(画布);
}

} // namespace 内容
