/*
 * Owns the scene objects and drives them through their lives: creation, activation, start, frame
 * hooks, destruction and scene switches. New objects land in the parent's child list, the roots or
 * the templates, and live ones are also indexed by id, tag and name. run_frame sets the order of a
 * frame: input, start hooks, physics, UI, frame hooks, routines, navigation, animation,
 * after-frame hooks, destruction, a possible scene switch, then drawing. Hooks may create, move or
 * destroy objects at nearly any point, so the passes work on snapshots and check state again
 * before a call. Destruction is deferred: destroy() marks, deferred_destruction() runs the hooks
 * and detaches, and the memory is freed some frames later.
 */
#include "平台/Engine.h"
#include "平台/ChangeStamp.h"

#include <algorithm>
#include <chrono>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unordered_set>

#include "平台/BackgroundWriter.h"
#include "平台/FrameBench.h"
#include "平台/Log.h"
#include "平台/Resources.h"
#include "平台/Time.h"

namespace 平台 {
namespace {
// Built on first use, so code that runs before main can already reach the slot.
std::unique_ptr<Engine>& instance_slot() {
    static std::unique_ptr<Engine> e;
    return e;
}
// Physics steps run in one frame at most; time owed beyond them is dropped, not carried over, so
// one slow frame cannot make the next ones slow too.
constexpr int kMaxPhysicsSteps = 17;
// Starting from 0, a pending load reads 0.225, 0.45, 0.675 and 0.9 on four frames, and the switch
// itself happens on the fifth.
constexpr float kLoadProgressPerFrame = 0.225f;
} // namespace

// Calls f on the modules in their order while allowing f to add modules. The walk goes by index
// because an insertion may reallocate the vector.
template <class F> void Engine::each_module(F&& f) {
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        // A copy of the pointer, since an insertion during f can move the entry. With modules A, B
        // and B adding X before itself, the list becomes A, X, B: the index moves from 1 to 2, so
        // B is not called twice and X waits for the next step.
        auto m = modules_[i].module;
        f(*m);
        // Modules are never removed during a step; one added before this one moved it on.
        while (i < modules_.size() && modules_[i].module != m)
            ++i;
    }
}

Engine& Engine::get() {
    auto& e = instance_slot();
    if (!e) e.reset(new Engine());
    return *e;
}

// Ends the running engine and puts a fresh one in its place. Shutdown runs while the slot still
// holds the old engine, so destruction hooks that call Engine::get() reach the one they belong to.
void Engine::reset() {
    auto& e = instance_slot();
    if (e) {
        e->shutdown();
        for (auto& t : e->templates_) {
            // Break the component ↔ object keep-alive links of templates.
            std::vector<Object*> stack{t.get()};
            // Walks the template tree with an explicit stack; the order does not matter here, as
            // links are only cut.
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                for (auto& c : o->children_)
                    stack.push_back(c.get());
                for (auto& c : o->components_)
                    c->owner_keep_.reset();
            }
        }
        e->templates_.clear();
    }
    Resources::clear();
    e.reset(new Engine());
    Time::reset();
}

// A null component stands for the engine itself, as with app event handlers, which have no owning
// component.
void Engine::report_fault(const Component* c, const char* hook, const char* what) {
    std::string type = c ? c->type_name() : std::string("引擎");
    Log::error("组件 " + type + " 的 " + hook + " 出错：" + what);
}

// ---------------------------------------------------------------- objects

std::shared_ptr<Object> Engine::make_object(std::string name, Object* parent, bool is_template) {
    // A destroyed parent has already left the tree, so a child added to it would never be reached
    // by activation or destruction.
    if (parent && !parent->alive()) throw Fault("父对象已被销毁：" + parent->name());
    auto o = std::make_shared<Object>(std::move(name));
    note_structure_change();
    // Template status is inherited: a child made under a template is a template too, even through
    // create().
    o->template_ = is_template || (parent && parent->template_);
    o->scene_serial_ = scene_serial_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        if (parent->persistent_) o->persistent_ = false;
    } else if (o->template_) {
        templates_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    // Templates stay out of the id, tag and name indexes, so lookups never return one.
    if (!o->template_) {
        register_object(o);
        // While a scene builder runs, the object is flagged and its hooks are held back;
        // switch_scene() clears the flag and activates once the scene is complete. The list takes
        // children as well as top-level objects.
        if (building_ > 0) {
            o->building_ = true;
            built_roots_.push_back(o.get());
        }
    }
    return o;
}

// The returned pointer does not own the object: the parent's child list or the root list does.
Object* Engine::create(std::string name, Object* parent) {
    return make_object(std::move(name), parent, false).get();
}

Object* Engine::create_template(std::string name, Object* parent) {
    return make_object(std::move(name), parent, true).get();
}

// The tag and name indexes store ids, not pointers, and matches() resolves them through objects_.
// A change of tag or name must go through on_retagged() or on_renamed(), or the entry stays under
// the old key.
void Engine::register_object(const std::shared_ptr<Object>& o) {
    objects_[o->id()] = o;
    tag_index_.emplace(o->tag_, o->id());
    name_index_.emplace(o->name_, o->id());
}

namespace {
// Many objects can share a key, so the entry is picked by id within the key's range; erasing by
// key alone would drop the others with the same tag or name.
void erase_index(std::multimap<std::string, std::uint64_t, std::less<>>& index, const std::string& key,
                 std::uint64_t id) {
    auto [a, b] = index.equal_range(key);
    for (auto it = a; it != b; ++it)
        if (it->second == id) {
            index.erase(it);
            return;
        }
}
} // namespace

// Uses the current tag and name as keys, so it relies on the indexes having followed earlier
// changes.
void Engine::unregister_object(Object* o) {
    objects_.erase(o->id());
    erase_index(tag_index_, o->tag_, o->id());
    erase_index(name_index_, o->name_, o->id());
}

// The new name must already be set on the object; the old one is passed in because it is the key
// to remove. Objects absent from objects_, such as templates, have no entry to move.
void Engine::on_renamed(Object* o, const std::string& old_name) {
    if (!objects_.count(o->id())) return;
    erase_index(name_index_, old_name, o->id());
    name_index_.emplace(o->name_, o->id());
}

void Engine::on_retagged(Object* o, const std::string& old_tag) {
    if (!objects_.count(o->id())) return;
    erase_index(tag_index_, old_tag, o->id());
    tag_index_.emplace(o->tag_, o->id());
}

// Keeps the owning root list in step with a change of parent. Removing a root drops one owning
// reference, so the caller must hold another if it goes on using the object.
void Engine::root_changed(Object* o, bool now_root) {
    if (now_root) {
        roots_.push_back(std::static_pointer_cast<Object>(o->shared_from_this()));
    } else {
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [o](auto& r) { return r.get() == o; }),
                     roots_.end());
    }
}

namespace {
// Lookups answer in creation order: the smallest id among the live, active matches.
template <class Index, class Objects>
std::vector<Object*> matches(const Index& index, std::string_view key, const Objects& objects,
                             bool first_only) {
    // Entries under one key come in insertion order, which a rename or retag changes; sorting the
    // ids restores creation order.
    std::vector<std::uint64_t> ids;
    auto [a, b] = index.equal_range(key);
    for (auto it = a; it != b; ++it)
        ids.push_back(it->second);
    std::sort(ids.begin(), ids.end());
    std::vector<Object*> out;
    for (auto id : ids) {
        auto it = objects.find(id);
        if (it == objects.end()) continue;
        Object* o = it->second.get();
        // Inactive objects are passed over, so a lookup may return a younger object when the
        // oldest match is switched off.
        if (!o->active_in_hierarchy()) continue;
        out.push_back(o);
        if (first_only) break;
    }
    return out;
}
} // namespace

Object* Engine::find_by_tag(std::string_view tag) const {
    auto m = matches(tag_index_, tag, objects_, true);
    return m.empty() ? nullptr : m.front();
}

std::vector<Object*> Engine::find_all_by_tag(std::string_view tag) const {
    return matches(tag_index_, tag, objects_, false);
}

Object* Engine::find_by_name(std::string_view name) const {
    auto m = matches(name_index_, name, objects_, true);
    return m.empty() ? nullptr : m.front();
}

// Splits at the first slash: "A/B/C" looks for a root named A and hands "B/C" to its find_child().
// Unlike the tag and name lookups, it does not require a root to be active.
Object* Engine::find_by_path(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a failed search below one goes on to the next.
        if (Object* o = r->find_child(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        if (!r->destroyed_) out.push_back(r.get());
    return out;
}

// Copies an object, its components and then its children, recording each pair in the map. It runs
// no hooks and leaves references pointing at the originals; instantiate() does both once the whole
// tree exists.
std::shared_ptr<Object> Engine::clone_tree(const Object* original, Object* parent, bool is_root,
                                           CloneMap& map, std::vector<Component*>& new_components) {
    // Passing false makes the copy of a template a live object, unless the parent given is itself
    // a template.
    auto o = make_object(is_root ? original->name_ + "(Clone)" : original->name_, parent, false);
    o->tag_ = original->tag_;
    // make_object() indexed the copy under the default tag before the real one was set, so the
    // entry is moved now.
    if (o->tag_ != "Untagged") on_retagged(o.get(), "Untagged");
    o->layer_ = original->layer_;
    o->active_ = original->active_;
    o->local_position_ = original->local_position_;
    o->local_rotation_ = original->local_rotation_;
    o->local_scale_ = original->local_scale_;
    map.add(original, o);
    for (auto& c : original->components_) {
        auto copy = c->clone_component();
        // Set by hand because the component's copy starts without an owner, and this path does not
        // go through on_attached().
        copy->object_ = o.get();
        map.add(c.get(), copy);
        new_components.push_back(copy.get());
        if (copy->is_screen_placement()) o->screen_placed_ = true;
        o->components_.push_back(std::move(copy));
    }
    o->components_changed();
    for (auto& ch : original->children_)
        clone_tree(ch.get(), o.get(), false, map, new_components);
    return o;
}

// Clones the tree as a root first, then redirects references, then attaches it to the parent and
// only at the end activates it.
Object* Engine::instantiate(const Object* original, Object* parent) {
    if (!original) throw Fault("实例化的模板为空");
    if (!original->alive()) throw Fault("实例化的模板已被销毁：" + original->name());
    CloneMap map;
    std::vector<Component*> comps;
    auto root = clone_tree(original, nullptr, true, map, comps);
    // Needs a pass of its own: a component may refer to an object that was cloned after it, which
    // is not in the map until the tree is complete.
    for (auto* c : comps)
        c->remap_references(map);
    if (parent) {
        // The template's own local placement under the new parent.
        Vec3 p = root->local_position_;
        // Position, rotation and scale are read before set_parent() and written back after it, so
        // the copy keeps the template's local values whatever the call does to them.
        Quat q = root->local_rotation_;
        Vec3 s = root->local_scale_;
        root->set_parent(parent, false);
        root->local_position_ = p;
        root->local_rotation_ = q;
        root->local_scale_ = s;
        // The fields were written directly, past the setters, so the change of placement has to be
        // announced here.
        root->touch_placement();
    }
    // During a scene build the hooks wait for switch_scene(). Otherwise they run now, before the
    // caller gets the pointer.
    if (!root->building_ && root->active_in_hierarchy()) activate(root.get());
    return root.get();
}

Object* Engine::instantiate(const Object* original, Vec3 position, Quat rotation, Object* parent) {
    if (!original) throw Fault("实例化的模板为空");
    Object* o = instantiate(original, nullptr);
    // Creation hooks ran at the template's own placement only if active; set the world pose first
    // when possible by placing before hooks: re-place now (hooks of a fresh clone do not move it).
    if (parent) o->set_parent(parent, false);
    // Position and rotation are applied after parenting, so that the parent's own placement does
    // not shift them; the scale stays local and comes from the template.
    o->set_position(position);
    o->set_rotation(rotation);
    o->set_local_scale(original->local_scale_);
    return o;
}

// Only marks the object; it keeps working until deferred_destruction() runs near the end of the
// frame. Null, destroyed and already marked objects are ignored, so repeated calls do no harm.
void Engine::destroy(Object* object) {
    if (!object || object->destroyed_ || object->marked_) return;
    if (object->template_) {
        Log::warn("不能销毁模板：" + object->name());
        return;
    }
    object->marked_ = true;
    marked_.push_back(object);
    note_structure_change();
}

// Limited to top-level objects because unload_scene() looks at roots: a child goes wherever its
// root goes.
void Engine::keep_across_loads(Object* object) {
    if (!object || object->destroyed_) return;
    if (object->parent_) {
        Log::error("只有顶层对象可以跨场景保留：" + object->name());
        return;
    }
    object->persistent_ = true;
}

// ---------------------------------------------------------------- lifecycle

void Engine::on_attached(Component* c) {
    Object* o = c->object_;
    // Templates get no hooks, and objects of a scene being built get theirs later from activate().
    // On an inactive object the component likewise waits for activation.
    if (o->template_ || o->building_) return;
    if (o->active_in_hierarchy()) {
        create_component(c);
        if (c->enabled_) queue_start(c);
    }
}

// Delivers on_create once and, if the component is then enabled and active, on_enable. Start is
// not queued here; the callers do that.
void Engine::create_component(Component* c) {
    if (c->created_) return;
    // Set before the hook, so that a hook which switches its own object off and on again does not
    // cause a second creation.
    c->created_ = true;
    // Holds the component while its hooks run, in case they drop the last other reference to it.
    auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
    guarded(c, "创建", [&] { c->on_create(); });
    // Checked after on_create, which may have disabled or destroyed the component or switched its
    // object off. The enable_called_ test covers a hook that already led to on_enable.
    if (c->enabled_ && c->alive() && c->object_->active_in_hierarchy() && !c->enable_called_) {
        c->enable_called_ = true;
        guarded(c, "启用", [&] { c->on_enable(); });
    }
}

// Starts run later, in start_pass(). The flag keeps a component from being queued twice, and the
// queue holds weak references, so it does not keep a component alive.
void Engine::queue_start(Component* c) {
    if (c->started_ || c->start_queued_) return;
    c->start_queued_ = true;
    pending_start_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
}

void Engine::activate(Object* root) {
    // Snapshot the subtree first: hooks may add or move objects.
    std::vector<std::shared_ptr<Object>> order;
    std::vector<std::shared_ptr<Object>> stack{std::static_pointer_cast<Object>(root->shared_from_this())};
    while (!stack.empty()) {
        // Children are pushed in reverse, so they are popped in order and parents come first. A
        // root with children A and B, where A has child A1, gives root, A, A1, B.
        auto o = stack.back();
        stack.pop_back();
        // An inactive object cuts off its whole subtree, whose hooks wait until it is switched on
        // itself.
        if (!o->active_ || o->destroyed_) continue;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (auto& o : order) {
        // A copy, because a hook may add components to this same object. Those added are handled
        // by on_attached().
        auto comps = o->components_;
        for (auto& c : comps) {
            // Tested again for each component: an earlier hook may have switched the object or one
            // of its ancestors off.
            if (!o->active_in_hierarchy()) break;
            if (!c->created_) {
                // On a first activation this delivers both creation and enabling; on later ones
                // the branch below delivers enabling alone.
                create_component(c.get());
            } else if (c->enabled_ && !c->enable_called_) {
                c->enable_called_ = true;
                guarded(c.get(), "启用", [&] { c->on_enable(); });
            }
            if (c->enabled_ && c->created_ && c->alive()) queue_start(c.get());
        }
    }
}

// Delivers on_disable through the subtree after the object has gone inactive. Components keep
// created_ and started_, so switching back on repeats on_enable but neither on_create nor
// on_start.
void Engine::deactivate(Object* root) {
    std::vector<std::shared_ptr<Object>> stack{std::static_pointer_cast<Object>(root->shared_from_this())};
    std::vector<std::shared_ptr<Object>> order;
    while (!stack.empty()) {
        auto o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        if (o.get() != root && !o->active_) continue; // was already inactive below
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (auto& o : order) {
        auto comps = o->components_;
        for (auto& c : comps) {
            // Routines are ended, not paused: reactivation does not bring them back, so a
            // component that needs one must start it again.
            stop_routines_of(c.get());
            if (c->enable_called_) {
                c->enable_called_ = false;
                guarded(c.get(), "停用", [&] { c->on_disable(); });
            }
        }
    }
}

// Compares the effective state before and after. Switching on a child below an inactive parent
// leaves it inactive in the hierarchy, so both values are false and no hook runs.
void Engine::on_active_changed(Object* o, bool was_active) {
    if (o->building_ || o->destroyed_) return;
    bool now = o->active_in_hierarchy();
    if (now == was_active) return;
    if (now)
        activate(o);
    else
        deactivate(o);
}

// Does nothing for components not yet created or on inactive objects: activate() reads enabled_
// when their turn comes. Unlike deactivation, disabling a component leaves its routines running.
void Engine::on_enabled_changed(Component* c) {
    Object* o = c->object_;
    if (!o || o->building_ || !c->created_ || !o->active_in_hierarchy() || !c->alive()) return;
    if (c->enabled_) {
        if (!c->enable_called_) {
            c->enable_called_ = true;
            guarded(c, "启用", [&] { c->on_enable(); });
        }
        // Has an effect only if the component has not started yet, for instance when it was
        // disabled at creation.
        queue_start(c);
    } else if (c->enable_called_) {
        c->enable_called_ = false;
        guarded(c, "停用", [&] { c->on_disable(); });
    }
}

void Engine::start_pass() {
    // A start hook may create objects whose own starts are due now, so the queue is drained in
    // rounds. The limit of 1000 stops an endless chain; what is left waits for the next pass.
    for (int round = 0; round < 1000 && !pending_start_.empty(); ++round) {
        std::vector<std::shared_ptr<Component>> batch;
        for (auto& w : pending_start_)
            if (auto c = w.lock()) batch.push_back(std::move(c));
        pending_start_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](auto& a, auto& b) {
            int pa = a->execution_priority(), pb = b->execution_priority();
            return pa != pb ? pa < pb : a->id() < b->id();
        });
        for (auto& c : batch) {
            // Cleared before the checks below, so that a component skipped as disabled or inactive
            // can be queued again when it is switched on.
            c->start_queued_ = false;
            if (c->started_ || !c->alive() || !c->enabled_) continue;
            Object* o = c->object_;
            if (!o || o->destroyed_ || o->marked_ || !o->active_in_hierarchy()) continue;
            c->started_ = true;
            guarded(c.get(), "开始", [&] { c->on_start(); });
            // The priority is read once here and fixed in the key; a later change of
            // execution_priority() does not move the component.
            HookKey key{c->execution_priority(), c->id()};
            // Frame hooks are entered only after the start hook, so no component gets a frame
            // before it has started.
            frame_hooks_.emplace(key, c);
            after_hooks_.emplace(key, c);
        }
    }
}

void Engine::run_frame_hooks(bool after) {
    auto& hooks = after ? after_hooks_ : frame_hooks_;
    const unsigned flag = after ? Component::kAfterFrameHook : Component::kFrameHook;
    // Hooks may destroy components or alter the table, so the pass runs over a copy whose shared
    // pointers keep the components readable to the end.
    std::vector<std::pair<HookKey, std::shared_ptr<Component>>> snapshot;
    snapshot.reserve(hooks.size());
    for (auto it = hooks.begin(); it != hooks.end();) {
        if (auto c = it->second.lock(); c && c->alive()) {
            snapshot.emplace_back(it->first, std::move(c));
            ++it;
        } else {
            it = hooks.erase(it);
        }
    }
    for (auto& [key, c] : snapshot) {
        // An earlier hook in this same pass may have destroyed, disabled or deactivated the
        // component since the snapshot was taken.
        if (!c->alive() || !c->enabled_ || !c->object_ || !c->object_->active_in_hierarchy()) continue;
        if (after)
            guarded(c.get(), "帧后", [&c = c] { c->on_after_frame(); });
        else
            guarded(c.get(), "每帧", [&c = c] { c->on_frame(); });
        // The empty default hook sets this flag when it runs, so a component that does not
        // override it costs a single call and then leaves the table.
        if (c->hook_unused_ & flag) hooks.erase(key);
    }
}

// ---------------------------------------------------------------- destruction

void Engine::deferred_destruction() {
    // Destruction hooks may mark further objects. Each round swaps the list out, so new marks
    // collect in an empty one and are handled by the next round, up to 100; any left over stay for
    // the next call.
    for (int round = 0; round < 100 && !marked_.empty(); ++round) {
        std::vector<Object*> marked;
        marked.swap(marked_);
        destroy_now(marked);
    }
    free_expired_destroyed(false);
}

// Works in three phases so that destruction hooks can still use the other objects dying with them:
// none is invalidated until the hooks of the whole batch have run.
void Engine::destroy_now(std::vector<Object*>& marked) {
    note_structure_change();
    // Phase 1: collect every marked object with its descendants, depth-first.
    std::vector<std::shared_ptr<Object>> all;
    // A parent and its child can both be marked; the set keeps the child from being collected, and
    // its hooks run, twice.
    std::unordered_set<std::uint64_t> seen;
    for (Object* m : marked) {
        if (m->destroyed_) continue;
        std::vector<std::shared_ptr<Object>> stack{std::static_pointer_cast<Object>(m->shared_from_this())};
        while (!stack.empty()) {
            auto o = stack.back();
            stack.pop_back();
            if (o->destroyed_ || !seen.insert(o->id()).second) continue;
            all.push_back(o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    }
    // Phase 2: every destruction hook while all objects are still valid.
    for (auto& o : all) {
        // Descendants were not marked themselves. Marking them makes destroy() on them from a hook
        // do nothing, as they are already on their way out.
        o->marked_ = true;
        auto comps = o->components_;
        for (auto& c : comps) {
            stop_routines_of(c.get());
            if (c->enable_called_) {
                c->enable_called_ = false;
                guarded(c.get(), "停用", [&] { c->on_disable(); });
            }
            // A component that never got on_create, say on an object that was never active, gets
            // no on_destroy either.
            if (c->created_) guarded(c.get(), "销毁", [&] { c->on_destroy(); });
        }
    }
    // Phase 3: invalidate and free (the memory stays readable for a few frames).
    DestroyedBatch batch{Time::frame(), {}};
    for (auto& o : all) {
        for (auto& c : o->components_) {
            // Stopped a second time, because a destruction hook may have started a routine in the
            // meantime.
            stop_routines_of(c.get());
            c->destroyed_ = true;
        }
        o->destroyed_ = true;
        unregister_object(o.get());
    }
    for (auto& o : all) {
        // A parent that dies in the same batch is skipped, since its child list is cleared as a
        // whole.
        if (o->parent_ && !o->parent_->destroyed_) {
            auto& sib = o->parent_->children_;
            sib.erase(std::remove_if(sib.begin(), sib.end(), [&](auto& s) { return s.get() == o.get(); }),
                      sib.end());
        }
        if (!o->parent_) root_changed(o.get(), false);
        o->parent_ = nullptr;
        o->children_.clear();
        // Hands the components over to the batch, which keeps them in memory until it expires.
        o->release_components(batch.kept);
    }
    recently_destroyed_.push_back(std::move(batch));
}

namespace {
// A batch this large is a scene (or most of one), not a few objects of play.
constexpr std::size_t kTrimAfterObjects = 1000;

// Does nothing where the C library is not glibc.
void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

void Engine::free_expired_destroyed(bool all) {
    if (all) {
        // The largest possible limit lets every batch through, whatever its frame.
        free_destroyed_before(std::numeric_limits<std::uint64_t>::max());
    } else if (Time::frame() > kReadableFrames) {
        // The test above keeps this unsigned subtraction from wrapping round to a huge number in
        // the first frames, which would free everything at once.
        free_destroyed_before(Time::frame() - kReadableFrames);
    }
}

void Engine::free_destroyed_before(std::uint64_t frame) {
    // Batches are appended as frames pass, so the front is the oldest and the loop can stop at the
    // first that is not older. The limit itself is excluded: a batch of frame 10 stays when the
    // limit is 10.
    while (!recently_destroyed_.empty() && recently_destroyed_.front().frame < frame) {
        auto old = std::move(recently_destroyed_.front()); // destructors run outside the list
        recently_destroyed_.pop_front();
        // Counted before the batch is emptied on the next line.
        const bool large = old.kept.size() >= kTrimAfterObjects;
        old = {};
        // A whole scene freed at once leaves its pages with the allocator, which keeps them at the
        // peak of old and new scene side by side; hand them back so a long session stays flat.
        if (large) release_free_memory();
    }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::start_routine(Component* owner, Routine routine) {
    if (!owner || !owner->alive() || !owner->object_ || !owner->object_->active_in_hierarchy()) {
        Log::error("无法在未激活的对象上启动计时例程：" + (owner ? owner->type_name() : std::string("无")));
        return 0;
    }
    // Takes the coroutine frame over from the Routine object; from here on the list entry owns it
    // and must destroy it.
    auto h = routine.release();
    if (!h) return 0;
    RoutineEntry e;
    e.id = next_routine_++;
    e.owner = std::static_pointer_cast<Component>(owner->shared_from_this());
    e.handle = h;
    RoutineId id = e.id;
    routines_.push_back(std::move(e));
    // The body up to the first wait runs at once.
    RoutineEntry copy = routines_.back();
    // Steps a copy, because the body may start other routines and so reallocate the list.
    // finish_step() then writes the result back to the real entry.
    bool goes_on = step_routine(copy);
    finish_step(id, goes_on, copy);
    // resume_routines() does its own sweep at the end, so entries are not erased beneath it.
    if (!resuming_) sweep_routines();
    // Returns 0 for a routine that ended, failed or was stopped before its first wait, as there is
    // nothing left to stop.
    return goes_on ? id : 0;
}

// Runs the body to its next wait and records that wait in e. False means that it finished, failed
// or was stopped, and that the caller must free the frame through finish_step().
bool Engine::step_routine(RoutineEntry& e) {
    // Routines may start routines, so the running ones form a stack.
    running_.push_back(e.id);
    auto h = e.handle;
    const Component* owner = e.owner.get();
    try {
        h.resume();
    } catch (...) {
        // Stored in the promise, so an exception that leaves resume() and one the promise already
        // holds are reported by the same code.
        h.promise().fault = std::current_exception();
    }
    running_.pop_back();
    // The mark is taken out whether or not the body also finished or failed, so it does not linger
    // in the set.
    const bool killed = killed_running_.erase(e.id) > 0;
    if (auto f = h.promise().fault) {
        h.promise().fault = nullptr;
        try {
            std::rethrow_exception(f);
        } catch (const std::exception& ex) {
            report_fault(owner, "计时例程", ex.what());
        } catch (...) {
            report_fault(owner, "计时例程", "未知错误");
        }
        return false;
    }
    if (killed || h.done()) return false;
    auto& p = h.promise();
    e.kind = p.wait;
    switch (p.wait) {
    case WaitKind::GameSeconds:
        // A wait of zero or less becomes a wait for the next frame, whatever the clock says.
        if (p.seconds <= 0.0) e.kind = WaitKind::NextFrame;
        e.wake_time = Time::time() + p.seconds;
        break;
    case WaitKind::RealSeconds:
        if (p.seconds <= 0.0) e.kind = WaitKind::NextFrame;
        e.wake_time = Time::real_time() + p.seconds;
        break;
    default:
        e.kind = WaitKind::NextFrame;
        break;
    }
    // Even a very short wait lasts until the next frame. A routine that waits 0.5 game seconds in
    // frame 10 at time 2.0 gets wake time 2.5 and is not looked at before frame 11.
    e.wait_frame = Time::frame() + 1;
    return true;
}

void Engine::finish_step(RoutineId id, bool goes_on, const RoutineEntry& stepped) {
    // The list may have grown during the step: find the entry again by id.
    for (auto& r : routines_)
        if (r.id == id) {
            if (!goes_on || !r.handle) {
                // The body is suspended or finished by now, so its frame may be destroyed.
                if (r.handle) r.handle.destroy();
                r.handle = {};
            } else {
                r.kind = stepped.kind;
                r.wake_time = stepped.wake_time;
                r.wait_frame = stepped.wait_frame;
            }
            return;
        }
}

void Engine::stop_routine(RoutineId id) {
    if (!id) return;
    for (auto& r : routines_)
        if (r.id == id) kill_routine(r);
}

// Leaves the emptied entries in the list, since a caller further up may be walking it;
// sweep_routines() removes them later.
void Engine::stop_routines_of(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner.get() == owner) kill_routine(r);
}

void Engine::kill_routine(RoutineEntry& r) {
    if (!r.handle) return;
    // Happens when a body stops itself or destroys its own object. step_routine() finds the id in
    // the set after the suspension and reports the routine as ended.
    if (std::find(running_.begin(), running_.end(), r.id) != running_.end()) {
        // Never free a coroutine frame that is executing: it ends when it next suspends.
        killed_running_.insert(r.id);
        return;
    }
    r.handle.destroy();
    r.handle = {};
}

void Engine::sweep_routines() {
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
        routines_.end());
}

void Engine::resume_routines() {
    resuming_ = true;
    // Ids rather than entries or indexes: routines started during the pass extend the list, and
    // they are not resumed until the next frame.
    std::vector<RoutineId> ids;
    ids.reserve(routines_.size());
    for (auto& r : routines_)
        if (r.handle) ids.push_back(r.id);
    // Both clocks are read once, so the whole pass sees the same time. The small margin lets a
    // wait end on the expected frame when summed frame times fall just short through rounding.
    const double game_now = Time::time() + 1e-9;
    const double real_now = Time::real_time() + 1e-9;
    const auto frame = Time::frame();
    for (RoutineId id : ids) {
        std::size_t i = 0;
        while (i < routines_.size() && routines_[i].id != id)
            ++i;
        // An earlier routine in this pass may have stopped this one.
        if (i == routines_.size() || !routines_[i].handle) continue;
        RoutineEntry e = routines_[i];
        Component* owner = e.owner.get();
        // A safeguard for owners that went inactive: the routine is ended, not postponed. Whether
        // the component is enabled plays no part.
        if (!owner->alive() || !owner->object_ || !owner->object_->active_in_hierarchy()) {
            kill_routine(routines_[i]);
            continue;
        }
        if (frame < e.wait_frame) continue;
        bool due = e.kind == WaitKind::NextFrame ||
                   (e.kind == WaitKind::GameSeconds && game_now >= e.wake_time) ||
                   (e.kind == WaitKind::RealSeconds && real_now >= e.wake_time);
        if (!due) continue;
        // The last argument is a reference, so finish_step() reads the wait that step_routine()
        // has just written into e.
        finish_step(id, step_routine(e), e);
    }
    resuming_ = false;
    sweep_routines();
}

// ---------------------------------------------------------------- scenes

void Engine::register_scene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::has_scene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

// Switches inside the call: the objects of the current scene are destroyed before it returns,
// possibly including the caller's own. load_scene() leaves the switch to the end of a frame's
// logic instead.
bool Engine::load_scene_now(const std::string& name) {
    if (!has_scene(name)) {
        Log::error("没有名为 " + name + " 的场景");
        return false;
    }
    switch_scene(name);
    return true;
}

std::shared_ptr<LoadOperation> Engine::load_scene(const std::string& name) {
    // One load at a time: a second request gets the running operation, even if it names another
    // scene.
    if (pending_load_) return pending_load_;
    auto op = std::make_shared<LoadOperation>();
    op->scene = name;
    if (!has_scene(name)) {
        Log::error("没有名为 " + name + " 的场景");
        return op; // never completes
    }
    pending_load_ = op;
    Log::info("开始加载场景：" + name);
    return op;
}

void Engine::unload_scene() {
    std::vector<Object*> old;
    for (auto& r : roots_)
        if (!r->destroyed_ && !r->persistent_) {
            r->marked_ = true;
            old.push_back(r.get());
        }
    // Objects already marked this frame go with the scene.
    for (Object* m : marked_)
        if (!m->destroyed_ && !m->persistent_) old.push_back(m);
    marked_.clear();
    destroy_now(old);
    // Takes the objects that destruction hooks marked while the scene went down, before the next
    // one is built.
    deferred_destruction();
}

void Engine::switch_scene(const std::string& name) {
    // The unloaded scene's batch carries the current frame number, so the call below spares it and
    // frees only older batches.
    unload_scene();
    // What earlier scenes left behind goes before the new scene is built: scenes switched within the
    // readable frames would otherwise stand side by side at the peak, and the allocator keeps that peak.
    free_destroyed_before(Time::frame());
    each_module([](Module& m) { m.scene_unloaded(); });
    // Raised after the old scene is gone and before the builder runs, so new objects carry the new
    // number.
    ++scene_serial_;
    current_scene_ = name;
    // The name must be registered; both ways in check that first.
    auto builder = scenes_.find(name)->second;
    built_roots_.clear();
    // Objects made by the builder are held back from activation, so their creation hooks can find
    // any object of the finished scene.
    ++building_;
    try {
        builder();
    } catch (const std::exception& e) {
        // A failed build does not stop the switch: the objects made so far are still activated and
        // the modules are told of the scene.
        Log::error("构建场景 " + name + " 出错：" + e.what());
    }
    --building_;
    std::vector<Object*> built;
    built.swap(built_roots_);
    // Cleared for the whole scene before the first hook runs, as a hook may touch objects whose
    // turn has not come.
    for (Object* o : built)
        o->building_ = false;
    // Creation hooks in scene order: top-level objects in creation order, each depth-first.
    for (Object* o : built)
        if (!o->destroyed_ && !o->parent_ && o->active_in_hierarchy()) activate(o);
    // Objects created under an already-existing parent (for example the persistent one).
    for (Object* o : built)
        if (!o->destroyed_ && o->parent_ && !o->parent_->building_ &&
            std::find(built.begin(), built.end(), o->parent_) == built.end() && o->active_in_hierarchy())
            activate(o);
    each_module([&](Module& m) { m.scene_loaded(name); });
    // Building a scene parses and bakes through large temporaries, all freed by now.
    release_free_memory();
    Log::info("场景已加载：" + name);
}

// ---------------------------------------------------------------- frame loop

void Engine::add_module(std::shared_ptr<Module> module, ModuleOrder place) {
    // Searching for the upper bound puts a module after those of the same place, so equal places
    // keep the order in which they were added.
    auto after = std::upper_bound(modules_.begin(), modules_.end(), place,
                                  [](ModuleOrder p, const ModuleEntry& e) { return p < e.place; });
    modules_.insert(after, ModuleEntry{place, std::move(module)});
}

void Engine::run_frame(double real_dt) {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    Time::advance(real_dt);
    each_module([](Module& m) { m.poll_input(); });
    start_pass();

    physics_accumulator_ += Time::delta();
    int steps = 0;
    // The tolerance lets a frame that equals one step up to rounding count as a full step, instead
    // of giving none now and two later.
    while (physics_accumulator_ >= Time::kFixedStep - 1e-7) {
        physics_accumulator_ -= Time::kFixedStep;
        // The subtraction goes on past the limit while the step is skipped: if 20 steps are due,
        // 17 run and the time of the other 3 is lost.
        if (steps++ < kMaxPhysicsSteps) each_module([](Module& m) { m.physics_step(Time::kFixedStep); });
    }
    // The tolerance can leave a tiny negative remainder, which is cleared so that it does not
    // build up.
    if (physics_accumulator_ < 0.0) physics_accumulator_ = 0.0;

    each_module([](Module& m) { m.dispatch_ui(); });
    run_frame_hooks(false);
    // Routines resume after the frame hooks and before the after-frame hooks, so the latter see
    // what both have changed.
    resume_routines();
    each_module([](Module& m) { m.step_navigation(Time::delta()); });
    each_module([](Module& m) { m.step_animation(Time::delta()); });
    run_frame_hooks(true);
    deferred_destruction();

    if (pending_load_) {
        if (pending_load_->progress >= 0.9f) {
            auto op = pending_load_;
            // Released before the switch, so a hook of the new scene that asks for another load
            // gets a new operation, not this one.
            pending_load_.reset();
            switch_scene(op->scene);
            op->progress = 1.0f;
            op->done = true;
            // The new scene is never shown before its start hooks have set it up.
            start_pass();
            deferred_destruction();
        } else {
            pending_load_->progress = std::min(0.9f, pending_load_->progress + kLoadProgressPerFrame);
        }
    }
    const auto logic_done = clock::now();
    {
        // Lowers the flag when the block is left, also by an exception. The assignment below sets
        // the flag and yields the variable itself, to which the reference binds.
        struct Presenting {
            bool& flag;
            ~Presenting() { flag = false; }
        } presenting{presenting_ = true};
        each_module([](Module& m) { m.present(); });
    }
    const auto presented = clock::now();
    // A scene switch counts as logic time; the end-of-frame callbacks below count in neither
    // figure.
    timing_.logic_ms = std::chrono::duration<double, std::milli>(logic_done - started).count();
    timing_.render_ms = std::chrono::duration<double, std::milli>(presented - logic_done).count();
    FrameBench::get().sample(timing_.logic_ms, timing_.render_ms);
    for (auto& f : end_of_frame_)
        f();
    // What the background writer finished (save results, their log lines) reaches its callers here,
    // on the main thread, so no one else has to ask for it.
    BackgroundWriter::get().deliver();
}

// The callback stays registered: it runs after each frame is presented and once more in
// shutdown().
void Engine::add_end_of_frame(std::function<void()> f) {
    end_of_frame_.push_back(std::move(f));
}

// Returns the id by which the handler can be removed again.
std::uint64_t Engine::add_app_event_handler(std::function<void(AppEvent)> handler) {
    const std::uint64_t id = next_app_event_handler_++;
    app_event_handlers_.emplace(id, std::move(handler));
    return id;
}

void Engine::remove_app_event_handler(std::uint64_t id) {
    app_event_handlers_.erase(id);
}

void Engine::notify_app_event(AppEvent event) {
    // A copy: a handler may add or remove handlers.
    auto handlers = app_event_handlers_;
    // The lambdas name the bindings through init-captures, which clang 14 (the fuzz build) needs.
    for (auto& [id, handler] : handlers)
        if (app_event_handlers_.count(id))
            guarded(nullptr, event == AppEvent::Quit ? "退出" : "切到后台",
                    [&handler = handler, event] { handler(event); });
}

// Takes everything down, persistent roots included. Objects go first and modules last, so
// destruction hooks and end-of-frame callbacks can still rely on the modules.
void Engine::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    std::vector<Object*> all;
    for (auto& r : roots_)
        if (!r->destroyed_) all.push_back(r.get());
    // A marked root is then listed twice, which destroy_now() sorts out by id.
    for (Object* m : marked_)
        if (!m->destroyed_) all.push_back(m);
    marked_.clear();
    destroy_now(all);
    deferred_destruction();
    // Frees the coroutine frames of routines that are still waiting; dropping the entries alone
    // would not.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    free_expired_destroyed(true);
    for (auto& f : end_of_frame_)
        f();
    each_module([](Module& m) { m.shutdown(); });
    modules_.clear();
}

} // namespace 平台
