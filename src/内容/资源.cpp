#include "内容/资源.h"

#include <map>

#include "平台/Resources.h"

namespace 内容 {
namespace {

std::map<std::string, 平台::SpritePtr, std::less<>>& 图像表() {
    static std::map<std::string, 平台::SpritePtr, std::less<>> 表;
    return 表;
}

} // namespace

// Templates go through the engine's registry, so engine-side loads see them too.
void 资源::注册(const std::string& 路径, 平台::Object* 模板) { 平台::Resources::register_template(路径, 模板); }

平台::Object* 资源::加载(const std::string& 路径) { return 平台::Resources::load(路径); }

void 资源::注册图像(const std::string& 名称, 平台::SpritePtr 图像) {
    图像表()[名称] = std::move(图像);
}

平台::SpritePtr 资源::加载图像(const std::string& 名称) {
    auto it = 图像表().find(名称);
    return it == 图像表().end() ? nullptr : it->second;
}

void 资源::清空() {
    平台::Resources::clear();
    图像表().clear();
}

} // namespace 内容
