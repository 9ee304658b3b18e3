/*
 * Ties scene names to builder functions, which are passed here, not called.
 */
#include "内容/场景.h"

#include "平台/Engine.h"

namespace 内容 {

void 注册场景() {
    auto& 引擎 = 平台::engine();
    引擎.register_scene(首个场景, 构建启动场景);
    引擎.register_scene("菜单场景", 构建菜单场景);
    引擎.register_scene("游戏场景", 构建游戏场景);
}

} // namespace 内容
