#pragma once
#include <string>

#include "平台/App.h"

namespace 内容 {

// The measuring route of `linye --bench`: the still menu, the world after a new game, a walk, a
// slow look along the horizon and the panels opened one by one (backpack, a recipe, the points
// panel, the shop, the return prompt). It is an ordinary input script, played through the same
// pipeline a player's input takes; `阶段 名称` starts timing a phase and `阶段 结束` ends the last.
std::string 性能测试路线();

// Registers the script command `阶段` (the engine's FrameBench does the timing).
void 注册性能测试命令();

// Readies a --bench run: the fixed seed unless one was given, an empty save folder (a fresh one in
// the system's temporary folder unless --save-dir names an empty or missing one), the route
// written there and played as the run's script. False, with `错误` set, when the folder is not
// usable. `临时目录` is set when the folder was made here, for the caller to remove.
bool 准备性能测试(平台::AppOptions& 选项, std::string& 错误, std::string& 临时目录);

} // namespace 内容
