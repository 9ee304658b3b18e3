/*
 * Maps key and pad presses onto clicks of existing UI buttons. on_start resolves the configured
 * names into handles once; on_frame then finds the open panel and passes the chosen button to 按下,
 * which clicks it and records the frame number. 面板打开中 reads that record through 单列, so other
 * controls can tell that a press has been used even if the click closed the panel.
 */
#include "脚本/玩家/按键操控.h"

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/input/Input.h"

namespace {

// Depth first, starting with the object itself, so with duplicate names the earliest in tree order
// wins. Active state is not checked, which lets hidden panels be found.
平台::Object* 按名称找(平台::Object& 起点, std::string_view 名称) {
    if (起点.name() == 名称) return &起点;
    for (const auto& 子 : 起点.children())
        if (auto* 找到 = 按名称找(*子, 名称)) return 找到;
    return nullptr;
}

} // namespace

void 按键操控::on_create() {
    if (单列 && 单列.get() != this) {
        平台::Log::warn("场景里有第二个按键操控，只有第一个起作用");
        return;
    }
    单列 = self();
}

平台::Object* 按键操控::查找(const std::string& 路径) const {
    const auto 斜杠 = 路径.find('/');
    // The first segment may sit at any depth, the rest is a path below it: "返回菜单按钮/背景" searches
    // the tree for 返回菜单按钮, then asks it for the child 背景. Without a slash the whole text is the
    // name.
    auto* 首 = 按名称找(object(), std::string_view(路径).substr(0, 斜杠));
    if (!首 || 斜杠 == std::string::npos) return 首;
    return 首->find_child(路径.substr(斜杠 + 1));
}

平台::Button* 按键操控::查找按钮(平台::Object* 起点, const std::string& 名称) const {
    if (!起点 || 名称.empty()) return nullptr;
    auto* 对象 = 按名称找(*起点, 名称);
    return 对象 ? 对象->get_component<平台::Button>() : nullptr;
}

void 按键操控::on_start() {
    auto 必需 = [this](const std::string& 名称) {
        auto* 按钮 = 查找按钮(&object(), 名称);
        if (!按钮) 平台::Log::error("按键操控找不到按钮“" + 名称 + "”，它的按键不起作用");
        return 平台::Handle<平台::Button>(按钮);
    };
    背包开 = 必需(打开背包按钮);
    背包关 = 必需(关闭背包按钮);
    菜单 = 必需(返回菜单按钮);
    背包窗口对象 = 平台::Handle<平台::Object>(查找(背包窗口));
    if (!背包窗口对象) 平台::Log::error("按键操控找不到背包窗口“" + 背包窗口 + "”，背包键只会打开");
    for (const auto& 表项 : 面板表) {
        找到的面板 面板{表项.路径, 平台::Handle<平台::Object>(查找(表项.路径)), {}, {}};
        if (!面板.对象) {
            平台::Log::error("按键操控找不到面板“" + 表项.路径 + "”，它的按键不起作用");
            continue;
        }
        // Keeps the configured order, which decides what South tries first; names without a button
        // are left out.
        for (const auto& 名称 : 表项.默认按钮)
            if (auto* 按钮 = 查找按钮(面板.对象.get(), 名称)) 面板.默认.emplace_back(按钮);
        面板.关闭 = 平台::Handle<平台::Button>(查找按钮(面板.对象.get(), 表项.关闭按钮));
        面板们.push_back(std::move(面板));
    }
    if (按键提示) 按键提示->set_text(键盘提示);
}

const 按键操控::找到的面板* 按键操控::当前面板() const {
    for (const auto& 面板 : 面板们)
        if (面板.对象 && 面板.对象->active_in_hierarchy()) return &面板;
    return nullptr;
}

std::string 按键操控::打开的面板() const {
    const auto* 面板 = 当前面板();
    return 面板 ? 面板->路径 : std::string();
}

bool 按键操控::面板打开中() {
    auto* 自己 = 单列.get();
    if (!自己 || !自己->is_active_and_enabled()) return false;
    // The frame comparison covers a press that has just closed the panel, when 当前面板 no longer
    // finds it.
    return 自己->处理过的帧 == 平台::Time::frame() || 自己->当前面板() != nullptr;
}

// Only a button a finger could press now: shown and interactable.
bool 按键操控::按下(平台::Button* 按钮) {
    if (!按钮 || !按钮->object().active_in_hierarchy() || !按钮->accepts_pointer()) return false;
    // Recorded before the click, so handlers that ask 面板打开中 during it already see the press as
    // taken.
    处理过的帧 = 平台::Time::frame();
    按钮->click();
    return true;
}

void 按键操控::on_frame() {
    更新提示();
    auto& 输入 = 平台::Input::get();
    using 平台::Key;
    using 平台::PadButton;
    const bool 背包键 = 输入.key_pressed(Key::Tab) || 输入.key_pressed(Key::I) || 输入.key_pressed(Key::C) ||
                        输入.pad_pressed(PadButton::North);
    const bool 返回键 = 输入.key_pressed(Key::Escape) || 输入.pad_pressed(PadButton::Start);
    const bool 确认键 = 输入.pad_pressed(PadButton::South);
    const bool 关闭键 = 输入.pad_pressed(PadButton::East);
    if (!背包键 && !返回键 && !确认键 && !关闭键) return;

    const bool 背包开着 = 背包窗口对象 && 背包窗口对象->active_in_hierarchy();
    const 找到的面板* 面板 = 当前面板();
    // With no panel open, South and East are left unrecorded and stay free for the character. The
    // backpack key wins if Esc comes in the same frame.
    if (!面板) {
        if (背包键)
            按下(背包开.get());
        else if (返回键)
            按下(菜单.get());
        return;
    }
    // The panel has the face buttons even when its press finds nothing to do.
    if (确认键 || 关闭键) 处理过的帧 = 平台::Time::frame();
    if (确认键) {
        for (const auto& 按钮 : 面板->默认)
            if (按下(按钮.get())) return;
        return;
    }
    if (关闭键 || 返回键) {
        // A view inside the backpack window closes first; the window itself with its own button.
        if (!按下(面板->关闭.get()) && 背包开着) 按下(背包关.get());
        return;
    }
    // Under another panel the backpack key does nothing, so the window cannot open behind it.
    if (背包键 && 背包开着) 按下(背包关.get());
}

void 按键操控::更新提示() {
    if (!按键提示) return;
    // The backpack window reaches the bottom edge: the hint would peek out under its border.
    const bool 显示 = !(背包窗口对象 && 背包窗口对象->active_in_hierarchy());
    if (按键提示->object().active_self() != 显示) {
        按键提示->object().set_active(显示);
        if (auto* 底 = 按键提示底.get()) 底->set_active(显示);
    }
    // An empty 手柄提示 keeps the keyboard text even with a pad connected. The text is rewritten only
    // on a change, which relies on on_start having set 键盘提示 while 显示手柄提示 is false.
    const bool 手柄 = 平台::Input::get().pad_connected() && !手柄提示.empty();
    if (手柄 == 显示手柄提示) return;
    显示手柄提示 = 手柄;
    按键提示->set_text(手柄 ? 手柄提示 : 键盘提示);
}
