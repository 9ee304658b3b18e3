#include "内容/场景.h"

#include "平台/Engine.h"

namespace 内容 {

void 构建菜单场景() { 平台::engine().create("菜单"); }

} // namespace 内容
