#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/physics/Collider.h"

// Where the pickups of one felled tree, broken stone or harvested crop are put: evenly round the
// spot it stood on, just clear of its footprint, so they lie where the player who struck it stands
// and none lies on another. A ring that is full passes the rest to one a step further out. A spot
// where a building, another trunk or a rock stands is passed over. Each pickup then lays itself on
// the ground below its spot (物品交互).
class 掉落环 {
  public:
    // What no drop may lie inside, and the bare ground a spot is checked above; set by the content.
    // 阻挡层 0 checks nothing; 地面层 0 checks the whole column a slope could put the ground in.
    static inline 平台::LayerMask 阻挡层 = 0;
    static inline 平台::LayerMask 地面层 = 0;
    // Between neighbours on a ring, and from one ring to the next.
    static constexpr float 间距 = 0.6f;
    // From the footprint's edge to the first ring, and the bounds of the first ring's radius.
    static constexpr float 边距 = 0.3f;
    static constexpr float 最小半径 = 0.8f;
    static constexpr float 首环最大半径 = 1.6f;
    // No ring lies further out: on the steepest hillside a drop stays within 3 m of its source.
    static constexpr float 最大半径 = 2.1f;

    // 数量 spots round 来源, the first at the angle 相位 (radians, from +x towards +z). Each lies high
    // enough above the source's foot that the ground below it is under it on any slope up to 60°.
    static std::vector<平台::Vec3> 落点(const 平台::Object& 来源, int 数量, float 相位);
    // Whether a drop of 来源 may lie at (x, z): nothing in 阻挡层 but the source itself stands on the
    // ground there (up to 1.2 m above it).
    static bool 空地(const 平台::Object& 来源, float x, float z);
    // The radius of the source's footprint seen from above: its widest solid collider (a box by
    // its inner circle).
    static float 占地半径(const 平台::Object& 来源);
};
