#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "平台/render/Material.h"
#include "平台/render/MeshData.h"

// Small meshes for the pickups lying in the world and the tower's bullet. Unlike the placed
// objects these are centred on the origin: a pickup's root carries the r 0.2 sphere it rolls on.
namespace 内容::模型 {

// The item names that have their own pickup mesh (木头, 橡胶, 碎石, 地狱石, 无形刀, 金丹, 树苗,
// 苹果, 石头种子, 玉米种子, 玉米, 肉, 货币, 普通宝箱).
const std::vector<std::string>& 掉落物名称();
// About 0.3–0.4 across. An unknown name logs a warning once and gets a plain crate.
平台::MeshPtr 掉落物网格(std::string_view 物品名称);

// The glowing bullet sphere of the tower, r 0.15, centred; draw it with 子弹材质.
平台::MeshPtr 子弹光球网格();
// A bright material (its "_Color" above 1 lifts the bullet over the scene's lighting).
平台::MaterialPtr 子弹材质();

} // namespace 内容::模型
