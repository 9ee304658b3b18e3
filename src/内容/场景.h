#pragma once

namespace 内容 {

// The three scenes, built in code: "启动场景", "菜单场景", "游戏场景".
void 注册场景();

void 构建启动场景();
void 构建菜单场景();
void 构建游戏场景();

} // namespace 内容
