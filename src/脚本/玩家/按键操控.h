#pragma once
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"

// Keys and a game controller press the HUD's buttons as a finger would, through the buttons' own
// click handlers: Tab, I or C (North on a pad) open or close the backpack window with its crafting
// side, Esc (Start) closes the open panel or asks about returning to the menu, and on a pad South
// presses the open panel's default button and East closes it. It sits on the HUD canvas and finds
// its buttons and panels there by name, hidden ones included. On desktop it also keeps the key hint
// at the bottom edge current: keyboard and mouse, or the pad's buttons while one is connected.
class 按键操控 : public 平台::Behaviour<按键操控> {
  public:
    // One panel the keys can answer: its path from the first object of that name under the canvas
    // ("返回菜单按钮/背景"), the buttons South tries in order (the first one shown wins) and the
    // button that closes it (empty: none).
    struct 面板 {
        std::string 路径;
        std::vector<std::string> 默认按钮;
        std::string 关闭按钮;
    };
    std::vector<面板> 面板表; // topmost first: the first one shown is the open panel
    std::string 打开背包按钮 = "打开背包按钮";
    std::string 关闭背包按钮 = "关闭背包按钮";
    std::string 背包窗口 = "背包背景/背包的子级";
    std::string 返回菜单按钮 = "返回菜单按钮";
    平台::Handle<平台::Text> 按键提示;     // desktop only; none on touch
    平台::Handle<平台::Object> 按键提示底; // the strip under it
    std::string 键盘提示;
    std::string 手柄提示;

    static inline 平台::Handle<按键操控> 单列;

    // Whether a panel has the keys and the controller's face buttons this frame (also true in the
    // frame a key closed one), so the character does not jump or strike with the same press.
    static bool 面板打开中();
    // The open panel's path, or empty.
    std::string 打开的面板() const;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

  private:
    struct 找到的面板 {
        std::string 路径;
        平台::Handle<平台::Object> 对象;
        std::vector<平台::Handle<平台::Button>> 默认;
        平台::Handle<平台::Button> 关闭;
    };
    平台::Object* 查找(const std::string& 路径) const;
    平台::Button* 查找按钮(平台::Object* 起点, const std::string& 名称) const;
    const 找到的面板* 当前面板() const;
    bool 按下(平台::Button* 按钮);
    void 更新提示();

    std::vector<找到的面板> 面板们;
    平台::Handle<平台::Button> 背包开, 背包关, 菜单;
    平台::Handle<平台::Object> 背包窗口对象;
    std::uint64_t 处理过的帧 = ~std::uint64_t{0};
    bool 显示手柄提示 = false;
};
