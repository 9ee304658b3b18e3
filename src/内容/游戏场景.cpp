#include "内容/场景.h"

#include "平台/Engine.h"

namespace 内容 {

void 构建游戏场景() { 平台::engine().create("游戏管理"); }

} // namespace 内容
