#pragma once
// The game's physics and render layers and the masks built from them. Everything that sets a layer
// or a query mask takes it from here, so the table below stays the one place to change.
#include <cstdint>

namespace 内容::层 {

using 掩码 = std::uint32_t;

constexpr int 默认层 = 0;
constexpr int 界面层 = 5;
constexpr int 地面层 = 8;    // terrain, boundary walls
constexpr int 建筑层 = 9;    // building roots except chests
constexpr int 宝箱层 = 10;   // chest roots
constexpr int 资源层 = 11;   // 大树, 岩石
constexpr int 作物层 = 12;   // crops
constexpr int 生物层 = 13;   // creatures and the boss
constexpr int 玩家层 = 14;   // the character
constexpr int 掉落物层 = 15; // pickups
constexpr int 触发器层 = 16; // tower range, cooking zones
constexpr int 遮挡层 = 17;   // the exact shapes of trees and rocks, seen by the camera alone

constexpr 掩码 位(int 层号) {
    return 掩码{1} << 层号;
}

// The masks the components query with. Pickups, crops, creatures and the player are in none.
constexpr 掩码 可建造层 = 位(地面层);
constexpr 掩码 地面检测层 = 位(地面层);
// What blocks the follow camera: trees and stones too, so it pulls in in front of a trunk, and their
// drawn shapes (canopies) on 遮挡层, which nothing else collides with.
constexpr 掩码 碰撞检测层 = 位(地面层) | 位(建筑层) | 位(宝箱层) | 位(资源层) | 位(遮挡层);
constexpr 掩码 可检测层 = 位(宝箱层);
// What fades while it stands between the camera and the character: all that blocks it but the ground.
constexpr 掩码 淡化层 = 碰撞检测层 & ~位(地面层);

} // namespace 内容::层
