/*
 * Two function-local maps hold templates and sprites by path, and every method works on one or
 * both of them. Registering overwrites or erases an entry, and loading is a plain lookup that
 * never adds one.
 */
#include "平台/Resources.h"

#include <map>

#include "平台/Log.h"

namespace 平台 {
namespace {
// Holds handles rather than owning the templates. The transparent std::less<> lets load search
// with a string_view without building a string.
std::map<std::string, Handle<Object>, std::less<>>& registry() {
    static std::map<std::string, Handle<Object>, std::less<>> r;
    return r;
}
std::map<std::string, SpritePtr, std::less<>>& sprites() {
    static std::map<std::string, SpritePtr, std::less<>> s;
    return s;
}
} // namespace

void Resources::register_template(std::string path, Object* template_object) {
    if (!template_object) {
        registry().erase(path);
        return;
    }
    // A non-template is logged and refused, leaving any earlier registration at the path in place.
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

void Resources::register_sprite(std::string path, SpritePtr sprite) {
    if (!sprite) {
        sprites().erase(path);
        return;
    }
    sprites()[std::move(path)] = std::move(sprite);
}

SpritePtr Resources::load_sprite(std::string_view path) {
    auto& s = sprites();
    auto it = s.find(path);
    return it == s.end() ? nullptr : it->second;
}

void Resources::clear() {
    registry().clear();
    sprites().clear();
}

} // namespace 平台
