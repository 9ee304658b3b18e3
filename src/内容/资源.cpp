#include "内容/资源.h"

#include <map>

#include "平台/Handle.h"

namespace 内容 {
namespace {

std::map<std::string, 平台::Handle<平台::Object>, std::less<>>& 模板表() {
    static std::map<std::string, 平台::Handle<平台::Object>, std::less<>> 表;
    return 表;
}
std::map<std::string, 平台::SpritePtr, std::less<>>& 图像表() {
    static std::map<std::string, 平台::SpritePtr, std::less<>> 表;
    return 表;
}

} // namespace

void 资源::注册(const std::string& 路径, 平台::Object* 模板) {
    模板表()[路径] = 平台::Handle<平台::Object>(模板);
}

平台::Object* 资源::加载(const std::string& 路径) {
    auto it = 模板表().find(路径);
    return it == 模板表().end() ? nullptr : it->second.get();
}

void 资源::注册图像(const std::string& 名称, 平台::SpritePtr 图像) {
    图像表()[名称] = std::move(图像);
}

平台::SpritePtr 资源::加载图像(const std::string& 名称) {
    auto it = 图像表().find(名称);
    return it == 图像表().end() ? nullptr : it->second;
}

void 资源::清空() {
    模板表().clear();
    图像表().clear();
}

} // namespace 内容
