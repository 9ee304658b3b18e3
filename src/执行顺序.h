#pragma once
#include "平台/Order.h"

// The game's hook priorities in one place: start, frame and after-frame hooks run lower first, ties
// by creation order. Every class not named here runs at 默认. docs/ARCHITECTURE.md shows the same
// table together with the engine's module order (平台/Order.h).
namespace 执行顺序 {

// Reads the saved-game preference before any part of the same scene asks for it.
inline constexpr int 新游戏 = -1000;
// Spawns the character before every other start of the game scene: the HUD and the backpack panel
// look it up.
inline constexpr int 玩家位置管理 = -100;
// Loads the stacks before the backpack panel starts and rebuilds the equipment from them.
inline constexpr int 背包 = -90;
// Rebuilds the saved buildings before the chests it refills start and before the panels that look
// buildings up.
inline constexpr int 建筑物管理器 = -80;
// The HUD's frame hook runs before the player's survival step (玩家属性, at 默认), so the frame that
// brings health to 0 shows the game-over panel before anything acts on it.
inline constexpr int 游戏场景UI = -50;
inline constexpr int 默认 = 平台::kDefaultHookPriority;
// After the HUD, which sets the hint's 是否计时 in its own frame hook.
inline constexpr int 小提示 = 10;
// The menu's automatic start presses buttons after the menu has wired them.
inline constexpr int 菜单自动开始 = 100;
// Counts what the camera shows once it has moved for the frame.
inline constexpr int 视线统计 = 200;

static_assert(新游戏 < 玩家位置管理 && 玩家位置管理 < 背包 && 背包 < 建筑物管理器 &&
              建筑物管理器 < 游戏场景UI && 游戏场景UI < 默认 && 默认 < 小提示 && 小提示 < 菜单自动开始 &&
              菜单自动开始 < 视线统计);

} // namespace 执行顺序
