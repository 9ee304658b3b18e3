#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "平台/Component.h"
#include "平台/Object.h"
#include "平台/Order.h"
#include "平台/Routine.h"

namespace 平台 {

// A subsystem that takes part in the frame loop (physics, UI, navigation, animation, rendering…).
// Every step has a no-op default; each step calls the modules by their place (平台/Order.h).
class Module {
  public:
    virtual ~Module() = default;
    virtual void poll_input() {}                  // step 1
    virtual void physics_step(float /*dt*/) {}    // step 3, once per fixed step
    virtual void dispatch_ui() {}                 // step 4
    virtual void step_navigation(float /*dt*/) {} // step 7
    virtual void step_animation(float /*dt*/) {}  // step 8
    virtual void present() {}                     // step 12: layout, render, present
    virtual void scene_unloaded() {}              // after the old scene is gone, before the new one is built
    virtual void scene_loaded(const std::string& /*name*/) {} // after the new scene's creation hooks
    virtual void shutdown() {}
};

// An asynchronous scene load. Loading is complete at progress 0.9; the scene switches
// automatically at the end of that frame and done becomes true.
struct LoadOperation {
    std::string scene;
    float progress = 0.0f;
    bool done = false;
};

using SceneBuilder = std::function<void()>;

// The frame loop, the scenes and the object registry. One per process (tests reset it).
class Engine {
  public:
    static Engine& get();
    // Destroyed objects and components stay readable through Handle::raw() for this many frames;
    // handles never own them, so this is what keeps them.
    static constexpr std::uint64_t kReadableFrames = 60;
    // Drops every object, template, routine, module and scene registration (tests).
    static void reset();

    // --- objects ---
    // A new top-level object in the current scene (or under parent).
    Object* create(std::string name, Object* parent = nullptr);
    // A template object (asset): never in lookups, never gets hooks.
    Object* create_template(std::string name, Object* parent = nullptr);
    // Clone with hierarchy and components; the root is named "<name>(Clone)".
    Object* instantiate(const Object* original, Object* parent = nullptr);
    Object* instantiate(const Object* original, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Deferred to the end of the frame; a second request is a no-op.
    void destroy(Object* object);
    void keep_across_loads(Object* object);
    Object* find_by_tag(std::string_view tag) const;
    std::vector<Object*> find_all_by_tag(std::string_view tag) const;
    Object* find_by_name(std::string_view name) const;
    Object* find_by_path(std::string_view path) const; // "root/child/…" from a top-level object
    template <class T> T* find_component() const {
        for (auto& [id, o] : objects_)
            if (o->active_in_hierarchy())
                if (auto* t = o->template get_component<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> find_components() const {
        std::vector<T*> out;
        for (auto& [id, o] : objects_)
            if (o->active_in_hierarchy())
                for (auto* t : o->template get_components<T>())
                    out.push_back(t);
        return out;
    }
    // Top-level objects of the loaded scenes (persistent ones included), in creation order.
    std::vector<Object*> roots() const;
    std::size_t object_count() const { return objects_.size(); }

    // --- scenes ---
    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    const std::string& current_scene() const { return current_scene_; }
    // Replaces the current scene at once (start-up and tests).
    bool load_scene_now(const std::string& name);
    // A repeated request while one is pending returns the pending operation.
    std::shared_ptr<LoadOperation> load_scene(const std::string& name);

    // --- frame loop ---
    // Joins the frame loop at its place; modules of one place keep the order they were added in.
    void add_module(std::shared_ptr<Module> module, ModuleOrder place);
    template <class T> T* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.module.get())) return t;
        return nullptr;
    }
    // Runs one frame with the given real frame time.
    void run_frame(double real_dt);
    // Called at the end of every frame and at shutdown (the preferences flush there).
    void add_end_of_frame(std::function<void()> f);
    // True while the present step (12) runs: what the modules before the window laid out stands.
    bool presenting() const { return presenting_; }
    // Wall time of the last frame's work: everything before the present step, and the present step.
    struct FrameTiming {
        double logic_ms = 0.0;
        double render_ms = 0.0;
    };
    const FrameTiming& last_frame_timing() const { return timing_; }
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // Destroys everything (destruction hooks run), flushes the preferences, shuts modules down.
    void shutdown();

    // --- application events ---
    // Quit: the application is about to end (run_app, before shutdown and every destruction hook).
    // Background: it is going to the background, where a phone may end it without another frame.
    enum class AppEvent { Quit, Background };
    std::uint64_t add_app_event_handler(std::function<void(AppEvent)> handler);
    void remove_app_event_handler(std::uint64_t id);
    // Calls every handler in the order they were added; a fault in one does not stop the others.
    void notify_app_event(AppEvent event);

    // --- routines ---
    RoutineId start_routine(Component* owner, Routine routine);
    void stop_routine(RoutineId id);
    void stop_routines_of(const Component* owner);
    std::size_t routine_count() const { return routines_.size(); }

    // Runs f inside the fault boundary; a fault is logged naming the component and the hook.
    template <class F> static bool guarded(const Component* c, const char* hook, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            report_fault(c, hook, e.what());
        } catch (...) {
            report_fault(c, hook, "未知错误");
        }
        return false;
    }
    static void report_fault(const Component* c, const char* hook, const char* what);

    // Engine internals used by Object and Component.
    void on_attached(Component* c);
    void on_active_changed(Object* root_of_change, bool was_active);
    void on_enabled_changed(Component* c);
    void on_renamed(Object* o, const std::string& old_name);
    void on_retagged(Object* o, const std::string& old_tag);
    void root_changed(Object* o, bool now_root);

  private:
    Engine() = default;
    struct RoutineEntry {
        RoutineId id;
        std::shared_ptr<Component> owner;
        Routine::handle_type handle;
        double wake_time = 0.0;
        WaitKind kind = WaitKind::None;
        std::uint64_t wait_frame = 0;
    };

    std::shared_ptr<Object> make_object(std::string name, Object* parent, bool is_template);
    void register_object(const std::shared_ptr<Object>& o);
    void unregister_object(Object* o);
    std::shared_ptr<Object> clone_tree(const Object* original, Object* parent, bool is_root, CloneMap& map,
                                       std::vector<Component*>& new_components);
    void activate(Object* o);            // creation, enable and start queueing for the active subtree
    void deactivate(Object* o);          // disable and routine stop for the subtree
    void create_component(Component* c); // creation hook (and enable)
    void queue_start(Component* c);
    void start_pass();
    void run_frame_hooks(bool after);
    void resume_routines();
    void deferred_destruction();
    void destroy_now(std::vector<Object*>& marked);
    void switch_scene(const std::string& name);
    void unload_scene();
    bool step_routine(RoutineEntry& e); // true while it goes on
    void kill_routine(RoutineEntry& e);
    void finish_step(RoutineId id, bool goes_on, const RoutineEntry& stepped);
    void sweep_routines();
    void free_expired_destroyed(bool all);
    void free_destroyed_before(std::uint64_t frame);
    // Calls f on every module in place order. One added during the call joins it when its place is
    // still to come.
    template <class F> void each_module(F&& f);

    std::map<std::uint64_t, std::shared_ptr<Object>> objects_; // live scene objects by id (creation order)
    std::vector<std::shared_ptr<Object>> templates_;
    std::multimap<std::string, std::uint64_t, std::less<>> tag_index_;
    std::multimap<std::string, std::uint64_t, std::less<>> name_index_;
    std::vector<std::shared_ptr<Object>> roots_; // top-level scene objects in creation order
    std::vector<std::weak_ptr<Component>> pending_start_;
    struct HookKey {
        int priority;
        std::uint64_t id;
        bool operator<(const HookKey& o) const {
            return priority != o.priority ? priority < o.priority : id < o.id;
        }
    };
    std::map<HookKey, std::weak_ptr<Component>> frame_hooks_;
    std::map<HookKey, std::weak_ptr<Component>> after_hooks_;
    std::vector<Object*> marked_;
    std::vector<RoutineEntry> routines_;
    RoutineId next_routine_ = 1;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string current_scene_;
    int scene_serial_ = 0;
    std::shared_ptr<LoadOperation> pending_load_;
    struct ModuleEntry {
        ModuleOrder place;
        std::shared_ptr<Module> module;
    };
    std::vector<ModuleEntry> modules_; // by place, then by the order they were added
    int building_ = 0;
    std::vector<Object*> built_roots_;
    bool quit_requested_ = false;
    bool presenting_ = false;
    FrameTiming timing_;
    bool shut_down_ = false;
    double physics_accumulator_ = 0.0;
    std::vector<RoutineId> running_;
    std::set<RoutineId> killed_running_;
    bool resuming_ = false;
    std::vector<std::function<void()>> end_of_frame_;
    std::map<std::uint64_t, std::function<void(AppEvent)>> app_event_handlers_;
    std::uint64_t next_app_event_handler_ = 1;
    struct DestroyedBatch {
        std::uint64_t frame;
        std::vector<std::shared_ptr<Entity>> kept;
    };
    std::deque<DestroyedBatch> recently_destroyed_; // last member: freed first, while modules still exist
};

inline Engine& engine() {
    return Engine::get();
}

// The single-instance pattern: the first instance claims the slot; a later live one destroys
// its own object and reports false. A destroyed instance counts as absent.
template <class T> bool claim_single(Handle<T>& slot, T* self) {
    if (slot && slot.get() != self) {
        Engine::get().destroy(&self->object());
        return false;
    }
    slot = Handle<T>(self);
    return true;
}

} // namespace 平台
