#pragma once
#include "平台/render/MeshData.h"

// Trees, rocks and crops. Pivots at the base; sizes follow the colliders of their templates.
namespace 内容::模型 {

// A layered pine about 3.2 across and 6 high (capsule r 0.5, height 6).
平台::MeshPtr 大树网格();
// A noisy boulder 1.6 × 1.2 × 1.6 with moss on its upper faces.
平台::MeshPtr 岩石网格();
// The corn crop at full size (scale 1): stalk, leaves, two ears and a tassel, 0.6 × 1.5 × 0.6.
平台::MeshPtr 玉米苗网格();
// The planted tree at full size (scale 1; planted as a sapling at 0.03): a round leafy crown
// with apples, 6 high (capsule r 0.4, height 6).
平台::MeshPtr 树作物网格();
// The stone crop at full size: a cluster of stones 1.5 × 1 × 1.5.
平台::MeshPtr 石头作物网格();

} // namespace 内容::模型
