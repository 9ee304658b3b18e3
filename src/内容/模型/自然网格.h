#pragma once
#include "平台/render/MeshData.h"

// Trees, rocks and crops. Pivots at the base; sizes follow the colliders of their templates.
namespace 内容::模型 {

// A layered pine about 3.2 across and 6 high (capsule r 0.5, height 6).
平台::MeshPtr 大树网格();
// How many colourings the world's trees and rocks come in (0 is the plain one).
inline constexpr int 自然变体数 = 3;
// The same tree or rock with another colouring of its leaves or stone, far levels included, so a
// forest is not one stamp; every variant is one shared mesh (one instanced draw for all of its kind).
平台::MeshPtr 大树网格变体(int 变体);
平台::MeshPtr 岩石网格变体(int 变体);
// A noisy boulder 1.6 × 1.2 × 1.6 with moss on its upper faces.
平台::MeshPtr 岩石网格();
// The corn crop at full size (scale 1): stalk, leaves, two ears and a tassel, 0.6 × 1.5 × 0.6.
平台::MeshPtr 玉米苗网格();
// How a crop looks at each of its four growth stages (the harvest stages of 种植属性): 0 a pale
// sprout, 1 green without fruit, 2 with green (unripe) ears or apples, 3 ripe (the full-size mesh).
inline constexpr int 作物阶段数 = 4;
平台::MeshPtr 玉米苗阶段网格(int 阶段);
平台::MeshPtr 树作物阶段网格(int 阶段);
// The planted tree at full size (scale 1; planted as a sapling at 0.03): a round leafy crown
// with apples, 6 high (capsule r 0.4, height 6).
平台::MeshPtr 树作物网格();
// The stone crop at full size: a cluster of stones 1.5 × 1 × 1.5.
平台::MeshPtr 石头作物网格();

} // namespace 内容::模型
