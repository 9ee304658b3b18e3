#pragma once
#include <vector>

#include "平台/Object.h"

namespace 内容::建筑模板 {

// The build template list of build mode, in the order of the items' 建筑物的索引: 木塔, 木火堆, 木墙,
// 木宝箱, 照明塔, 熔炉, 玉米苗, 树, 石头. Made once per engine and registered as "建筑/<名称>".
// Every root carries the collider that is its placement box; buildings are tagged "建筑物" and
// their trigger volumes sit on untagged children, so they never block a placement.
std::vector<平台::Object*> 全部();
// The tower's bullet, "子弹/木塔子弹": no collider, a glowing sphere; the object pool must hold it.
平台::Object* 木塔子弹();

} // namespace 内容::建筑模板
