#pragma once
#include "平台/Engine.h"

// What the creature controllers share: the player's placement, and the nearest player or building.
namespace 生物目标 {

// The object tagged "玩家", or none.
平台::Handle<平台::Object> 玩家();
// Every active object tagged "玩家", then every one tagged "建筑物", the nearest to 位置 first; at
// equal distance players come first, then the engine's listing order. None without a candidate.
// 只要能受伤的建筑 passes over buildings without a living attribute holder (a campfire, a chest):
// a creature that cannot hurt them would strike them for good.
平台::Handle<平台::Object> 最近的目标(平台::Vec3 位置, bool 只要能受伤的建筑 = false);
// The straight-line distance in three dimensions.
float 距离(const 平台::Object& a, const 平台::Object& b);
// The hit of a creature on the target's attribute holder: max(攻击 − 防御, 1). False (nothing
// dealt) when the target carries no holder. A blow on the hero is shown and heard (打击反馈).
bool 命中(平台::Object& 目标, float 攻击, const 平台::Object* 攻击者 = nullptr);

} // namespace 生物目标
