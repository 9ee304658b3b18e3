/*
 * Maps event names to the component types that answer them and calls those receivers on an object.
 * Registration keeps one binding per type under a name; dispatch picks at most one binding for
 * each component.
 */
#include "平台/anim/AnimationEvents.h"

#include <map>
#include <memory>
#include <vector>

#include "平台/Engine.h"

namespace 平台 {
namespace {

struct Binding {
    std::type_index type;
    std::function<bool(Component&)> matches;
    std::function<void(Component&)> call;
};

std::map<std::string, std::vector<Binding>, std::less<>>& table() {
    // A static inside the function is built on first use, so registrations made during static
    // initialisation find it ready.
    static std::map<std::string, std::vector<Binding>, std::less<>> t;
    return t;
}

} // namespace

void AnimationEvents::add(std::type_index type, const std::string& name,
                          std::function<bool(Component&)> matches, std::function<void(Component&)> call) {
    auto& list = table()[name];
    for (auto& b : list)
        if (b.type == type) {
            b.matches = std::move(matches);
            b.call = std::move(call);
            return;
        }
    list.push_back(Binding{type, std::move(matches), std::move(call)});
}

void AnimationEvents::unbind_all() {
    table().clear();
}

int AnimationEvents::dispatch(Object& o, std::string_view name) {
    auto it = table().find(name);
    if (it == table().end()) return 0;
    // Iterating a copy keeps the chosen pointer good when a receiver's registration grows the
    // list.
    const auto bindings = it->second; // a receiver may register more
    auto components = o.components();
    int called = 0;
    for (auto& c : components) {
        if (!c->is_active_and_enabled()) continue;
        const Binding* chosen = nullptr;
        const std::type_index actual(typeid(*c));
        for (auto& b : bindings)
            if (b.type == actual) chosen = &b;
        // An exact type match beats a base class; among matching bases the first one registered
        // wins.
        if (!chosen)
            for (auto& b : bindings)
                if (b.matches(*c)) {
                    chosen = &b;
                    break;
                }
        if (!chosen) continue;
        // Counted before the call, so the result tells how many receivers were found, not how
        // their calls ended.
        ++called;
        Engine::guarded(c.get(), "动画事件", [&] { chosen->call(*c); });
    }
    return called;
}

} // namespace 平台
