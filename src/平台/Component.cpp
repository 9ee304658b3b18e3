/*
 * Ties a component to its object and to the engine: missing or destroyed owners become a Fault
 * naming the component's type, and enabling and routines are passed on to Engine.
 */
#include "平台/Component.h"
#include "平台/ChangeStamp.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "平台/Engine.h"

namespace 平台 {

Component::Component(const Component& other) : Entity(other), enabled_(other.enabled_) {}
Component::~Component() = default;

Object& Component::object() const {
    if (!object_) throw Fault("组件不在任何对象上：" + type_name());
    if (!object_->alive()) throw Fault("组件所在的对象已被销毁：" + type_name());
    return *object_;
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    note_structure_change();
    // The flag is already changed here because the engine reads it to choose between on_enable and
    // on_disable. Components of templates get neither.
    if (object_ && !object_->is_template()) Engine::get().on_enabled_changed(this);
}

bool Component::is_active_and_enabled() const {
    return alive() && enabled_ && object_ && object_->active_in_hierarchy();
}

std::string Component::type_name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    // __cxa_demangle allocates its result with malloc, so it is freed here; free also accepts the
    // null of a failed call.
    std::free(d);
    return out;
}

RoutineId Component::start_routine(Routine routine) {
    return Engine::get().start_routine(this, std::move(routine));
}
void Component::stop_routine(RoutineId id) {
    Engine::get().stop_routine(id);
}
void Component::stop_all_routines() {
    Engine::get().stop_routines_of(this);
}

} // namespace 平台
