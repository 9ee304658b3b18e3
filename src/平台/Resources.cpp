#include "平台/Resources.h"

#include <map>

#include "平台/Log.h"

namespace 平台 {
namespace {
std::map<std::string, Handle<Object>, std::less<>>& registry() {
    static std::map<std::string, Handle<Object>, std::less<>> r;
    return r;
}
} // namespace

void Resources::register_template(std::string path, Object* template_object) {
    if (!template_object) {
        registry().erase(path);
        return;
    }
    if (!template_object->is_template()) {
        Log::error("只能把模板注册为资源：" + path);
        return;
    }
    registry()[std::move(path)] = Handle<Object>(template_object);
}

Object* Resources::load(std::string_view path) {
    auto& r = registry();
    auto it = r.find(path);
    return it == r.end() ? nullptr : it->second.get();
}

void Resources::clear() { registry().clear(); }

} // namespace 平台
