#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/界面工具.h"

#include "内容/角色模板.h"
#include "平台/Log.h"
#include "平台/input/Input.h"
#include "脚本/玩家/按键操控.h"

namespace 内容 {

namespace {

// Topmost first: the first one shown is the panel the keys answer.
std::vector<按键操控::面板> 面板表() {
    return {
        {"游戏结束界面", {"按钮"}, ""},
        {"返回菜单按钮/背景", {"确认"}, "返回"},
        {"丢弃按钮/背景", {"确认"}, "取消"},
        {"物品详细信息", {"使用", "装备", "卸载装备", "建造", "存入", "取出"}, "关闭"},
        {"商店背景", {"购买按钮"}, "关闭按钮"},
        {"属性加点面板", {}, "关闭"},
        {"烹饪背景", {}, "关闭工作台按钮"},
        {"背包背景/背包的子级", {"制作"}, "关闭背包按钮"},
        {"建造按钮", {"确认建造按钮", "确认种植按钮"}, "取消建造按钮"},
    };
}

const char* const k分隔 = " · ";

// The line in two at the separator nearest its middle: a narrow screen shows two balanced lines
// instead of one full line and a leftover, or a separator at a line's end.
std::string 分两行(const std::string& 行) {
    std::size_t 最好 = std::string::npos;
    const std::size_t 中 = 行.size() / 2;
    for (auto i = 行.find(k分隔); i != std::string::npos; i = 行.find(k分隔, i + 1))
        if (最好 == std::string::npos || (i > 中 ? i - 中 : 中 - i) < (最好 > 中 ? 最好 - 中 : 中 - 最好))
            最好 = i;
    if (最好 == std::string::npos) return 行;
    return 行.substr(0, 最好) + "\n" + 行.substr(最好 + std::string(k分隔).size());
}

const std::string k键盘提示 =
    "WASD 移动 · 空格 跳跃 · 左键 攻击 · 拖动鼠标 转视角 · Tab/I 背包 · C 制作 · Esc 菜单 · F11 全屏";
const std::string k手柄提示 =
    "左摇杆 移动 · 右摇杆 转视角 · 下键 跳跃/确认 · 左键或右肩 攻击 · 上键 背包 · 右键 关闭 · 开始 菜单";

} // namespace

// The keys and the controller press the HUD's buttons everywhere; the one-line hint at the bottom
// edge shows only with keyboard and mouse, where no on-screen control says what to do.
void 构建按键提示(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    if (!画布) {
        平台::Log::error("游戏场景缺少画布，按键不能按界面上的按钮");
        return;
    }
    auto* 操控 = 画布->add_component<按键操控>();
    操控->面板表 = 面板表();
    if (使用触控操控()) return;
    // A dark strip under the line keeps it readable over pale winter ground and bright sky.
    auto* 底 = 界面::区域("按键提示底", 画布, {0, 0}, {1, 0}, {0, 2}, {0, 30}, {0.5f, 0.0f});
    界面::图片(底, {0.0f, 0.0f, 0.0f, 0.35f})->set_pointer_target(false);
    auto* 提示 = 界面::文字(界面::区域("按键提示", 画布, {0, 0}, {1, 0}, {0, 4}, {0, 26}, {0.5f, 0.0f}), "",
                            18, 平台::TextAlign::MiddleCenter, {1.0f, 1.0f, 1.0f, 0.85f});
    提示->set_pointer_target(false);
    // A narrow screen wraps the line in two.
    排版器(画布).加(&提示->object(), {{0, 0}, {1, 0}, {0, 4}, {-16, 26}, {0.5f, 0.0f}},
                    {{0, 0}, {1, 0}, {0, 4}, {-16, 50}, {0.5f, 0.0f}});
    排版器(画布).加(底, {{0, 0}, {1, 0}, {0, 2}, {0, 30}, {0.5f, 0.0f}},
                    {{0, 0}, {1, 0}, {0, 2}, {0, 54}, {0.5f, 0.0f}});
    // Under every panel: the backpack window and all that is built after it draw above the hint.
    if (上下文.背包背景) {
        界面::放在下面(底, 上下文.背包背景);
        界面::放在下面(&提示->object(), 上下文.背包背景);
    }
    操控->按键提示 = 平台::Handle<平台::Text>(提示);
    操控->按键提示底 = 平台::Handle<平台::Object>(底);
    操控->键盘提示 = k键盘提示;
    操控->手柄提示 = k手柄提示;
    排版器(画布).钩子.push_back([h = 平台::Handle<按键操控>(操控)](bool 窄) {
        if (!h) return;
        h->键盘提示 = 窄 ? 分两行(k键盘提示) : k键盘提示;
        h->手柄提示 = 窄 ? 分两行(k手柄提示) : k手柄提示;
        if (auto* t = h->按键提示.get())
            t->set_text(平台::Input::get().pad_connected() ? h->手柄提示 : h->键盘提示);
    });
}

} // namespace 内容
