#pragma once
#include <functional>
#include <string>

namespace 内容 {

// The script's `dev` command (only under --dev): give goods, move the character, set the clock and the
// attributes, open a stack's detail view, set the time scale, save now and place a template. Each
// logs one line of what it did; a bad argument is a script error on its line.
void 注册开发者命令();

// The calendar clock sets itself through this once it exists: "" when it took the date, else why not.
using 时钟设定器 = std::function<std::string(int 年, int 月, int 日, int 时, int 分)>;
// None again (a clock that goes away) makes `dev time` an error once more.
void 设置时钟设定器(时钟设定器 设定器);

} // namespace 内容
