#pragma once
#include <string>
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
    // Rolls every entry in order (its chance, then its count): the template of each pickup that
    // drops, in that order.
    static std::vector<平台::Object*> 掷骰(const std::vector<掉落物数据>& 列表);
    // Takes one pickup of each template from the pool, each at its own point (the last point serves
    // any beyond the list). Returns the objects the pool handed out.
    static std::vector<平台::Object*> 放置(const std::vector<平台::Object*>& 模板,
                                           const std::vector<平台::Vec3>& 点);
    // Rolls the list and takes its pickups from the pool, all at one point. Returns how many objects
    // the pool handed out.
    static int 掉落(const std::vector<掉落物数据>& 列表, 平台::Vec3 掉落点);
    // Rolls the list and lays its pickups in a ring round 来源 (掉落环). Returns the objects the
    // pool handed out; one log line names them.
    static std::vector<平台::Object*> 环形掉落(const std::vector<掉落物数据>& 列表, const 平台::Object& 来源);
    // "木头×3 橡胶×1" for the pickups handed out, in the order of their first appearance.
    static std::string 清单(const std::vector<平台::Object*>& 掉落物);
};
