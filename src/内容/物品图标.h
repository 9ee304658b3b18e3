#pragma once
#include <string>

#include "平台/ui/Sprite.h"

namespace 内容 {

// The item icons ("图标/<名称>"): each item's own small picture, drawn in code from circles,
// polygons, gradients and a dark outline on a transparent ground, so it reads on any cell colour.
// Drawn once per process and registered with 平台::Resources the first time it is asked for, so the
// backpack, the chests, the shop and the pickups show the same one. A name the catalogue does not
// know gets a plain grey tile.
平台::SpritePtr 物品图标(const std::string& 图标名);
// Makes sure every item of the catalogue has its icon registered.
void 注册物品图标();

// The icons' side in pixels.
inline constexpr int k图标边长 = 64;

} // namespace 内容
