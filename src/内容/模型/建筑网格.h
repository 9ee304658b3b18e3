#pragma once
#include <string_view>

#include "平台/render/MeshData.h"

// The buildable structures. Pivots at the base, each filling the placement box of its template.
namespace 内容::模型 {

// Lookout tower 1 × 3 × 1: four posts, braces, a railed platform and a small roof.
平台::MeshPtr 木塔网格();
// Campfire 1 × 0.5 × 1: a ring of stones round a teepee of logs over embers (the flame itself is
// the template's effect child).
平台::MeshPtr 木火堆网格();
// Palisade wall 1 × 2 × 0.3: pointed planks on two rails.
平台::MeshPtr 木墙网格();
// Chest 1 × 0.8 × 0.7: planked box, lid, iron bands and a brass lock, opening toward +z.
平台::MeshPtr 木宝箱网格();
// Light tower 1 × 4 × 1: stone footing, post and a lantern at the top (its light sits at y 4).
平台::MeshPtr 照明塔网格();
// Furnace 1.5 × 1.5 × 1.5: stone block with a glowing mouth toward +z and a chimney.
平台::MeshPtr 熔炉网格();

// By template name (木塔, 木火堆, 木墙, 木宝箱, 照明塔, 熔炉); none for another name.
平台::MeshPtr 建筑网格(std::string_view 名称);

} // namespace 内容::模型
