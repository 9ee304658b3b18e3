#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "平台/Component.h"

namespace 平台 {

// Which component types answer which animation event names. A type registers its receivers once
// (repeating a registration replaces it), for example from its creation hook:
//     AnimationEvents::bind<狼>("攻击", &狼::攻击);
// An event then calls the method on every enabled component of the animated object whose type
// (or a base of it) registered the name, each call inside the fault boundary.
class AnimationEvents {
  public:
    template <class T> static void bind(const std::string& name, void (T::*method)()) {
        add(
            std::type_index(typeid(T)), name, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [method](Component& c) { (dynamic_cast<T*>(&c)->*method)(); });
    }
    static void unbind_all(); // tests

    // Calls the receivers of name on o's components; returns how many were called.
    static int dispatch(Object& o, std::string_view name);

  private:
    static void add(std::type_index type, const std::string& name, std::function<bool(Component&)> matches,
                    std::function<void(Component&)> call);
};

} // namespace 平台
