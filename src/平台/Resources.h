#pragma once
#include <string>
#include <string_view>

#include "平台/Object.h"
#include "平台/ui/Sprite.h"

namespace 平台 {

// Assets loadable by path, filled by the content at start-up: templates ("装备/木刀", "角色/骷髅")
// and sprites ("图标/木头"). Templates and sprites are looked up separately, so one path may name both.
class Resources {
  public:
    // The template must be a template object (Engine::create_template); a second registration replaces the
    // first, and none removes the path.
    static void register_template(std::string path, Object* template_object);
    // None when nothing is registered at the path.
    static Object* load(std::string_view path);
    // A second registration replaces the first, and none removes the path.
    static void register_sprite(std::string path, SpritePtr sprite);
    // None when no sprite is registered at the path.
    static SpritePtr load_sprite(std::string_view path);
    static void clear();
};

} // namespace 平台
