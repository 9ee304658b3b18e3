#pragma once

namespace 内容 {

// The scene every run starts in: the loading bar before the menu.
inline constexpr const char* 首个场景 = "启动场景";

// The three scenes, built in code: "启动场景", "菜单场景", "游戏场景".
void 注册场景();

void 构建启动场景();
void 构建菜单场景();
void 构建游戏场景();

} // namespace 内容
