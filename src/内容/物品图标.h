#pragma once
#include <string>

#include "平台/ui/Sprite.h"

namespace 内容 {

// The item icons ("图标/<名称>"): each a tile coloured by the item's kind, made and registered with
// 平台::Resources the first time it is asked for, so the backpack and the pickups show the same one.
平台::SpritePtr 物品图标(const std::string& 图标名);
// Makes sure every item of the catalogue has its icon registered.
void 注册物品图标();

} // namespace 内容
