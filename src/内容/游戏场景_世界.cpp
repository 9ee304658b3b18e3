#include "内容/游戏场景构建.h"

namespace 内容 {

// The game scene's terrain, spawners, pool and world sounds.
void 构建世界(游戏场景上下文& 上下文) { (void)上下文; }

} // namespace 内容
