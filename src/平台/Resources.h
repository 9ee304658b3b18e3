#pragma once
#include <string>
#include <string_view>

#include "平台/Object.h"

namespace 平台 {

// Templates loadable by path ("装备/木刀", "角色/骷髅"), filled by the content at start-up.
class Resources {
public:
    // The template must be a template object (Engine::create_template); a second registration replaces the
    // first, and none removes the path.
    static void register_template(std::string path, Object* template_object);
    // None when nothing is registered at the path.
    static Object* load(std::string_view path);
    static void clear();
};

} // namespace 平台
