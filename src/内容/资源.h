#pragma once
#include <string>

#include "平台/Object.h"
#include "平台/ui/Sprite.h"

namespace 内容 {

// Game assets found by path: templates ("装备/木刀", "角色/骷髅") and the item icons ("图标/木头").
// Registering a path again replaces what it held.
class 资源 {
  public:
    static void 注册(const std::string& 路径, 平台::Object* 模板);
    // The template at the path, or nullptr when none is registered (or it is gone).
    static 平台::Object* 加载(const std::string& 路径);

    static void 注册图像(const std::string& 名称, 平台::SpritePtr 图像);
    // The sprite of that name, or nullptr.
    static 平台::SpritePtr 加载图像(const std::string& 名称);

    static void 清空();
};

} // namespace 内容
