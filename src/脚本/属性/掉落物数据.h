#pragma once
#include <vector>

#include "平台/Engine.h"

// One entry of a drop list: which pickup drops, by what chance, and how many. Trees, stones, crops
// and creatures share it, and the roll below.
struct 掉落物数据 {
    平台::Handle<平台::Object> 掉落物; // a pickup template configured in the object pool
    float 掉落几率 = 0.0f;
    int 最小掉落数量 = 0;
    int 最大掉落数量 = 0;

    // Scales both counts by the object's height scale (halves to even) and keeps minimum ≤ maximum.
    static void 调整掉落物数据(std::vector<掉落物数据>& 列表, float 高度缩放);
    // The one scatter point of a death: whole offsets a ∈ [−2, 2), b ∈ [1, 5), c ∈ [−2, 2) drawn in
    // that order, placed 5 above b.
    static 平台::Vec3 掉落点(平台::Vec3 位置);
    // Rolls every entry in order and takes its pickups from the pool at the point. Returns how many
    // objects the pool handed out.
    static int 掉落(const std::vector<掉落物数据>& 列表, 平台::Vec3 掉落点);
};
