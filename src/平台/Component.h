#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "平台/Handle.h"
#include "平台/Object.h"
#include "平台/Order.h"
#include "平台/Routine.h"

namespace 平台 {

class Collider;

// Maps originals to their copies while a hierarchy is cloned, so references that point inside
// the cloned hierarchy can follow to the copy.
class CloneMap {
  public:
    void add(const Entity* original, std::shared_ptr<Entity> copy) { map_[original->id()] = std::move(copy); }
    template <class T> void remap(Handle<T>& h) const {
        if (!h.id()) return;
        auto it = map_.find(h.id());
        if (it != map_.end())
            if (auto t = std::dynamic_pointer_cast<T>(it->second)) h = Handle<T>(t);
    }
    template <class T> T* remap(T* p) const {
        if (!p) return p;
        auto it = map_.find(p->id());
        if (it == map_.end()) return p;
        auto* t = dynamic_cast<T*>(it->second.get());
        return t ? t : p;
    }

  private:
    std::unordered_map<std::uint64_t, std::shared_ptr<Entity>> map_;
};

// Base of every behaviour attached to a scene object. The engine calls the hooks; all of them
// run inside a fault boundary. Derive through Behaviour<Derived> so cloning works.
class Component : public Entity {
  public:
    Component() = default;
    // Copies scene-set fields; identity, owner and lifecycle state start fresh.
    Component(const Component& other);
    ~Component() override;

    Object& object() const;
    Object* object_ptr() const { return object_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Active in the hierarchy, enabled and not destroyed.
    bool is_active_and_enabled() const;
    bool started() const { return started_; }
    bool created() const { return created_; }

    // Lower runs first for start, frame and after-frame hooks; ties go by creation order.
    virtual int execution_priority() const { return kDefaultHookPriority; }
    // A UI rectangle: its object's moves are left out of Object::world_placement_stamp().
    virtual bool is_screen_placement() const { return false; }
    // The readable type name (for fault lines and logs).
    std::string type_name() const;

    // Hooks.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_frame() { hook_unused_ |= kFrameHook; }
    virtual void on_after_frame() { hook_unused_ |= kAfterFrameHook; }
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) { hook_unused_ |= kTriggerStayHook; }
    virtual void on_trigger_leave(Collider& /*other*/) {}
    virtual void on_destroy() {}

    // Cloning support (Behaviour<Derived> implements clone_component).
    virtual std::shared_ptr<Component> clone_component() const = 0;
    // Called on the copy after the whole hierarchy was cloned.
    virtual void remap_references(const CloneMap& /*map*/) {}
    // Called once the component is destroyed, or when the template holding it goes away: drop the
    // callbacks and references it keeps, so that closures capturing handles cannot hold a cycle of
    // dead components alive. Hooks never run afterwards.
    virtual void release_references() {}

    // Timed routines owned by this component: the body up to the first wait runs at once.
    // Starting on an inactive object logs an error and returns 0.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Convenience for the owner's placement.
    Vec3 position() const { return object().position(); }

    static constexpr unsigned kFrameHook = 1;
    static constexpr unsigned kAfterFrameHook = 2;
    static constexpr unsigned kTriggerStayHook = 4;
    // The hook ran once as the empty default: calling it again would do nothing.
    bool hook_unused(unsigned flag) const { return (hook_unused_ & flag) != 0; }

  private:
    friend class Engine;
    friend class Object;
    Object* object_ = nullptr;
    // Keeps the object readable while this component is referenced after destruction. Set only when
    // the object lets go of its components, so a live object and its components never own each other.
    std::shared_ptr<Entity> owner_keep_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enable_called_ = false; // on_enable delivered and not yet matched by on_disable
    unsigned hook_unused_ = 0;
};

template <class Derived, class Base = Component> class Behaviour : public Base {
  public:
    using Base::Base;
    std::shared_ptr<Component> clone_component() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    Handle<Derived> self() { return Handle<Derived>(static_cast<Derived*>(this)); }
};

} // namespace 平台
