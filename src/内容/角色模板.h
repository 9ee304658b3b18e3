#pragma once
#include "平台/Object.h"

namespace 内容 {

// Which controls this run uses: the touch controls on a mobile platform or with --touch, the
// keyboard and mouse otherwise.
bool 使用触控操控();

// The character template at "角色/骷髅": root tagged "玩家" on 玩家层 with the character mover,
// the animator, the player attributes and the controller of the chosen scheme, and the skeleton
// figure with its three slot positions. Built once per engine for each scheme and registered as
// the resource; later calls with the same scheme return the registered one.
平台::Object* 注册角色模板(bool 触控, bool 开发者模式);

} // namespace 内容
