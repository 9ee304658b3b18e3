#include "内容/游戏场景构建.h"

namespace 内容 {

// The game scene's camera, position manager and controls.
void 构建角色与操控(游戏场景上下文& 上下文) { (void)上下文; }

} // namespace 内容
